/*
 * Connects the economy's vehicle model with the views that show it in the town, in the garage and
 * in preview pictures. The shared base copies parameters, health and selection to the view and
 * keeps one upgrade view for each enabled upgrade, installed on the vehicle. The town presenter
 * also passes position and cargo from the model to the view, and travelled distance and damage
 * back from the view to the model. The preview presenter adds a fresh picture whenever the
 * upgrades change. Views create these presenters in the CreatePresenter methods at the end.
 */
#include "economy/city/City.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgrade.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/settings/GameSettings.h"
#include "platform/base/Global.h"
#include "platform/base/Timers.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/objects/VehicleUpgradeObjectViews.h"
#include "presentation/objects/WorldItemViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/views/ViewFactory.h"

namespace Autoryn::Presentation
{
namespace
{
// TView is the view that shows the vehicle, UpgradeView the class its upgrades are shown with. The
// base depends on TView, so its members have to be reached through this->.
template <class TView, class UpgradeView>
class AbstractVehicleObjectPresenter : public AbstractPresenter<VehicleSaleInfo, TView>
{
public:
    using AbstractPresenter<VehicleSaleInfo, TView>::AbstractPresenter;

protected:
    // Enabled or not, in the order of the categories, so that subscribers also hear of an upgrade
    // that is switched on later.
    std::vector<Ref<VehicleUpgrade>> AllUpgrades() const
    {
        std::vector<Ref<VehicleUpgrade>> upgrades;
        for (const Ref<VehicleUpgradeCategory>& category : this->Model()->UpgrageCategories())
            upgrades.insert(upgrades.end(), category->Upgrades().begin(), category->Upgrades().end());
        return upgrades;
    }

    void SubscribeEvents() override
    {
        const VehicleSaleInfo& vehicle = *this->Model();
        this->RefreshOn(vehicle.Changed);
        this->Follow(vehicle.ParamsChanged, [this] { this->View().SetVehicleParams(this->Model()->VehicleParams()); });
        this->Follow(vehicle.HealthChanged, [this] { this->View().SetHealth(this->Model()->Health()); });
        this->Follow(vehicle.SelectionChanged, [this] { this->View().SetIsSelected(this->Model()->IsSelected()); });
        // Each handler holds its own reference to the upgrade, since the vector is gone when the
        // event comes.
        for (const Ref<VehicleUpgrade>& upgrade : AllUpgrades())
            this->Follow(upgrade->EnabledChanged, [this, upgrade] { OnUpgradeEnabledChanged(upgrade); });
    }

    void SetViewFields() override
    {
        this->View().SetVehicleParams(this->Model()->VehicleParams());
        this->View().SetHealth(this->Model()->Health());
        this->View().SetIsSelected(this->Model()->IsSelected());
        _upgradeViews.SetViews();
    }

private:
    // Compares the model with the view that exists, so a report of a state already shown changes
    // nothing: an enabled upgrade that has its view meets neither branch.
    void OnUpgradeEnabledChanged(const Ref<VehicleUpgrade>& upgrade)
    {
        const Handle<UpgradeView> view = _upgradeViews.GetViewById(upgrade->Id());
        if (upgrade->IsEnabled() && !view)
            _upgradeViews.AddModel(upgrade);
        else if (!upgrade->IsEnabled() && view)
        {
            // The uninstall needs the upgrade's object, which its view gives up when it is
            // destroyed, so it has to come before the removal.
            this->View().UninstallVehicleUpgradeView(*view);
            _upgradeViews.RemoveModel(upgrade);
        }
    }

    std::vector<Ref<VehicleUpgrade>> EnabledUpgrades() const
    {
        std::vector<Ref<VehicleUpgrade>> upgrades = AllUpgrades();
        std::erase_if(upgrades, [](const Ref<VehicleUpgrade>& upgrade) { return !upgrade->IsEnabled(); });
        return upgrades;
    }

    // Serves both the full list and a single upgrade added later. The views must not be null, as
    // each is dereferenced.
    void Install(const std::vector<Handle<UpgradeView>>& views) const
    {
        UiTools::AddChilds(&this->View().GetTransform(), views);
        for (const Handle<UpgradeView>& view : views)
            this->View().InstallVehicleUpgradeView(*view);
    }

    // Draws its models from EnabledUpgrades. Both callbacks end in Install, the second with its
    // one view wrapped in a list.
    ViewCacheList<UpgradeView> _upgradeViews{this, [this] { return EnabledUpgrades(); },
                                             [this](const auto& views) { Install(views); },
                                             [this](const auto& view) { Install({view}); }};
};

using VehicleObjectGaragePresenter = AbstractVehicleObjectPresenter<VehicleObjectGarageView, VehicleUpgradeObjectGarageView>;

class VehicleObjectGamePresenter final
    : public AbstractVehicleObjectPresenter<VehicleObjectGameView, VehicleUpgradeObjectGameView>
{
    using AbstractVehicleObjectPresenter::AbstractVehicleObjectPresenter;
    static constexpr float SecondsUnharmedAfterRepair = 2.0f;

    void Initialize() override { View().SetPosition(Model()->Position(), Model()->Angle()); }

    // On activation the model's position and the city's cargo for this vehicle are applied again,
    // the vehicle first and then what it carries. This also picks up items whose views did not
    // exist at an earlier call to Arrange.
    void OnIsActiveChanged(bool isActive) override
    {
        AbstractVehicleObjectPresenter::OnIsActiveChanged(isActive);
        if (!isActive)
            return;
        View().SetPosition(Model()->Position(), Model()->Angle());
        Arrange(CurrentPlayer().GetCity()->GetItemsByOwner(Model()));
    }

    void SubscribeEvents() override
    {
        AbstractVehicleObjectPresenter::SubscribeEvents();
        Listen(Model()->BeforePositionChanged, [this](Vector3g position, float angle) {
            if (!_isReporting)
                SetViewField([&] { View().SetPosition(position, angle); });
        });
        Listen(Model()->ItemsArranged, [this](const City::ItemObjects& items) { SetViewField([&] { Arrange(items); }); });
        Listen(Model()->ItemDettached, [this](const Ref<ItemQuantityWorldObject>& item) {
            if (const auto view = ViewFactory::GetView<ItemQuantityWorldObjectView>(item))
                SetViewField([&] { View().RemoveWorldItemView(*view); });
        });
        Follow(Model()->VehicleRestoreCardApplied, [this] { View().SetDamageCooldown(SecondsUnharmedAfterRepair); });

        Listen(View().DistanceTravelled, [this](Vector3g position, float angle, float distance) {
            // Covers the position change that the model may raise inside this call. The scope
            // guard clears the flag however the block is left, an exception included, as otherwise
            // later moves from the model would be ignored.
            _isReporting = true;
            const ScopeExit reported([this] { _isReporting = false; });
            Model()->DistanceTravelled(position, angle, distance);
        });
        Listen(View().DamageReceived, [this](float damage) {
            // Read at each hit, so a change of the setting takes effect without subscribing again.
            if (PlayerManager::Settings()->VehicleDamageEnabled())
                Model()->DamageReceived(damage);
        });
    }

    /// Items that have no view yet are left out.
    void Arrange(const City::ItemObjects& items) const
    {
        // With three items of which the second has no view, the vehicle is given the first and the
        // third, in that order.
        std::vector<Handle<ItemQuantityWorldObjectView>> views;
        for (const Ref<ItemQuantityWorldObject>& item : items)
            if (const auto view = ViewFactory::GetView<ItemQuantityWorldObjectView>(item))
                views.push_back(view);
        View().ArrangeWorldItemViews(views);
    }

    bool _isReporting = false; // The model's position is the vehicle's own, and must not come back as a teleport
};

// One presenter for both preview views. They differ in UpgradeView, so that a preview and its
// clone can show the same upgrade at once, each with its own view.
template <class UpgradeView>
class VehicleObjectPreviewPresenter final : public AbstractVehicleObjectPresenter<AbstractVehicleObjectPreviewView, UpgradeView>
{
    using Base = AbstractVehicleObjectPresenter<AbstractVehicleObjectPreviewView, UpgradeView>;
    using Base::Base;

    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        // Disabled upgrades are followed too, since enabling one changes the picture.
        for (const Ref<VehicleUpgrade>& upgrade : this->AllUpgrades())
        {
            this->Follow(upgrade->SelectedColorIndexChanged, [this] { Redraw(); });
            this->Follow(upgrade->EnabledChanged, [this] { Redraw(); });
        }
    }

    void SetViewFields() override
    {
        Base::SetViewFields();
        Redraw();
    }

    /// Once for all the changes of a frame, and after the upgrades' own views have followed them.
    void Redraw()
    {
        // Keeping the connection in the one member lets a later request take the place of a
        // pending one.
        _redraw = Timers::After(0.0, [this] {
            // The view may be gone by the time the timer fires.
            if (this->HasView())
                this->View().UpdatePreviewTexture();
        });
    }

    Connection _redraw;
};
}

Ref<IPresenter> VehicleObjectGameView::CreatePresenter()
{
    return MakeRef<VehicleObjectGamePresenter>(*this);
}

Ref<IPresenter> VehicleObjectGarageView::CreatePresenter()
{
    return MakeRef<VehicleObjectGaragePresenter>(*this);
}

Ref<IPresenter> VehicleObjectPreviewView::CreatePresenter()
{
    return MakeRef<VehicleObjectPreviewPresenter<VehicleUpgradeObjectPreviewView>>(*this);
}

Ref<IPresenter> VehicleObjectPreviewCloneView::CreatePresenter()
{
    return MakeRef<VehicleObjectPreviewPresenter<VehicleUpgradeObjectPreviewCloneView>>(*this);
}
}
