#include "presentation/dialogs/garage/ConfirmCategoryUpgradeDialogView.h"

#include "control/FsmInfo.h"
#include "control/events/MenuEvents.h"
#include "economy/city/City.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "presentation/cards/UpgradableCardButtonViews.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "presentation/garage/LevelBarViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(ConfirmCategoryUpgradeDialogView, AbstractConfirmDialogView)
{
    using Self = ConfirmCategoryUpgradeDialogView;
    type.Field("SwitchCardWidget", &Self::_switchCardWidget)
        .Field("VehicleSaleInfoLevelBarViewRoot", &Self::_vehicleSaleInfoLevelBarViewRoot)
        .Field("UpgradeCommandDataWidget", &Self::_upgradeCommandDataWidget)
        .Field("DescriptionTextLabel", &Self::_descriptionTextLabel)
        .Method("DoUpgradeFinished", &Self::DoUpgradeFinished);
}

namespace
{
constexpr int UpgradeLayer = 1;

/// A part that was locked was opened by the vehicle's new level, which is what the player raised.
std::string UpgradedDescriptionKey(ItemType missing, bool wasLocked)
{
    const bool named = missing == ItemType::Cards || missing == ItemType::Money;
    return std::string("&prefabs.dialogs.confirmCategoryUpgradeDialog.description_") + (wasLocked ? "Unlocked" : "Upgraded") +
           (named ? "_" + std::string(EnumName(missing)) : std::string()) + "&";
}

/// What the next level of a part still waits for, told before any upgrade in the dialog.
std::string ShortDescriptionKey(ItemType missing)
{
    const bool named = missing == ItemType::Cards || missing == ItemType::Money;
    return std::string("&prefabs.dialogs.confirmCategoryUpgradeDialog.description_NotEnoughItems") +
           (named ? "_" + std::string(EnumName(missing)) : std::string()) + "&";
}

Handle<AbstractView> GetOrCreateUpgradeCardView(const Ref<IEntity>& card)
{
    if (Is<VehicleUpgradeCard>(card))
        return ViewFactory::GetOrCreateView<VehicleUpgradeCardUpgradeButtonView>(card);
    if (Is<VehicleCard>(card))
        return ViewFactory::GetOrCreateView<VehicleSaleInfoCardUpgradeButtonView>(card);
    return nullptr;
}

/// The component that the player opened the dialog for, and its and its vehicle's levels then. An offer takes the dialog's
/// place and may carry out the upgrade before the dialog comes back, so the dialog's own view cannot keep this.
struct Opening
{
    std::string ComponentId;
    int Levels = 0;
    /// Whether the part was locked at the last press of the button, or at the opening before any: what was raised then was
    /// the vehicle's level. A part that its vehicle's new level opened may be upgraded next in the same dialog.
    bool WasLocked = false;
};
Global<Opening> opening;

class ConfirmCategoryUpgradeDialogPresenter final
    : public AbstractConfirmDialogPresenter<VehicleComponent, ConfirmCategoryUpgradeDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    int Levels() const
    {
        return Model()->Upgradable().CurrentLevelIndex() + Model()->Vehicle()->Upgradable().CurrentLevelIndex();
    }
    void ShowWhetherUpgraded()
    {
        if (opening->ComponentId != Model()->Id())
            *opening = {Model()->Id(), Levels(), Model()->IsLocked()};
        View().SetHasUpgraded(Levels() > opening->Levels, opening->WasLocked);
    }
    void OnCloseButtonClicked() override
    {
        *opening = {};
        AbstractConfirmDialogPresenter::OnCloseButtonClicked();
    }

    // A locked component opens with a level of its vehicle, so that is what is upgraded.
    Ref<ICommandData> GetCanUpgradeCommandData() const
    {
        return DataOf(Model()->IsLocked() ? Model()->Vehicle()->CanUpgrade() : Model()->CanUpgrade());
    }
    Ref<ICard> GetCard() const
    {
        return (Model()->IsLocked() ? Model()->Vehicle()->GetCardPurchase() : Model()->GetCardPurchase())->Card();
    }

    void SubscribeEvents() override
    {
        AbstractConfirmDialogPresenter::SubscribeEvents();
        RefreshOn(Model()->Changed, Model()->Unlocked);
        Follow(Model()->Unlocked, [this] { View().SetTrigger(ConfirmCategoryUpgradeDialogViewTrigger::Upgrade); });
        Follow(Model()->CanUpgradeChanged, [this] { View().SetCanUpgrade(GetCanUpgradeCommandData()); });
        Follow(Model()->Vehicle()->CanUpgradeChanged, [this] { View().SetCanUpgrade(GetCanUpgradeCommandData()); });
        Follow(Model()->Upgradable().LevelChanged, [this] { OnLevelChanged(); });
        Listen(View().UpgradeFinished, [this] { OfferMission(); });
    }

    void SetViewFields() override
    {
        View().SetCardView(_cardView.View());
        View().SetVehicleSaleInfoLevelBarView(_levelBarView.View());
        View().SetComponentType(Model()->ComponentType());
        View().SetCanUpgrade(GetCanUpgradeCommandData());
        View().SetIsLocked(Model()->IsLocked());
        View().SetIsMaxLevel(Model()->Upgradable().IsMaxLevel());
        ShowWhetherUpgraded();
    }

    void OnConfirmButtonClicked() override
    {
        if (opening->ComponentId == Model()->Id())
            opening->WasLocked = Model()->IsLocked();
        const Ref<ICommandData> data = GetCanUpgradeCommandData();
        if (data->IsOk())
        {
            Post<ConfirmCategoryUpgradeButtonClick>(Model());
        }
        else if (const Ref<ItemQuantityCommandData> shortfall = ShortfallOf(data))
        {
            // The component's offer of money turns to the vehicle by itself.
            const bool isForVehicle = Model()->IsLocked() && shortfall->ItemType != ItemType::Money;
            ShowOffer(shortfall->ItemType, isForVehicle ? Ref<IEntity>(Model()->Vehicle()) : Ref<IEntity>(Model()));
        }
        else
        {
            Post<WarningMessageEvent>(DialogsKeyBuilder::BuildConfirmCategoryUpgradeButtonKey(data));
        }
    }

    void OnLevelChanged()
    {
        View().SetIsMaxLevel(Model()->Upgradable().IsMaxLevel());
        ShowWhetherUpgraded();
        if (const Handle<AbstractCardButtonView> card = _cardView.View())
            card->SetTrigger(CardViewTrigger::StorePurchased);
        View().SetTrigger(ConfirmCategoryUpgradeDialogViewTrigger::Upgrade);
    }

    /// At most once for each visit to the upgrades window.
    void OfferMission()
    {
        FsmInfo& states = FsmInfo::Instance();
        if (!CanSet() || !states.IsBuilt() || !states.GarageUpgradesWindowState->IsActive() ||
            !states.CanShowConfirmGoToMapDialogView)
            return;
        if (const Ref<IMission> mission = GetFirstAvailableCanStartMission())
        {
            Post<ShowConfirmStartMissionDialogControlEvent>(mission);
            states.CanShowConfirmGoToMapDialogView = false;
        }
    }

    Ref<IMission> GetFirstAvailableCanStartMission() const
    {
        const Ref<IMissionPack> pack = CurrentPlayer().GetCity()->GetSelectedMissionPack();
        const Ref<AbstractMission> mission = pack ? As<AbstractMission>(pack->FirstAvailableMission()) : nullptr;
        if (!mission || !mission->StartCommand())
            return nullptr;
        const Ref<ICommandData> canStart = mission->CanStartWithVehicle(Model()->Vehicle());
        return canStart && canStart->IsOk() ? mission : nullptr;
    }

    ViewCache<AbstractCardButtonView> _cardView{this, [this] { return GetCard(); }, GetOrCreateUpgradeCardView};
    ViewCache<VehicleSaleInfoLevelBarUpgradeView> _levelBarView{this, [this] { return Model()->Vehicle(); }};
};
}

Ref<IPresenter> ConfirmCategoryUpgradeDialogView::CreatePresenter()
{
    return MakeRef<ConfirmCategoryUpgradeDialogPresenter>(*this);
}

void ConfirmCategoryUpgradeDialogView::SetTrigger(ConfirmCategoryUpgradeDialogViewTrigger trigger)
{
    Saver().SetTrigger(EnumName(trigger));
}

void ConfirmCategoryUpgradeDialogView::SetHasUpgraded(bool hasUpgraded, bool wasLocked)
{
    _hasUpgraded = hasUpgraded;
    _wasLocked = wasLocked;
    _hasChanges = true;
}

void ConfirmCategoryUpgradeDialogView::SetCardView(const Handle<AbstractView>& view)
{
    if (view)
        _switchCardWidget->SetCardView(view);
}

void ConfirmCategoryUpgradeDialogView::SetVehicleSaleInfoLevelBarView(const Handle<AbstractView>& view)
{
    UiTools::AddChild(_vehicleSaleInfoLevelBarViewRoot, view);
}

void ConfirmCategoryUpgradeDialogView::SetComponentType(VehicleComponentType type)
{
    _descriptionTextLabel->AddParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleComponentTypeKey(type));
}

void ConfirmCategoryUpgradeDialogView::SetCanUpgrade(Ref<ICommandData> data)
{
    _canUpgrade = std::move(data);
    _hasChanges = true;
}

void ConfirmCategoryUpgradeDialogView::SetIsLocked(bool isLocked)
{
    _isLocked = isLocked;
    _hasChanges = true;
}

void ConfirmCategoryUpgradeDialogView::SetIsMaxLevel(bool isMaxLevel)
{
    _isMaxLevel = isMaxLevel;
    _hasChanges = true;
}

bool ConfirmCategoryUpgradeDialogView::IsInUpgrade() const
{
    return Saver().GetAnimator().CurrentState(UpgradeLayer).Is("Upgrade");
}

// The next level's price waits for the upgrade's flourish to end; a next level out of reach is told at once, as a button
// still inviting a press through the flourish would only answer that the items are short.
void ConfirmCategoryUpgradeDialogView::OnAfterFrame()
{
    if (_hasChanges && (!IsInUpgrade() || IsNextLevelOutOfReach()))
        ApplyChanges();
}

bool ConfirmCategoryUpgradeDialogView::IsOutOfReach() const
{
    return _canUpgrade && !_isMaxLevel && ShortfallOf(_canUpgrade);
}

bool ConfirmCategoryUpgradeDialogView::IsNextLevelOutOfReach() const
{
    return _hasUpgraded && !_isLocked && IsOutOfReach();
}

void ConfirmCategoryUpgradeDialogView::DoUpgradeFinished()
{
    ApplyChanges();
    UpgradeFinished.Raise();
}

void ConfirmCategoryUpgradeDialogView::ApplyChanges()
{
    _hasChanges = false;
    const CommandStatus action = _isLocked ? CommandStatus::VehicleUpgradeCategoryIsLocked : CommandStatus::Ok;
    const CommandStatus situation = !_isLocked && _isMaxLevel ? CommandStatus::MaxLevelReached : action;
    _confirmButton->GetLocalizedText()->SetSourceString(
        DialogsKeyBuilder::BuildConfirmCategoryUpgradeButtonKey(CommandData::GetData(action)));

    // A level that cannot be had yet is not offered as if it could: the button greys out, as a press would only say that
    // the items are short (it still leads to their offer), and the description says what the level waits for rather than
    // asking whether to fit it over a refusal in red. After an upgrade the dialog shows the next level, and says first
    // that the upgrade went through.
    const Ref<ItemQuantityCommandData> shortfall = IsOutOfReach() ? ShortfallOf(_canUpgrade) : nullptr;
    if (_canUpgrade)
        ShowCanBuy(*_confirmButton, _upgradeCommandDataWidget, _canUpgrade);
    if (shortfall)
        _confirmButton->SetIsValid(false);
    UiTools::SetActive(_upgradeCommandDataWidget, !shortfall);
    if (shortfall && IsNextLevelOutOfReach())
        _descriptionTextLabel->SetSourceString(UpgradedDescriptionKey(shortfall->ItemType, _wasLocked));
    else if (shortfall && !_isLocked)
        _descriptionTextLabel->SetSourceString(ShortDescriptionKey(shortfall->ItemType));
    else
        _descriptionTextLabel->SetSourceString(
            DialogsKeyBuilder::ConfirmCategoryUpgradeDescriptionKey(CommandData::GetData(situation)));
}
}
