/*
 * Picks the view class for a dialog and passes on to the open view what its show request carries.
 * DialogState::CreateDialogView asks for the class first, with the dialog's type and current
 * model, and the answer comes from a scan of the Choices table from top to bottom.
 * ShowHideDialogTransition then hands over the request, either after the view has been created and
 * shown or, on a self-loop, to a view that is already open. Neither step keeps state between
 * calls: the table is constant, and the request is matched to the view by the runtime classes of
 * both.
 */
#include "flow/dialogs/DialogViews.h"

#include "control/events/TutorialEvents.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/campaign/AbstractMissionExtension.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/kinds/ComplexMission.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Error.h"
#include "presentation/awards/DailyAwardDialogView.h"
#include "presentation/dialogs/awards/AwardDialogViews.h"
#include "presentation/dialogs/driving/InGamePauseDialogView.h"
#include "presentation/dialogs/driving/TiresDialogViews.h"
#include "presentation/dialogs/driving/VehicleBrokenDialogView.h"
#include "presentation/dialogs/garage/ConfirmCategoryUpgradeDialogView.h"
#include "presentation/dialogs/garage/ConfirmGoToGarageUpgradesDialogView.h"
#include "presentation/dialogs/garage/ConfirmVehiclePurchaseDialogView.h"
#include "presentation/dialogs/garage/VehicleComponentMenuTooltipDialogView.h"
#include "presentation/dialogs/general/CameraSettingsDialogView.h"
#include "presentation/dialogs/general/CompareSaveDialogView.h"
#include "presentation/dialogs/general/SimpleConfirmations.h"
#include "presentation/dialogs/general/WarningDialogView.h"
#include "presentation/dialogs/missions/ConfirmStartMissionDialogView.h"
#include "presentation/dialogs/missions/MissionMenuTooltipDialogView.h"
#include "presentation/dialogs/missions/SpeedupMissionDialogView.h"
#include "presentation/dialogs/offers/ConvertCrystalsDialogViews.h"
#include "presentation/dialogs/offers/OfferDialogViews.h"
#include "presentation/dialogs/purchases/PurchaseDialogViews.h"
#include "presentation/dialogs/results/AfterMissionDialogViews.h"
#include "presentation/dialogs/results/MissionCompleteDialogView.h"
#include "presentation/dialogs/tutorial/TutorialDialogViews.h"
#include "presentation/repair/RepairDialogViews.h"
#include "presentation/suitcases/RouletteSuitcaseDialogView.h"
#include "presentation/suitcases/ShuffleSuitcaseDialogView.h"
#include "presentation/suitcases/StoreSuitcaseDialogView.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;
using namespace Presentation;

namespace
{
// One row of the table. Several rows may share a dialog type, and then their order decides, so a
// row with a narrow test has to stand above a row of the same type that takes any entity.
struct ViewChoice
{
    DialogType Type;
    // A reference is enough, as type_info objects last until the program ends. That is also why
    // DialogViewClass can return it to the caller by reference.
    const std::type_info& View;
    // A plain function pointer, so a test cannot capture anything. What it depends on has to be
    // fixed at compile time, as the template arguments of Shows and IsSuitcase are.
    bool (*Fits)(const Ref<IEntity>& model);
};

// Makes a row that fits when the model is a Model. With the default IEntity the row does not
// narrow the class of the entity, so any row of the same type placed after it would not be reached
// by an entity.
template <class View, class Model = IEntity>
ViewChoice Shows(DialogType type)
{
    // typeid needs the complete class, so a view named in the table must have its header included
    // above. The lambda captures nothing, which lets it convert to the function pointer in Fits.
    return {type, typeid(View), [](const Ref<IEntity>& model) { return Is<Model>(model); }};
}

// The kind is a template parameter so that each instance has the signature Fits expects. The kinds
// share one model class, so a test of the class alone could not tell their views apart.
template <SuitcaseKind Kind>
bool IsSuitcase(const Ref<IEntity>& model)
{
    const auto suitcase = As<Economy::Suitcase>(model);
    // A model that is not a suitcase gives a null cast and fits no suitcase row. The Suitcase
    // dialog has no row for other models, so such a lookup ends in Fail.
    return suitcase && suitcase->GetSuitcaseKind() == Kind;
}

// Tells a mission that names no required vehicle from the rest. Its row stands before the general
// ConfirmStartMission row: a mission with an empty vehicle id gets
// ConfirmStartDailyMissionDialogView, while one with an id fails here and falls through to
// ConfirmStartMissionDialogView.
bool IsChallenge(const Ref<IEntity>& model)
{
    const auto mission = As<IMission>(model);
    return mission && AbstractMissionExtension::GetRequiredVehicleId(*mission).empty();
}

/// The first row of a dialog that fits the model gives the view.
const ViewChoice Choices[] = {
    Shows<CameraSettingsDialogView>(DialogType::CameraSettings),
    Shows<CompareSaveDialogView>(DialogType::CompareSave),
    Shows<ConfirmApplicationQuitDialogView>(DialogType::ConfirmApplicationQuit),
    Shows<ConfirmApplySaveDialogView>(DialogType::ConfirmApplySave),
    Shows<ConfirmCategoryUpgradeDialogView>(DialogType::ConfirmCategoryUpgrade),
    Shows<ConfirmDisableRateGameDialogView>(DialogType::ConfirmDisableRateGame),
    Shows<ConfirmGameQuitDialogView>(DialogType::ConfirmGameQuit),
    Shows<ConfirmGameRestartDialogView>(DialogType::ConfirmGameRestart),
    Shows<ConfirmGoToGarageUpgradesDialogView>(DialogType::ConfirmGoToGarageUpgrades),
    Shows<ConfirmMissionNextDialogView>(DialogType::ConfirmMissionNext),
    Shows<ConfirmMissionRestartDialogView>(DialogType::ConfirmMissionRestart),
    Shows<ConfirmResetProgressDialogView>(DialogType::ConfirmResetProgress),
    Shows<ConfirmResetTutorialDialogView>(DialogType::ConfirmResetTutorial),
    Shows<ConfirmVehiclePurchaseDialogView>(DialogType::ConfirmVehiclePurchase),
    Shows<DailyAwardDialogView>(DialogType::DailyAward),
    Shows<GameFinishDialogView>(DialogType::GameFinish),
    Shows<InGamePauseDialogView>(DialogType::InGamePause),
    Shows<MissionCompleteDialogView>(DialogType::MissionComplete),
    Shows<MissionPackCompleteDialogView>(DialogType::MissionPackComplete),
    Shows<PlayerLevelUpDialogView>(DialogType::PlayerLevelUp),
    Shows<RateGameDialogView>(DialogType::RateGame),
    Shows<SpeedUpRepairDialogView>(DialogType::SpeedUpRepair),
    Shows<SpeedupMissionDialogView>(DialogType::SpeedupMission),
    Shows<TiresBurnedDialogView>(DialogType::TiresBurned),
    Shows<TiresRestoreDialogView>(DialogType::TiresRestore),
    Shows<UseRepairDialogView>(DialogType::UseRepair),
    Shows<VehicleBrokenDialogView>(DialogType::VehicleBroken),
    Shows<VehicleComponentMenuTooltipDialogView>(DialogType::VehicleComponentMenuTooltip),
    Shows<WarningDialogView>(DialogType::Warning),

    Shows<ButtonClickTutorialDialogView>(DialogType::SelectTutorial),
    Shows<CloudTutorialDialogView>(DialogType::CloudTutorial),
    Shows<FadeTutorialDialogView>(DialogType::FadeTutorial),
    Shows<MessageTutorialDialogView>(DialogType::MessageTutorial),
    Shows<SkipTutorialDialogView>(DialogType::SkipTutorial),

    Shows<ConfirmApplySuitcaseAwardDialogView, SuitcaseAward>(DialogType::ConfirmApplyAward),
    Shows<ConfirmApplyAwardDialogView>(DialogType::ConfirmApplyAward),
    Shows<ConfirmWatchAdItemsAwardDialogView, ItemsAward>(DialogType::ConfirmWatchAd),
    Shows<ConfirmWatchAdAwardDialogView>(DialogType::ConfirmWatchAd),
    {DialogType::ConfirmStartMission, typeid(ConfirmStartDailyMissionDialogView), &IsChallenge},
    Shows<ConfirmStartMissionDialogView>(DialogType::ConfirmStartMission),
    Shows<CampaignMissionMenuTooltipDialogView, ICampaignMission>(DialogType::MissionMenuTooltip),
    Shows<MissionMenuTooltipDialogView>(DialogType::MissionMenuTooltip),

    {DialogType::Suitcase, typeid(ShuffleSuitcaseDialogView), &IsSuitcase<SuitcaseKind::Shuffle>},
    {DialogType::Suitcase, typeid(RouletteSuitcaseDialogView), &IsSuitcase<SuitcaseKind::WheelOfFortune>},
    {DialogType::Suitcase, typeid(StoreSuitcaseDialogView), &IsSuitcase<SuitcaseKind::Store>},

    Shows<CardPurchaseDialogView, CardPurchase>(DialogType::ConfirmPurchase),
    Shows<ItemsIAPPurchaseDialogView, ItemsIAPGamePurchase>(DialogType::ConfirmPurchase),
    Shows<MoneyPurchaseDialogView, MoneyPurchase>(DialogType::ConfirmPurchase),
    Shows<SuitcasePurchaseDialogView, SuitcasePurchase>(DialogType::ConfirmPurchase),

    Shows<RepairOfferBuyCardsDialogView, ItemQuantity>(DialogType::OfferBuyCards),
    Shows<VehicleSaleInfoOfferBuyCardsDialogView, VehicleSaleInfo>(DialogType::OfferBuyCards),
    Shows<VehicleUpgradeCategoryOfferBuyCardsDialogView, VehicleComponent>(DialogType::OfferBuyCards),

    Shows<GamePurchaseOfferBuyCrystalsDialogView, GamePurchase>(DialogType::OfferBuyCrystals),
    Shows<SuitcaseOfferBuyCrystalsDialogView, Economy::Suitcase>(DialogType::OfferBuyCrystals),
    Shows<VehicleSaleInfoOfferBuyCrystalsDialogView, VehicleSaleInfo>(DialogType::OfferBuyCrystals),
    Shows<VehicleUpgradeCategoryOfferBuyCrystalsDialogView, VehicleComponent>(DialogType::OfferBuyCrystals),
    Shows<BaseCampaignMissionOfferBuyCrystalsDialogView, AbstractMission>(DialogType::OfferBuyCrystals),

    Shows<GamePurchaseOfferBuyMoneyDialogView, GamePurchase>(DialogType::OfferBuyMoney),
    Shows<PizzaMissionOfferBuyMoneyDialogView, ComplexMission>(DialogType::OfferBuyMoney),
    Shows<VehicleSaleInfoOfferBuyMoneyDialogView, VehicleSaleInfo>(DialogType::OfferBuyMoney),
    Shows<VehicleUpgradeCategoryOfferBuyMoneyDialogView, VehicleComponent>(DialogType::OfferBuyMoney),

    Shows<GamePurchaseOfferConvertCrystalsDialogView, GamePurchase>(DialogType::ConvertCrystals),
    Shows<PizzaMissionOfferConvertCrystalsDialogView, ComplexMission>(DialogType::ConvertCrystals),
    Shows<VehicleSaleInfoOfferConvertCrystalsDialogView, VehicleSaleInfo>(DialogType::ConvertCrystals),
    Shows<VehicleUpgradeCategoryConvertCrystalsDialogView, VehicleComponent>(DialogType::ConvertCrystals),
};

// Calls apply with both arguments cast to their concrete classes, which is what lets the generic
// lambdas below use members that the base classes need not have. If either class does not match,
// nothing happens and the view keeps what it has.
template <class View, class Request, class Apply>
void When(Ui::AbstractDialogView& view, const ShowDialogControlEvent& request, Apply apply)
{
    if (Is<View>(&view) && Is<Request>(&request))
        apply(*As<View>(&view), *As<Request>(&request));
}
}

const std::type_info& DialogViewClass(DialogType type, const Ref<IEntity>& model)
{
    // Both the type and the test must match, and the first hit ends the search. For
    // ConfirmWatchAd, an ItemsAward stops at the first of its two rows, and another entity goes on
    // to the second.
    for (const ViewChoice& choice : Choices)
        if (choice.Type == type && choice.Fits(model))
            return choice.View;
    // Fail has to throw, since there is nothing to return after it. In CreateDialogView this
    // happens before the view is assigned, so a state without a view stays without one and posts
    // the event that closes its dialog. The model is dereferenced for its class name only when it
    // is not null.
    Fail("The dialog {} cannot show {}", EnumName(type), model ? ClassName(*model) : "a model that is gone");
}

// The pairs are tested independently, not as alternatives: a request may match none of them, and
// if it matches several they run in the order written. Because a repeated request reaches an open
// view, the setters used here must also work after ShowDialog.
void ApplyDialogRequest(Ui::AbstractDialogView& dialog, const ShowDialogControlEvent& request)
{
    // Being generic, it is compiled anew for each pair below, so the ViewState types of the
    // requests may differ as long as each suits its view.
    const auto setViewState = [](auto& view, const auto& show) { view.SetViewState(show.ViewState); };
    When<CompareSaveDialogView, ShowCompareSaveDialogControlEvent>(dialog, request, setViewState);
    When<WarningDialogView, ShowWarningDialogControlEvent>(dialog, request, setViewState);
    When<ItemsIAPPurchaseDialogView, ShowConfirmIAPPurchaseDialogControlEvent>(dialog, request, setViewState);
    // Naming the base event as the request lets every show request through, since the state is
    // fixed and nothing is read from the request.
    When<CloudTutorialDialogView, ShowDialogControlEvent>(
        dialog, request, [](auto& view, const auto&) { view.SetViewState(WarningDialogViewState::Cloud1); });
    // The request carries only a flag, which is turned here into one of the view's two states:
    // true gives Completed, false gives Failed.
    When<MissionCompleteDialogView, ShowMissionCompleteDialogControlEvent>(dialog, request, [](auto& view, const auto& show) {
        view.SetViewState(show.Completed ? MissionCompletesDialogViewState::Completed : MissionCompletesDialogViewState::Failed);
    });
    When<MessageTutorialDialogView, ShowMessageTutorialDialogControlEvent>(dialog, request, [](auto& view, const auto& show) {
        view.SetTextKey(show.Text);
        view.SetCharacterName(show.CharacterName);
    });
    When<ButtonClickTutorialDialogView, ShowButtonClickTutorialDialogControlEvent>(
        dialog, request, [](auto& view, const auto& show) { view.SetTutorialButton(show.Button); });
    When<FadeTutorialDialogView, ShowFadeTutorialDialogControlEvent>(
        dialog, request, [](auto& view, const auto& show) { view.SetText(show.Pages); });
}
}
