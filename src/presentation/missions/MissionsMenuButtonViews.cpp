/*
 * Drives the entries of a mission pack's menu: the entries that stand for one mission, and the
 * entry that leads to the next vehicle. Each concrete view creates its presenter, which listens to
 * the model, copies the state into the view through its setters, and turns clicks into posted
 * events. The mission entry reads everything from its mission, while the other entry keeps a
 * NextVehicle that must be updated before its fields are filled. That vehicle can change while the
 * menu is open, so its subscriptions are held apart from the rest and renewed with it.
 */
#include "presentation/missions/MissionsMenuButtonViews.h"

#include "economy/city/City.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/missions/NextVehicle.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class MissionMissionsMenuButtonPresenter final : public AbstractPresenter<IMission, MissionMissionsMenuButtonView>
{
    using AbstractPresenter::AbstractPresenter;

    // The presenter keeps no copy of the mission's state. Each of the events below only triggers a
    // refresh, and SetViewFields then reads the mission afresh.
    void SubscribeEvents() override
    {
        const IMission& mission = *Model();
        Listen(View().SelectButton().ButtonClicked, [this] { OnSelectButtonClicked(); });
        RefreshOn(mission.IsSelectedChanged, mission.IsShowedChanged, mission.ParentMissionSwitched, mission.IsLockedChanged,
                  mission.MissionFinished);
    }

    void SetViewFields() override
    {
        const IMission& mission = *Model();
        View().SetIsSelected(mission.IsSelected());
        View().SelectButton().SetNotificationContent(!mission.IsShowed(), 0);
        // The player sees numbers one higher than the model's: a MissionIndex of 0 is shown as 1,
        // and the scene object is then named Mission1.
        View().SetMissionIndex(mission.MissionIndex() + 1);
        View().SetIsLocked(mission.IsLocked());
        View().SetIsFinished(mission.IsFinished());
        View().SetRequiredCardId(AbstractMissionExtension::GetRequiredVehicleId(mission));
    }

    // A click on an open mission lends its car, selects it and then asks for the tooltip. A locked
    // mission skips the first two steps, so that neither the car nor the selection changes, and
    // only gets the tooltip.
    void OnSelectButtonClicked()
    {
        if (!Model()->IsLocked())
        {
            // A finished pack may have kept another car for its jobs; a mission played again is driven in its own, lent
            // until the player turns to the pack's jobs or goes back to the garage.
            Economy::Garage& garage = *CurrentPlayer().GetGarage();
            const Ref<VehicleSaleInfo> own = garage.GetVehicleById(AbstractMissionExtension::GetRequiredVehicleId(*Model()));
            // The mission may have no car in the garage's list, or one that is still to be bought.
            // Nothing is lent then, but the mission is selected all the same.
            if (own && own->IsPurchased())
                garage.LendVehicle(own);
            Post<MissionSelectedControlEvent>(Model(), false);
        }
        Post<ShowMissionMenuTooltipDialogControlEvent>(Model());
    }
};

// Presents the entry that is selected while the pack has no mission selected. What it shows
// depends on the pack, the purse, the garage and one vehicle that may be replaced at run time, so
// it listens to all four.
class EarnMissionsMenuButtonPresenter final : public AbstractPresenter<IMissionPack, EarnMissionsMenuButtonView>
{
    using AbstractPresenter::AbstractPresenter;
    using Self = EarnMissionsMenuButtonPresenter;

    void SubscribeEvents() override
    {
        Listen(View().SelectButton().ButtonClicked, [this] { OnSelectButtonClicked(); });
        RefreshOn(Model()->Changed, Model()->Completed, Model()->SelectedMissionChanged);
        // Buying a car or finishing a mission can change which vehicle the pack leads on to, so
        // both run the search again instead of merely refreshing.
        Listen(CurrentPlayer().GetGarage()->Changed, [this] { OnGarageChanged(); });
        Listen(CurrentPlayer().GetCity()->MissionFinished, [this] { OnGarageChanged(); });
        // The card counts the coins held, which change while the price stays within reach.
        RefreshOn(CurrentPlayer().AfterMoneyChanged, CurrentPlayer().AfterCrystalChanged);
        // The search comes before the vehicle's subscriptions, which are made on whatever vehicle
        // it has just found.
        _nextVehicle.Update(*Model());
        SubscribeVehicleEvents();
    }

    // These connections are made with Connect and kept in a member of this class, so they are
    // dropped here. Otherwise a vehicle could still call Refresh after the presenter has stopped
    // listening.
    void UnsubscribeEvents() override { _vehicleConnections.Clear(); }

    // Moves the subscriptions to the current vehicle. The old ones are cleared first, so that
    // calling it again neither doubles a handler nor leaves one on the former vehicle; with no
    // vehicle the list just stays empty.
    void SubscribeVehicleEvents()
    {
        _vehicleConnections.Clear();
        const Ref<VehicleSaleInfo>& vehicle = _nextVehicle.Vehicle();
        if (!vehicle)
            return;
        _vehicleConnections += vehicle->GetCardPurchase()->CanPurchaseChanged.Connect(this, &Self::Refresh);
        _vehicleConnections += vehicle->Purchased.Connect(this, &Self::OnPurchased);
        _vehicleConnections += vehicle->HealthChanged.Connect(this, &Self::Refresh);
        _vehicleConnections += vehicle->ParamsChanged.Connect(this, &Self::Refresh);
    }

    void OnGarageChanged()
    {
        // When the search ends at the same vehicle there is nothing to redraw here: its health,
        // parameters and purchase state have handlers of their own.
        if (!_nextVehicle.Update(*Model()))
            return;
        SubscribeVehicleEvents();
        Refresh();
    }

    // Unlike OnGarageChanged, this refreshes even if the vehicle stays the same. A car just bought
    // whose pack has missions left is still the next one, but its status has turned from a price
    // to already purchased.
    void OnPurchased()
    {
        // Bought, a car with no missions left no longer leads on.
        if (_nextVehicle.Update(*Model()))
            SubscribeVehicleEvents();
        Refresh();
    }

    void SetViewFields() override
    {
        const Ref<VehicleSaleInfo>& vehicle = _nextVehicle.Vehicle();
        View().SetIsSelected(IsSelected());
        View().SetViewState(GetViewState());
        View().SetIsLocked(IsLocked());
        View().SetNextVehicleId(_nextVehicle.Id());
        // Without a next vehicle both parameters are shown as 0, so that the values of an earlier
        // vehicle do not stay on the card.
        View().SetNextVehicleHealthPoints(vehicle ? vehicle->GetHealthPoints() : 0, true);
        View().SetNextVehicleBonusForLuxury(vehicle ? ToInt(vehicle->BonusForLuxery()) : 0, true);
        // One result serves both the price and the data passed on, so the count held is always of
        // the item that this price asks for. With no price there is no item to count, and 0 is
        // passed.
        const Ref<ICommandData> canBuy = _nextVehicle.CanBuy();
        const Ref<ItemQuantityCommandData> price = PriceOf(canBuy);
        View().SetCanBuyNextVehicleCommandData(canBuy, price ? CurrentPlayer().Inventory()->CountOf(price->ItemType) : 0);
    }

    bool IsSelected() const { return !Model()->SelectedMission(); }

    // The entry opens once the pack is complete, or earlier if the next vehicle is already owned.
    // With missions left and no next vehicle, CanBuy gives UnknownError, which is not the
    // purchased status, so the entry stays locked.
    bool IsLocked() const
    {
        return !Model()->IsComplete() && _nextVehicle.CanBuy()->GetCommandStatus() != CommandStatus::VehicleIsAlreadyPurchased;
    }

    // An affordable vehicle and an owned one share WaitPurchase, and one that is still too dear
    // gives Job. Anything else, such as the UnknownError of a missing vehicle, falls to None.
    EarnMissionsMenuButtonViewState GetViewState() const
    {
        switch (_nextVehicle.CanBuy()->GetCommandStatus())
        {
        case CommandStatus::RequiredOk:
        case CommandStatus::VehicleIsAlreadyPurchased: return EarnMissionsMenuButtonViewState::WaitPurchase;
        case CommandStatus::NotEnoughItems: return EarnMissionsMenuButtonViewState::Job;
        default: return EarnMissionsMenuButtonViewState::None;
        }
    }

    void OnSelectButtonClicked()
    {
        // Only an open entry that is not yet selected switches the pack to its jobs. A locked
        // entry, or a second click on the selected one, goes on to the next vehicle instead.
        if (!IsLocked() && !IsSelected())
        {
            // Jobs are driven in the car the player chose, whatever car a mission looked at before had out.
            CurrentPlayer().GetGarage()->GiveBackLentVehicle();
            // The null mission is what selects this entry, since IsSelected tests for the absence
            // of a selected mission.
            Post<MissionSelectedControlEvent>(nullptr, false);
        }
        else
            _nextVehicle.GoToItsPack();
    }

    NextVehicle _nextVehicle;
    Connections _vehicleConnections;
};
}

AUTORYN_DESCRIBE(AbstractMissionsMenuButtonView, AbstractAnimatorView)
{
    type.Field("SelectButton", &AbstractMissionsMenuButtonView::_selectButton);
}

void AbstractMissionsMenuButtonView::SetIsSelected(bool isSelected)
{
    Saver().SetBool("IsSelected", isSelected);
}

void AbstractMissionsMenuButtonView::SetIsLocked(bool isLocked)
{
    Saver().SetBool("IsLocked", isLocked);
}

AUTORYN_DESCRIBE(MissionMissionsMenuButtonView, AbstractMissionsMenuButtonView)
{
    using Self = MissionMissionsMenuButtonView;
    type.Field("IconImage", &Self::_iconImage)
        .Field("ExtraAwardImage", &Self::_extraAwardImage)
        .Field("TooltipTarget", &Self::_tooltipTarget);
}

// Takes x and y from the target's position and sets the depth to 0, so the tooltip is placed
// without regard to how deep the target lies.
Vector3 MissionMissionsMenuButtonView::ScreenPosition() const
{
    const Vector3 position = _tooltipTarget->Position();
    return {position.x, position.y, 0.0f};
}

void MissionMissionsMenuButtonView::SetNormalizedAwardWeight(float weight, bool containsExtraAward)
{
    _iconImage->SetSprite(SpriteManager::GetMissionRewardIconSprite(weight));
    _extraAwardImage->GetObject().SetActive(containsExtraAward);
}

// The index is already the number to display. It fills a parameter of the title, whose source
// string SetRequiredCardId chooses separately.
void MissionMissionsMenuButtonView::SetMissionIndex(int index)
{
    SelectButton().GetLocalizedText()->AddParameter(TextParameters::Num1, index);
    GetObject().SetName("Mission" + std::to_string(index));
}

void MissionMissionsMenuButtonView::SetRequiredCardId(std::string_view carId)
{
    SelectButton().GetLocalizedText()->SetSourceString(MapKeyBuilder::BuildMissionMissionsMenuButtonViewTitleKey(carId));
}

void MissionMissionsMenuButtonView::SetIsFinished(bool isFinished)
{
    Saver().SetBool("IsFinished", isFinished);
}

Ref<IPresenter> MissionMissionsMenuButtonView::CreatePresenter()
{
    return MakeRef<MissionMissionsMenuButtonPresenter>(*this);
}

AUTORYN_DESCRIBE(EarnMissionsMenuButtonView, AbstractMissionsMenuButtonView)
{
    using Self = EarnMissionsMenuButtonView;
    type.Field("VehicleNameText", &Self::_vehicleNameText)
        .Field("HealthParameterWidget", &Self::_healthParameterWidget)
        .Field("MoneyBonusParameterWidget", &Self::_moneyBonusParameterWidget)
        .Field("NextVehicleIcon", &Self::_nextVehicleIcon)
        .Field("NextVehicleRequirementsLabel", &Self::_nextVehicleRequirementsLabel)
        .Field("OwnedLabel", &Self::_ownedLabel)
        .Field("NextVehicleRequirementsProgressBar", &Self::_nextVehicleRequirementsProgressBar);
}

void EarnMissionsMenuButtonView::SetViewState(EarnMissionsMenuButtonViewState state)
{
    // The state is written as its number, so reordering the enum's values changes what is stored
    // under this name.
    Saver().SetInteger("State", static_cast<int>(state));
}

void EarnMissionsMenuButtonView::SetNextVehicleId(const std::string& carId)
{
    // Without a vehicle the id is empty, and no name key is built from it. The icon is looked up
    // with the id in either case.
    _vehicleNameText->SetSourceString(carId.empty() ? "" : GarageKeyBuilder::BuildVehicleNameKey(carId));
    _nextVehicleIcon->SetSprite(SpriteManager::GetCarIconSpriteById(carId));
}

void EarnMissionsMenuButtonView::SetNextVehicleHealthPoints(std::int64_t points, bool immediate)
{
    _healthParameterWidget->ShowValue(points, immediate);
}

void EarnMissionsMenuButtonView::SetNextVehicleBonusForLuxury(std::int64_t bonus, bool immediate)
{
    _moneyBonusParameterWidget->ShowValue(bonus, immediate);
}

// Shows either the price label or the owned label, never both, depending on whether the data
// carries a price. The parameters are removed along with the price, so that the label keeps no
// numbers of an earlier vehicle.
void EarnMissionsMenuButtonView::SetCanBuyNextVehicleCommandData(const Ref<ICommandData>& data, std::int64_t held)
{
    using Key = TextParameters;
    const Ref<ItemQuantityCommandData> price = PriceOf(data);
    // The price's own count of what is held stops at the price; the card reads what is in the purse.
    if (price)
        _nextVehicleRequirementsLabel->AddParameters(
            {{Key::ItemTypeText, price->ItemType}, {Key::Num1, held}, {Key::Num2, price->Total}});
    else
        _nextVehicleRequirementsLabel->RemoveParameters({Key::ItemTypeText, Key::Num1, Key::Num2});
    _nextVehicleRequirementsLabel->GetObject().SetActive(static_cast<bool>(price));
    _ownedLabel->SetActive(!price);
    // With 300 held of 1200 the bar stands at 0.25; with 1500 held it stops at 1, though the label
    // still reads 1500. No price, or a total of 0, gives a full bar and avoids the division.
    _nextVehicleRequirementsProgressBar->SetValue(
        price && price->Total > 0 ? std::min(1.0f, static_cast<float>(held) / static_cast<float>(price->Total)) : 1.0f);
}

Ref<IPresenter> EarnMissionsMenuButtonView::CreatePresenter()
{
    return MakeRef<EarnMissionsMenuButtonPresenter>(*this);
}

void EarnMissionsMenuButtonView::OnCreated()
{
    // Set before the base class does its own creation work, so that a value shown from then on
    // already carries the sign: a bonus of 12 reads "12%".
    _moneyBonusParameterWidget->SetCurrentValueFormatterFunc([](std::int64_t bonus) { return std::to_string(bonus) + "%"; });
    AbstractMissionsMenuButtonView::OnCreated();
}
}
