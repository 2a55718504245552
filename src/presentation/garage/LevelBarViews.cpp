/*
 * Fills the bars that show a vehicle's level and how many of its component levels are upgraded.
 * One base presenter does the common work, and two derived ones change what counts as full and add
 * a difference, for a mission's requirement and for the selected component. Level, maximum and
 * flags go through SetViewFields on each refresh. The upgraded count goes apart from them, through
 * ShowUpgrades, since it alone either jumps or runs from the value that the bar shows.
 */
#include "presentation/garage/LevelBarViews.h"

#include "control/FsmInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/ICard.h"
#include "economy/missions/IMission.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/base/Describe.h"
#include "platform/base/Format.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/widgets/VehicleWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractVehicleSaleInfoLevelBarView, AbstractAnimatorView)
{
    type.Field("VehicleLevelPropgressBarWidget", &AbstractVehicleSaleInfoLevelBarView::_vehicleLevelPropgressBarWidget);
}

AUTORYN_REGISTER(VehicleSaleInfoLevelBarView, AbstractVehicleSaleInfoLevelBarView);
AUTORYN_REGISTER(VehicleSaleInfoLevelBarGarageMenuView, AbstractVehicleSaleInfoLevelBarView);
AUTORYN_REGISTER(VehicleSaleInfoLevelBarTopPanelView, AbstractVehicleSaleInfoLevelBarView);
AUTORYN_REGISTER(VehicleSaleInfoLevelBarRequirementView, AbstractVehicleSaleInfoLevelBarView);
AUTORYN_REGISTER(VehicleSaleInfoLevelBarUpgradeView, AbstractVehicleSaleInfoLevelBarView);

namespace
{
/// The upgraded component levels that the vehicle has, or, while it is not bought yet, those that it comes with: buying it
/// takes every free level that its cards then cover, and each component that such a level unlocks is fitted at its first
/// level. So the bar of a car on offer counts what the garage counts once it is bought.
int UpgradedCountOnceBought(const VehicleSaleInfo& vehicle)
{
    const int upgraded = vehicle.GetComponentUpgradedCount();
    if (vehicle.IsPurchased())
        return upgraded;
    const auto& track = vehicle.Upgradable();
    const Ref<CardPurchase>& purchase = vehicle.GetCardPurchase();
    // The cards already collected and those that the purchase itself brings, if it brings a card
    // at all.
    int cards = track.CardsCollected() + (purchase && purchase->Card() ? purchase->Card()->Count() : 0);
    const int from = track.CurrentLevelIndex();
    int reached = from;
    // Each turn pays for one more level, the entry at index reached being the step up from that
    // level. With 10 cards and free steps of 4, 5 and 3 cards, 6 and then 1 remain, the third step
    // fails, and reached ends two above from.
    for (; reached < track.MaxLevel(); ++reached)
    {
        const VehicleSaleInfoLevel& level = track.Levels()[static_cast<std::size_t>(reached)];
        const ItemQuantities& price = level.Requirements->ItemsForConversion();
        // A level with a price does not come with the purchase, even when the cards suffice. An
        // empty price list, or a first item of quantity 0, counts as free.
        if (cards < level.RequiredCards || (!price.empty() && price.front()->Quantity() != 0))
            break;
        cards -= level.RequiredCards;
    }
    // Levels above from and up to reached count: going from 1 to 3 takes components that unlock at
    // 2 or 3. Each adds one, for its first level; those unlocked earlier are left to the vehicle's
    // own count.
    const auto unlockedOnTheWay = std::ranges::count_if(vehicle.Components(), [&](const Ref<VehicleComponent>& component) {
        return component->IsLocked() && component->UnlockLevel() > from && component->UnlockLevel() <= reached;
    });
    return upgraded + static_cast<int>(unlockedOnTheWay);
}

class VehicleSaleInfoLevelBarPresenter : public AbstractPresenter<VehicleSaleInfo, AbstractVehicleSaleInfoLevelBarView>
{
public:
    using AbstractPresenter::AbstractPresenter;

protected:
    // Virtual, because the bar for upgrades answers by the selected component instead.
    virtual bool IsWaitUpgrade() const { return Model()->Upgradable().RemainToNextLevel() == 0; }

    /// The count that fills the bar: all levels of all components.
    virtual int FullCount() const { return Model()->GetComponentMaxUpgradedCount(); }

    /// Of the count that fills the bar; 0 for a vehicle that has no levels.
    float ShareOf(int levels) const
    {
        // A count beyond the full one stops at 1: with 3 as the full count, 2 levels give two
        // thirds and 5 give 1.
        const int all = FullCount();
        return all > 0 ? std::min(1.0f, static_cast<float>(levels) / static_cast<float>(all)) : 0.0f;
    }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Upgradable().LevelChanged, Model()->Upgradable().CardsCollectedChanged);
        for (const Ref<VehicleComponent>& component : Model()->Components())
        {
            // A refresh does not touch the upgraded count, so a component's new level needs this
            // second handler. Not being immediate, it lets the bar run from its present value.
            Follow(component->Upgradable().LevelChanged, [this] { ShowUpgrades(false); });
            RefreshOn(component->Upgradable().LevelChanged, component->Upgradable().PotentialLevelChanged);
        }
    }

    void SetViewFields() override
    {
        const VehicleSaleInfo& vehicle = *Model();
        // Two separate waits: the vehicle's own level, and any upgrade that the garage counts as
        // possible for this vehicle.
        View().SetIsWaitUpgrade(IsWaitUpgrade(), CurrentPlayer().GetGarage()->GetPossibleUpgradeCount(Model()) != 0);
        // A locked vehicle shows the level that it starts with, not its present stars.
        View().SetLevel(vehicle.IsLocked() ? vehicle.VehicleStartLevel() : vehicle.VehicleStarCount(),
                        vehicle.VehicleStarMaxCount());
        View().SetMaxUpgradeComponentCount(FullCount());
    }

    void ShowUpgrades(bool immediate)
    {
        const int count = UpgradedCountOnceBought(*Model());
        View().SetCurrentUpgradeComponentCount(count, ShareOf(count), immediate);
    }

private:
    void Initialize() override { ShowUpgrades(true); }

    // A bar that becomes active again takes the current count at once, without running up from the
    // one it had when it was hidden.
    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            ShowUpgrades(true);
    }
};

class VehicleSaleInfoLevelBarRequirementPresenter final : public VehicleSaleInfoLevelBarPresenter
{
    using VehicleSaleInfoLevelBarPresenter::VehicleSaleInfoLevelBarPresenter;

    void SubscribeEvents() override
    {
        VehicleSaleInfoLevelBarPresenter::SubscribeEvents();
        // Without a mission selection state the bar works on, but does not follow a change of
        // mission.
        if (const auto& selection = FsmInfo::Instance().SelectedMissionState)
        {
            // The refresh renews the full count and the shortfall; the handler below renews the
            // filled share, which the refresh leaves alone.
            RefreshOn(selection->MissionChanged);
            // Another mission fills the bar towards another count.
            Follow(selection->MissionChanged, [this] { ShowUpgrades(true); });
        }
    }

    int RequiredCount() const
    {
        const Ref<IMission> mission = MissionSelection::Instance().Mission();
        // 0 stands for no mission as well as for one that asks for no upgrades; FullCount then
        // falls back to all the vehicle's levels.
        return mission ? static_cast<int>(AbstractMissionExtension::GetRequiredVehicleComponentUpgradedCount(*mission)) : 0;
    }

    /// Beside the line that counts the upgrades fitted against those that the mission asks for, the bar fills towards
    /// the same count: two of three fitted fill two thirds of it, not two of all the car's levels.
    int FullCount() const override
    {
        const int required = RequiredCount();
        return required > 0 ? required : VehicleSaleInfoLevelBarPresenter::FullCount();
    }

    void SetViewFields() override
    {
        VehicleSaleInfoLevelBarPresenter::SetViewFields();
        // Never below 0, so surplus upgrades show no shortfall. With 3 required and 1 fitted, 2
        // are missing: the count goes out as -2, but its share of the bar as a positive two
        // thirds.
        const int missing = std::max(0, RequiredCount() - UpgradedCountOnceBought(*Model()));
        View().SetDelta(-missing, ShareOf(missing));
    }
};

class VehicleSaleInfoLevelBarUpgradePresenter final : public VehicleSaleInfoLevelBarPresenter
{
    using VehicleSaleInfoLevelBarPresenter::VehicleSaleInfoLevelBarPresenter;

    /// Upgrading a locked component raises the vehicle's level.
    bool IsWaitUpgrade() const override
    {
        // With a component selected, only its lock decides; the vehicle's own cards matter again
        // when none is selected.
        const Ref<VehicleComponent>& selected = Model()->SelectedComponent();
        return selected ? selected->IsLocked() : VehicleSaleInfoLevelBarPresenter::IsWaitUpgrade();
    }

    void SubscribeEvents() override
    {
        VehicleSaleInfoLevelBarPresenter::SubscribeEvents();
        // Both the wait flag and the gain depend on the selection, so a new one must refresh them.
        RefreshOn(Model()->SelectedComponentChanged);
    }

    void SetViewFields() override
    {
        VehicleSaleInfoLevelBarPresenter::SetViewFields();
        const Ref<VehicleComponent>& selected = Model()->SelectedComponent();
        // The preview is of one level at most, and of none without a selection or at the
        // component's highest level. One of 20 levels adds 0.05 to the bar.
        const int gain = selected && !selected->Upgradable().IsMaxLevel() ? 1 : 0;
        View().SetDelta(gain, ShareOf(gain));
    }
};
}

Ref<IPresenter> AbstractVehicleSaleInfoLevelBarView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoLevelBarPresenter>(*this);
}

Handle<ITooltipTutorialTarget> AbstractVehicleSaleInfoLevelBarView::GetVehicleLevelBarTooltipTutorialTarget() const
{
    return _vehicleLevelPropgressBarWidget->GetTooltipTutorialTarget();
}

void AbstractVehicleSaleInfoLevelBarView::SetLevel(int level, int maxLevel)
{
    _vehicleLevelPropgressBarWidget->SetCurrentLevel(level);
    _vehicleLevelPropgressBarWidget->SetMaxLevel(maxLevel);
}

void AbstractVehicleSaleInfoLevelBarView::SetIsWaitUpgrade(bool vehicleWaits, bool componentWaits)
{
    _vehicleLevelPropgressBarWidget->SetIsWaitUpgrade(vehicleWaits);
    Saver().SetBool("IsWaitInternalUpgrade", componentWaits);
}

void AbstractVehicleSaleInfoLevelBarView::SetMaxUpgradeComponentCount(int count)
{
    _vehicleLevelPropgressBarWidget->SetRequiredValue(count);
}

void AbstractVehicleSaleInfoLevelBarView::SetCurrentUpgradeComponentCount(int count, float progress, bool immediate)
{
    VehicleLevelPropgressBarWidget& bar = *_vehicleLevelPropgressBarWidget;
    // The first and third arguments are where the bar starts, the others where it ends. Immediate
    // makes both ends equal, so nothing is left to run; otherwise going from 4 to 5 of 20 starts
    // at the bar's own 4 and 0.2 and ends at 5 and 0.25.
    bar.SetContent(immediate ? count : bar.CurrentValue(), count, immediate ? progress : bar.CurrentProgressBarValue(), progress);
}

void AbstractVehicleSaleInfoLevelBarView::SetDelta(int count, float progress)
{
    _vehicleLevelPropgressBarWidget->SetDeltaValue(count);
    _vehicleLevelPropgressBarWidget->SetDeltaProgressBarValue(progress);
}

Ref<IPresenter> VehicleSaleInfoLevelBarRequirementView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoLevelBarRequirementPresenter>(*this);
}

void VehicleSaleInfoLevelBarRequirementView::OnCreated()
{
    AbstractVehicleSaleInfoLevelBarView::OnCreated();
    // The format has sections for positive, negative and zero numbers, and the last two are empty.
    // The requirement's presenter passes a shortfall as a negative count, so it shows on the bar
    // without a number beside it.
    _vehicleLevelPropgressBarWidget->SetDeltaValueFormatterFunc([](std::int64_t delta) { return ToText(delta, "+0;'';''"); });
}

Ref<IPresenter> VehicleSaleInfoLevelBarUpgradeView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoLevelBarUpgradePresenter>(*this);
}
}
