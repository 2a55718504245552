/*
 * Registers the dialog events with the reflection layer and defines the constructors that the
 * header only declares. An event that adds described data has a block naming its parent and its
 * own fields; one that differs by class alone has a single registration line. The parent named is
 * a C++ ancestor, though often not the direct one: the templates `ShowModelDialog` and
 * `ShowPlayerDialog` are passed over. The constructors chain down to
 * `AbstractShowHideDialogControlEvent`, which stores the dialog type and whether it is to be
 * shown.
 */
#include "control/events/DialogEvents.h"

#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Control
{
using namespace Economy;

// Has the same two fields as the show and hide requests but hangs directly under
// `AbstractControlEvent`. Code that picks out requests by their common base therefore does not
// mistake this notice for one.
AUTORYN_DESCRIBE(ShowedHidedDialogControlEvent, AbstractControlEvent)
{
    type.Field("DialogType", &ShowedHidedDialogControlEvent::DialogType).Field("Show", &ShowedHidedDialogControlEvent::Show);
}

AUTORYN_DESCRIBE(AbstractShowHideDialogControlEvent, AbstractControlEvent)
{
    // Described once for both kinds of request. The blocks further down list only what their class
    // adds.
    type.Field("DialogType", &AbstractShowHideDialogControlEvent::DialogType)
        .Field("Show", &AbstractShowHideDialogControlEvent::Show);
}

AUTORYN_DESCRIBE(HideDialogControlEvent, AbstractShowHideDialogControlEvent)
{
    // The two callbacks are not among the described fields, so a reader that goes by this
    // description sees the flag and the result but no sign that work is attached to the hiding.
    type.Field("DestroyImmediate", &HideDialogControlEvent::DestroyImmediate).Field("Result", &HideDialogControlEvent::Result);
}

AUTORYN_DESCRIBE(ShowDialogControlEvent, AbstractShowHideDialogControlEvent)
{
    type.Field("Model", &ShowDialogControlEvent::Model);
}

AUTORYN_DESCRIBE(ShowWarningDialogControlEvent, ShowDialogControlEvent)
{
    // Three events have a field named "ViewState", and its enum differs in each: here
    // `WarningDialogViewState`, below the ones for comparing saves and for purchases. The event's
    // class has to be known before the value means anything.
    type.Field("ViewState", &ShowWarningDialogControlEvent::ViewState);
}

AUTORYN_DESCRIBE(ShowCompareSaveDialogControlEvent, ShowDialogControlEvent)
{
    type.Field("ViewState", &ShowCompareSaveDialogControlEvent::ViewState)
        .Field("CompareSaveEntity", &ShowCompareSaveDialogControlEvent::CompareSaveEntity);
}

AUTORYN_DESCRIBE(ShowConfirmIAPPurchaseDialogControlEvent, ShowDialogControlEvent)
{
    type.Field("ViewState", &ShowConfirmIAPPurchaseDialogControlEvent::ViewState);
}

AUTORYN_DESCRIBE(ShowMissionCompleteDialogControlEvent, ShowDialogControlEvent)
{
    type.Field("Completed", &ShowMissionCompleteDialogControlEvent::Completed);
}

// Neither class adds a field. They differ in the `DestroyImmediate` value that their constructors
// pass on.
AUTORYN_REGISTER(CloseDialogControlEvent, HideDialogControlEvent);
AUTORYN_REGISTER(DestroyDialogControlEvent, HideDialogControlEvent);

// Requests whose whole content is the inherited type, flag and model. A new request class of that
// kind gets a line here; one with a field of its own gets a block like those above.
AUTORYN_REGISTER(ShowEmptyDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowExplorationSuitcaseDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmApplyAwardDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmApplySaveDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmCategoryUpgradeDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmGameQuitDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmGameRestartDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmGoToGarageUpgradesMissionDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmMissionNextDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmMissionRestartDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmPurchaseDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmResetProgressDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmResetTutorialDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmStartMissionDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmVehiclePurchaseDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmWatchAdControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowDailyAwardDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowGameFinishDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowInGamePauseDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowMissionMenuTooltipDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowMissionPackCompleteDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowOfferBuyCardsDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowOfferBuyCrystalsDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowOfferBuyMoneyDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowOfferConvertCrystalsDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowPlayerLevelUpDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowSpeedupMissionDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowSuitcaseDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowTiresBurnedDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowTiresRestoreDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowUseRepairDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowVehicleBrokenDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowVehicleComponentMenuTooltipDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowCameraSettingsDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmApplicationQuitDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowConfirmDisableRateGameDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowRateGameDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowSkipTutorialDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowSpeedUpRepairDialogControlEvent, ShowDialogControlEvent);

// Passes `false` for `Show`, so a hide request cannot be built as a show request. Both callbacks
// are taken by value and moved in, and either may be empty.
HideDialogControlEvent::HideDialogControlEvent(Control::DialogType dialogType, std::function<void()> beforeHideCallback,
                                               std::function<void()> afterHideCallback, bool destroyImmediate,
                                               HideDialogResult result)
    : AbstractShowHideDialogControlEvent(dialogType, false), BeforeHideCallback(std::move(beforeHideCallback)),
      AfterHideCallback(std::move(afterHideCallback)), DestroyImmediate(destroyImmediate), Result(result)
{
}

// Passes `true` for `Show`. Nothing here checks that the model suits the dialog type; the
// templates in the header at least fix the type for each request class.
ShowDialogControlEvent::ShowDialogControlEvent(Control::DialogType dialogType, Ref<IEntity> model)
    : AbstractShowHideDialogControlEvent(dialogType, true), Model(std::move(model))
{
}

// Fetches the player as the event is built, not as the dialog opens, so the request carries
// whatever `GetPlayer` returned at that moment.
ShowEmptyDialogControlEvent::ShowEmptyDialogControlEvent(Control::DialogType dialogType)
    : ShowDialogControlEvent(dialogType, PlayerManager::Instance().GetPlayer())
{
}
}
