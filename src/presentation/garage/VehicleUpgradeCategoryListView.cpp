/*
 * Lists the upgrades of one category, with a switch for random choice, and for skins also their
 * colours. A templated presenter does the common work for both views, and the skin presenter
 * derives from it and adds the colour rows after the base has filled the list. The switch writes
 * to the category, and the category's event sets the switch, so the model holds the state that
 * counts. Buttons are made for locked upgrades too and stay hidden.
 */
#include "presentation/garage/VehicleUpgradeCategoryListView.h"

#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/controls/Toggle.h"
#include "presentation/garage/ButtonStrip.h"
#include "presentation/garage/VehicleSkinColorViews.h"
#include "presentation/garage/VehicleUpgradeButtonView.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SettingsControls.h"

namespace Autoryn::Presentation
{
namespace
{
// The view's type is a parameter so that a derived presenter gets its own view from View() without
// a cast. As the base class depends on it, inherited names have to be brought in by using or
// reached through this.
template <class TView>
class VehicleUpgradeCategoryListPresenter : public AbstractPresenter<VehicleUpgradeCategory, TView>
{
    using Base = AbstractPresenter<VehicleUpgradeCategory, TView>;

public:
    using Base::Base;

protected:
    using Base::Model;
    using Base::View;

    void SubscribeEvents() override
    {
        // Only an unlocked upgrade can be the favourite, so an unlock may change it as well.
        for (const Ref<VehicleUpgrade>& upgrade : Model()->Upgrades())
        {
            // Once the favourite has been seen, it has to pass to the next unseen upgrade.
            this->Follow(upgrade->IsShowedChanged, [this] { SetFavourite(); });
            this->Follow(upgrade->Unlocked, [this] { SetFavourite(); });
        }
        this->Follow(Model()->IsUseRandomChanged, [this] { View().SetIsUseRandom(Model()->IsUseRandom()); });
        this->Listen(View().UseRandomToggleValueChanged(), [this](bool isOn) { Model()->SetIsUseRandom(isOn); });
    }

    void SetViewFields() override
    {
        // The buttons go into the strip before single ones are hidden and the favourite is picked
        // from among them.
        View().UpgradeButtons().SetButtons(_upgradeViews.ViewList());
        // A hidden button shows itself when its upgrade is unlocked.
        for (const Ref<VehicleUpgrade>& upgrade : Model()->Upgrades())
            UiTools::SetActive(_upgradeViews.GetViewById(upgrade->Id()), !upgrade->IsLocked());
        SetFavourite();
        View().SetUseRandomToggleTextUpgradeType(Model()->GetUpgradeType());
        View().SetIsUseRandom(Model()->IsUseRandom());
    }

private:
    // The favourite is the first unlocked upgrade not yet seen, in the model's order. With the
    // first locked, the second seen and the third unlocked but unseen, it is the third; with none
    // left it is null.
    void SetFavourite()
    {
        // Bound once, so that the search result and the end it is compared with come from the same
        // container.
        const auto& upgrades = Model()->Upgrades();
        const auto unseen =
            std::ranges::find_if(upgrades, [](const auto& upgrade) { return !upgrade->IsLocked() && !upgrade->IsShowed(); });
        View().UpgradeButtons().SetFavourite(unseen != upgrades.end() ? _upgradeViews.GetViewById((*unseen)->Id()) : nullptr);
    }

    ViewCacheList<VehicleUpgradeButtonView> _upgradeViews{this, [this] { return Model()->Upgrades(); }};
};

class VehicleUpgradeCategorySkinListPresenter final
    : public VehicleUpgradeCategoryListPresenter<VehicleUpgradeCategorySkinListView>
{
    using VehicleUpgradeCategoryListPresenter::VehicleUpgradeCategoryListPresenter;

    std::vector<Ref<VehicleUpgrade>> Skins() const
    {
        // This is a copy, so the filter below leaves the category's own list whole. The upgrades
        // that are not skins keep their buttons but get no colour row.
        std::vector<Ref<VehicleUpgrade>> skins = Model()->Upgrades();
        std::erase_if(skins, [](const auto& upgrade) { return upgrade->GetUpgradeType() != UpgradeType::Skin; });
        return skins;
    }

    void SetViewFields() override
    {
        // The base version has to be called, as this override would otherwise leave the buttons,
        // the favourite and the switch unset.
        VehicleUpgradeCategoryListPresenter::SetViewFields();
        // Rows are added for all skins; each row's own presenter shows it while its skin is
        // mounted.
        UiTools::AddChilds(View().VehicleUpgradeColorViewsRoot(), _vehicleUpgradeColorViews.ViewList());
    }

    ViewCacheList<VehicleUpgradeColorView> _vehicleUpgradeColorViews{this, [this] { return Skins(); }};
};
}

AUTORYN_DESCRIBE(VehicleUpgradeCategoryListView, AbstractAnimatorView)
{
    using Self = VehicleUpgradeCategoryListView;
    type.Field("UpgradeButtons", &Self::_upgradeButtons).Field("UseRandomButtonToggle", &Self::_useRandomButtonToggle);
}

AUTORYN_DESCRIBE(VehicleUpgradeCategorySkinListView, VehicleUpgradeCategoryListView)
{
    type.Field("VehicleUpgradeColorViewsRoot", &VehicleUpgradeCategorySkinListView::_vehicleUpgradeColorViewsRoot);
}

Ref<IPresenter> VehicleUpgradeCategoryListView::CreatePresenter()
{
    // Names the plain view as the parameter; the skin view overrides this method to get the
    // presenter that knows its colour root.
    return MakeRef<VehicleUpgradeCategoryListPresenter<VehicleUpgradeCategoryListView>>(*this);
}

Ref<IPresenter> VehicleUpgradeCategorySkinListView::CreatePresenter()
{
    return MakeRef<VehicleUpgradeCategorySkinListPresenter>(*this);
}

void VehicleUpgradeCategoryListView::ResetScroll()
{
    _upgradeButtons->ResetScroll();
}

void VehicleUpgradeCategoryListView::SetIsUseRandom(bool isUseRandom)
{
    _useRandomButtonToggle->GetToggle().SetOn(isUseRandom);
}

const Event<bool>& VehicleUpgradeCategoryListView::UseRandomToggleValueChanged() const
{
    // Returns the toggle's own event by reference, so a subscription is tied to that toggle and
    // not to this view.
    return _useRandomButtonToggle->GetToggle().ValueChanged;
}

void VehicleUpgradeCategoryListView::SetUseRandomToggleTextUpgradeType(UpgradeType type)
{
    const ToggleButton& toggle = *_useRandomButtonToggle;
    // Each of the three texts may be absent and is tested before use. All get the same key for the
    // type's name, so the title and both states speak of the same kind of upgrade.
    for (const Handle<LocalizedText>& text : {toggle.LocalizedTextTitle(), toggle.LocalizedTextOn(), toggle.LocalizedTextOff()})
        if (text)
            text->AddParameter("#TEXT1#", GarageKeyBuilder::BuildVehicleUpgradeTypeKey(type));
}
}
