/*
 * Fills a vehicle's card and reacts to its button. Level, card and purchase changes refresh the
 * whole card, while health, news and possible component upgrades also have narrow updates of their
 * own. The full refresh goes through the same helpers for health and upgrades, so both paths show
 * the same values. Two nested views, the preview and the level bar, come from caches and are built
 * on the same vehicle as the card.
 */
#include "presentation/garage/VehicleSaleInfoGarageMenuView.h"

#include "control/events/DialogEvents.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/render/RenderTexture.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/controls/SimpleButton.h"

namespace Autoryn::Presentation
{
namespace
{
class VehicleSaleInfoGarageMenuPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoGarageMenuView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override
    {
        VehicleSaleInfo& vehicle = *Model();
        // The purchase check is among the sources because its result can change without any change
        // to the vehicle, and both the price and the "CanPurchase" flag depend on it.
        RefreshOn(vehicle.Changed, vehicle.ParamsChanged, vehicle.Unlocked, vehicle.IsNewChanged,
                  vehicle.Upgradable().LevelChanged, vehicle.Upgradable().CardsCollectedChanged,
                  vehicle.GetCardPurchase()->CanPurchaseChanged);
        Follow(vehicle.HealthChanged, [this] { SetHealth(); });
        Follow(vehicle.VehicleBrokenForGuiChange, [this] { SetHealth(); });
        Follow(vehicle.NewCountChanged, [this] { View().SetNewCount(Model()->NewCount()); });
        for (const Ref<VehicleComponent>& component : vehicle.Components())
        {
            // Whether an upgrade is possible depends on each component's cards and level, so both
            // events are followed: one can make an upgrade available, the other can use it up.
            Follow(component->Upgradable().PotentialLevelChanged, [this] { SetPossibleUpgrades(); });
            Follow(component->Upgradable().LevelChanged, [this] { SetPossibleUpgrades(); });
        }
        Listen(View().SelectButton().ButtonClicked, [this] { Select(); });
    }

    void SetViewFields() override
    {
        const VehicleSaleInfo& vehicle = *Model();
        const ICardUpgradable& levels = vehicle.Upgradable();
        View().SetCarId(vehicle.Id());
        View().SetVehicleObjectPreviewView(_vehicleObjectPreviewView.View());
        View().SetVehicleSaleInfoLevelBarView(_vehicleSaleInfoLevelBarView.View());
        // Level index 0 means that no level has been reached yet, which the card shows as locked.
        View().SetIsLocked(levels.CurrentLevelIndex() == 0);
        View().SetIsNew(vehicle.IsNew());
        View().SetNewCount(vehicle.NewCount());
        View().SetBonusForLuxury(vehicle.VehicleParams().GetCeilScaledParameter(VehicleParameterType::Luxury));
        // The level and its maximum are counted in stars, while the card figures belong to the
        // vehicle's own next level. The two therefore need not move together: an upgrade can
        // change the stars and leave the cards as they are.
        View().SetCardProgress({.Level = vehicle.VehicleStarCount(),
                                .MaxLevel = vehicle.VehicleStarMaxCount(),
                                .Collected = levels.CollectedAfterLastLevel(),
                                .Required = levels.RequiredToNextLevel(),
                                .Remaining = levels.RemainToNextLevel()});
        View().SetCanPurchaseCommandData(DataOf(vehicle.GetCardPurchase()->CanPurchase()));
        SetHealth();
        SetPossibleUpgrades();
    }

    void SetHealth()
    {
        View().SetHealthPoints(Model()->GetHealthPoints());
        // The broken flag and both times are read together, so the animator and the progress
        // widget describe the same moment.
        View().SetRepairState(Model()->IsBrokenForGui(), Model()->BrokenTotalTime(), Model()->BrokenRemainTime());
    }

    void SetPossibleUpgrades()
    {
        // Asks the garage for the count for this vehicle; a single possible upgrade is enough to
        // raise the flag.
        View().SetUpgradePossibleUpgradeActive(CurrentPlayer().GetGarage()->GetPossibleUpgradeCount(Model()) != 0);
    }

    void Select()
    {
        // A locked vehicle is not selected by a click: the click asks for its purchase to be
        // confirmed instead. Selection itself is also just a posted event, so the model does not
        // change in this method.
        if (Model()->IsLocked())
            Post<ShowConfirmVehiclePurchaseDialogControlEvent>(Model()->GetCardPurchase());
        else
            Post<SelectVehicleControlEvent>(Model());
    }

    // Each cache asks for the vehicle through its function, which ties the nested view to the same
    // model as the card.
    ViewCache<VehicleObjectPreviewView> _vehicleObjectPreviewView{this, [this] { return Model(); }};
    ViewCache<VehicleSaleInfoLevelBarGarageMenuView> _vehicleSaleInfoLevelBarView{this, [this] { return Model(); }};
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoGarageMenuView, AbstractAnimatorView)
{
    using Self = VehicleSaleInfoGarageMenuView;
    type.Field("CarPreviewImage", &Self::_carPreviewImage)
        .Field("SelectButton", &Self::_selectButton)
        .Field("RequirementsLabel", &Self::_requirementsLabel)
        .Field("RepairProgressWidget", &Self::_repairProgressWidget)
        .Field("LockedProgressBar", &Self::_lockedProgressBar)
        .Field("LockedProgressLabel", &Self::_lockedProgressLabel)
        .Field("HealthParameterLabel", &Self::_healthParameterLabel)
        .Field("MoneyBonusParameterLabel", &Self::_moneyBonusParameterLabel)
        .Field("NewIconImage", &Self::_newIconImage)
        .Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot);
}

Ref<IPresenter> VehicleSaleInfoGarageMenuView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoGarageMenuPresenter>(*this);
}

IButton& VehicleSaleInfoGarageMenuView::SelectButton() const
{
    return *_selectButton;
}

void VehicleSaleInfoGarageMenuView::SetCarId(const std::string& carId)
{
    GetObject().SetName(carId);
    _selectButton->GetLocalizedText()->SetSourceString(GarageKeyBuilder::BuildVehicleNameKey(carId));
}

void VehicleSaleInfoGarageMenuView::SetVehicleObjectPreviewView(const Handle<VehicleObjectPreviewView>& view)
{
    UiTools::AddChild(this, view);
    // The image shows the preview through its texture, so it has to be set again whenever the
    // preview view is replaced. Without a view it gets a null texture.
    _carPreviewImage->SetTexture(view ? view->GetPreviewTexture() : nullptr);
}

void VehicleSaleInfoGarageMenuView::SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, view);
}

void VehicleSaleInfoGarageMenuView::SetIsLocked(bool isLocked)
{
    Saver().SetBool("IsLocked", isLocked);
}

void VehicleSaleInfoGarageMenuView::SetIsNew(bool isNew)
{
    _newIconImage->SetActive(isNew);
}

void VehicleSaleInfoGarageMenuView::SetNewCount(int count)
{
    _selectButton->SetNotificationContent(count != 0, count);
}

void VehicleSaleInfoGarageMenuView::SetBonusForLuxury(std::int64_t percent)
{
    // Expects a whole percentage that is already rounded and scaled: 12 becomes "12%".
    _moneyBonusParameterLabel->SetText(Format("{0}%", percent));
}

void VehicleSaleInfoGarageMenuView::SetHealthPoints(int points)
{
    _healthParameterLabel->SetText(ToText(points));
}

void VehicleSaleInfoGarageMenuView::SetRepairState(bool isBroken, float totalSeconds, float remainingSeconds)
{
    Saver().SetBool("IsBroken", isBroken);
    // The times are passed on whatever the flag says, so the widget does not keep those of an
    // earlier repair.
    _repairProgressWidget->SetTimes(totalSeconds, remainingSeconds);
}

void VehicleSaleInfoGarageMenuView::SetCardProgress(const CardProgress& progress)
{
    ShowLevelState(*this, progress);
    _lockedProgressBar->SetValue(progress.Share());
    // The label shows the raw counts beside the bar's share, so 3 collected of 10 required reads
    // "3/10".
    _lockedProgressLabel->SetText(Format("{0}/{1}", progress.Collected, progress.Required));
}

void VehicleSaleInfoGarageMenuView::SetUpgradePossibleUpgradeActive(bool active)
{
    Saver().SetBool("IsWaitInternalUpgrade", active);
}

void VehicleSaleInfoGarageMenuView::SetCanPurchaseCommandData(const Ref<ICommandData>& data)
{
    // This flag depends on the result alone and is set whether or not a price can be shown.
    Saver().SetBool("CanPurchase", data->IsOk());
    const CommandStatus status = data->GetCommandStatus();
    const auto price = As<ItemQuantityCommandData>(data);
    // A price needs both a result that carries item quantities and one of these two statuses. A
    // result of another kind makes the cast null, and any other status hides the label even if
    // quantities are there.
    const bool hasPrice = price && (status == CommandStatus::RequiredOk || status == CommandStatus::NotEnoughItems);
    if (hasPrice)
    {
        // With Current() at 30 and Total at 50, #NUM1# becomes 30 and #NUM2# becomes 50. The other
        // branch removes all three parameters, so that no old price stays in the text.
        _requirementsLabel->UpdateParameter("#ITEM_TYPE#", price->ItemType);
        _requirementsLabel->UpdateParameter("#NUM1#", price->Current());
        _requirementsLabel->UpdateParameter("#NUM2#", price->Total);
    }
    else
        _requirementsLabel->RemoveParameters({"#ITEM_TYPE#", "#NUM1#", "#NUM2#"});
    // Runs after either branch, since the text has to be built from the parameters as they are
    // now.
    _requirementsLabel->Localize();
    UiTools::SetActive(_requirementsLabel, hasPrice);
}
}
