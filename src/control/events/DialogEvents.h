/*
 * Defines the requests that show or hide a dialog, and the notice that one has appeared or gone. A
 * request is built through a chain of constructors: the concrete class fixes the dialog type, the
 * show or hide layer adds the model or the callbacks, and the abstract base stores the type and
 * the direction. Two templates supply the type as a compile-time argument, one for dialogs with a
 * model from the caller and one for those that take the player. Events that need more, such as a
 * view state, add fields on top.
 */
#pragma once

#include "control/DialogType.h"
#include "economy/core/entities/IEntity.h"
#include "economy/core/events/GameEvent.h"
#include "economy/settings/texts/KeyStates.h"

namespace Autoryn::Control
{
// Common base of the two directions, so that a handler can take both and branch on `Show`.
struct AbstractShowHideDialogControlEvent : Economy::AbstractControlEvent
{
    // In this header the macro stands in the classes that have an `AUTORYN_DESCRIBE` block in
    // DialogEvents.cpp. A class without described fields of its own does without it and is listed
    // there with `AUTORYN_REGISTER`.
    AUTORYN_REFLECTED(AbstractShowHideDialogControlEvent);
    AbstractShowHideDialogControlEvent(Control::DialogType dialogType, bool show) : DialogType(dialogType), Show(show) {}

    // The type is written as `Control::DialogType` because the member has the same name and hides
    // the enum inside the class.
    Control::DialogType DialogType;
    // Set by the constructors of the derived classes: true from `ShowDialogControlEvent`, false
    // from `HideDialogControlEvent`.
    bool Show;
};

/// Closes the dialog of that type, if it is the one that is up. Work that must follow goes into `AfterHideCallback`, which
/// runs when the view has gone: it must own what it needs.
struct HideDialogControlEvent : AbstractShowHideDialogControlEvent
{
    AUTORYN_REFLECTED(HideDialogControlEvent);
    // No argument has a default. Use `CloseDialogControlEvent` or `DestroyDialogControlEvent` when
    // no callback is needed, and this constructor when there is one or when the result is not
    // `Close`.
    HideDialogControlEvent(Control::DialogType dialogType, std::function<void()> beforeHideCallback,
                           std::function<void()> afterHideCallback, bool destroyImmediate, HideDialogResult result);

    // Empty in the two short forms below. Calling an empty `std::function` throws
    // `std::bad_function_call`, so test it before the call.
    std::function<void()> BeforeHideCallback;
    std::function<void()> AfterHideCallback;
    bool DestroyImmediate; // Skips the hide animation
    // Tells the receiver how the dialog ended. Both short forms below report `Close`, so this
    // value does not tell them apart; `DestroyImmediate` does.
    HideDialogResult Result;
};

// The ordinary way to close: the hide animation plays and no callback is attached.
struct CloseDialogControlEvent : HideDialogControlEvent
{
    explicit CloseDialogControlEvent(Control::DialogType type)
        : HideDialogControlEvent(type, {}, {}, false, HideDialogResult::Close)
    {
    }
};

// Differs from `CloseDialogControlEvent` only in passing `true` for `destroyImmediate`, for when
// the dialog must go without its animation.
struct DestroyDialogControlEvent : HideDialogControlEvent
{
    explicit DestroyDialogControlEvent(Control::DialogType type)
        : HideDialogControlEvent(type, {}, {}, true, HideDialogResult::Close)
    {
    }
};

/// A notice that a dialog's window has appeared or gone; no machine takes it.
struct ShowedHidedDialogControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(ShowedHidedDialogControlEvent);
    ShowedHidedDialogControlEvent(Control::DialogType dialogType, bool show) : DialogType(dialogType), Show(show) {}

    Control::DialogType DialogType;
    bool Show;
};

// Base of the show requests. Code that handles them alike needs only the type and the model found
// here; it must look at the concrete class for further fields.
struct ShowDialogControlEvent : AbstractShowHideDialogControlEvent
{
    AUTORYN_REFLECTED(ShowDialogControlEvent);
    ShowDialogControlEvent(Control::DialogType dialogType, Ref<Economy::IEntity> model);

    // Held as a plain `IEntity`, so whoever shows the dialog has to cast it to the entity that
    // this dialog type works with. The event itself does not check the match.
    Ref<Economy::IEntity> Model;
};

/// For a dialog that needs no model of its own: it gets the player.
struct ShowEmptyDialogControlEvent : ShowDialogControlEvent
{
    explicit ShowEmptyDialogControlEvent(Control::DialogType dialogType);
};

// Binds a request class to its dialog type, so that callers pass only the model and cannot name
// the wrong type. For example, `ShowTiresBurnedDialogControlEvent(model)` reaches
// `ShowDialogControlEvent(DialogType::TiresBurned, model)`, which in turn stores `Show` as true.
template <DialogType Type>
struct ShowModelDialog : ShowDialogControlEvent
{
    // Being explicit, it keeps a bare entity reference from turning into a request unnoticed. The
    // classes that inherit this constructor keep that property.
    explicit ShowModelDialog(Ref<Economy::IEntity> model) : ShowDialogControlEvent(Type, std::move(model)) {}
};

// The counterpart for dialogs that take no model from the caller: type from the template argument,
// player from `ShowEmptyDialogControlEvent`.
template <DialogType Type>
struct ShowPlayerDialog : ShowEmptyDialogControlEvent
{
    // Takes no arguments, so a derived class can have an empty body and still be built with its
    // type and model set.
    ShowPlayerDialog() : ShowEmptyDialogControlEvent(Type) {}
};

// Each request is a class of its own, because analytics and tutorial steps know it by its class.
// clang-format off
struct ShowConfirmApplyAwardDialogControlEvent : ShowModelDialog<DialogType::ConfirmApplyAward> { using ShowModelDialog::ShowModelDialog; };
// The `using` in the body is needed: constructors are not inherited by themselves, and without it
// the class could not be built from a model.
struct ShowConfirmApplySaveDialogControlEvent : ShowModelDialog<DialogType::ConfirmApplySave> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmCategoryUpgradeDialogControlEvent : ShowModelDialog<DialogType::ConfirmCategoryUpgrade> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmGameQuitDialogControlEvent : ShowModelDialog<DialogType::ConfirmGameQuit> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmGameRestartDialogControlEvent : ShowModelDialog<DialogType::ConfirmGameRestart> { using ShowModelDialog::ShowModelDialog; };
// The dialog type is `ConfirmGoToGarageUpgrades`, without the "Mission" of the class name.
struct ShowConfirmGoToGarageUpgradesMissionDialogControlEvent : ShowModelDialog<DialogType::ConfirmGoToGarageUpgrades> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmMissionNextDialogControlEvent : ShowModelDialog<DialogType::ConfirmMissionNext> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmMissionRestartDialogControlEvent : ShowModelDialog<DialogType::ConfirmMissionRestart> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmPurchaseDialogControlEvent : ShowModelDialog<DialogType::ConfirmPurchase> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmResetProgressDialogControlEvent : ShowModelDialog<DialogType::ConfirmResetProgress> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmResetTutorialDialogControlEvent : ShowModelDialog<DialogType::ConfirmResetTutorial> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmStartMissionDialogControlEvent : ShowModelDialog<DialogType::ConfirmStartMission> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmVehiclePurchaseDialogControlEvent : ShowModelDialog<DialogType::ConfirmVehiclePurchase> { using ShowModelDialog::ShowModelDialog; };
struct ShowConfirmWatchAdControlEvent : ShowModelDialog<DialogType::ConfirmWatchAd> { using ShowModelDialog::ShowModelDialog; };
struct ShowDailyAwardDialogControlEvent : ShowModelDialog<DialogType::DailyAward> { using ShowModelDialog::ShowModelDialog; };
struct ShowGameFinishDialogControlEvent : ShowModelDialog<DialogType::GameFinish> { using ShowModelDialog::ShowModelDialog; };
struct ShowInGamePauseDialogControlEvent : ShowModelDialog<DialogType::InGamePause> { using ShowModelDialog::ShowModelDialog; };
struct ShowMissionMenuTooltipDialogControlEvent : ShowModelDialog<DialogType::MissionMenuTooltip> { using ShowModelDialog::ShowModelDialog; };
struct ShowMissionPackCompleteDialogControlEvent : ShowModelDialog<DialogType::MissionPackComplete> { using ShowModelDialog::ShowModelDialog; };
struct ShowOfferBuyCardsDialogControlEvent : ShowModelDialog<DialogType::OfferBuyCards> { using ShowModelDialog::ShowModelDialog; };
struct ShowOfferBuyCrystalsDialogControlEvent : ShowModelDialog<DialogType::OfferBuyCrystals> { using ShowModelDialog::ShowModelDialog; };
struct ShowOfferBuyMoneyDialogControlEvent : ShowModelDialog<DialogType::OfferBuyMoney> { using ShowModelDialog::ShowModelDialog; };
// Here too the names differ: the "offer" request opens the dialog type `ConvertCrystals`.
struct ShowOfferConvertCrystalsDialogControlEvent : ShowModelDialog<DialogType::ConvertCrystals> { using ShowModelDialog::ShowModelDialog; };
struct ShowPlayerLevelUpDialogControlEvent : ShowModelDialog<DialogType::PlayerLevelUp> { using ShowModelDialog::ShowModelDialog; };
struct ShowSpeedupMissionDialogControlEvent : ShowModelDialog<DialogType::SpeedupMission> { using ShowModelDialog::ShowModelDialog; };
struct ShowSuitcaseDialogControlEvent : ShowModelDialog<DialogType::Suitcase> { using ShowModelDialog::ShowModelDialog; };
struct ShowTiresBurnedDialogControlEvent : ShowModelDialog<DialogType::TiresBurned> { using ShowModelDialog::ShowModelDialog; };
struct ShowTiresRestoreDialogControlEvent : ShowModelDialog<DialogType::TiresRestore> { using ShowModelDialog::ShowModelDialog; };
struct ShowUseRepairDialogControlEvent : ShowModelDialog<DialogType::UseRepair> { using ShowModelDialog::ShowModelDialog; };
struct ShowVehicleBrokenDialogControlEvent : ShowModelDialog<DialogType::VehicleBroken> { using ShowModelDialog::ShowModelDialog; };
struct ShowVehicleComponentMenuTooltipDialogControlEvent : ShowModelDialog<DialogType::VehicleComponentMenuTooltip> { using ShowModelDialog::ShowModelDialog; };

// No `using` here: the implicit default constructor calls the one of `ShowPlayerDialog`.
struct ShowCameraSettingsDialogControlEvent : ShowPlayerDialog<DialogType::CameraSettings> {};
struct ShowConfirmApplicationQuitDialogControlEvent : ShowPlayerDialog<DialogType::ConfirmApplicationQuit> {};
struct ShowConfirmDisableRateGameDialogControlEvent : ShowPlayerDialog<DialogType::ConfirmDisableRateGame> {};
struct ShowRateGameDialogControlEvent : ShowPlayerDialog<DialogType::RateGame> {};
struct ShowSkipTutorialDialogControlEvent : ShowPlayerDialog<DialogType::SkipTutorial> {};
struct ShowSpeedUpRepairDialogControlEvent : ShowPlayerDialog<DialogType::SpeedUpRepair> {};
// clang-format on

/// A tutorial's gift, which opens over whatever dialog is up.
struct ShowExplorationSuitcaseDialogControlEvent : ShowSuitcaseDialogControlEvent
{
    using ShowSuitcaseDialogControlEvent::ShowSuitcaseDialogControlEvent;
};

// A warning takes the player as its model, so the view state is what says which warning is meant.
struct ShowWarningDialogControlEvent : ShowEmptyDialogControlEvent
{
    AUTORYN_REFLECTED(ShowWarningDialogControlEvent);
    // The type can be replaced, so a dialog other than `Warning` can be asked for with the same
    // set of view states.
    explicit ShowWarningDialogControlEvent(Economy::WarningDialogViewState viewState,
                                           Control::DialogType dialogType = Control::DialogType::Warning)
        : ShowEmptyDialogControlEvent(dialogType), ViewState(viewState)
    {
    }

    Economy::WarningDialogViewState ViewState;
};

struct ShowCompareSaveDialogControlEvent : ShowModelDialog<DialogType::CompareSave>
{
    AUTORYN_REFLECTED(ShowCompareSaveDialogControlEvent);
    // The entity goes to the base as a copy and is moved only into the field. Bases are
    // initialised before members, so moving it in the first step would leave nothing for
    // `CompareSaveEntity`.
    ShowCompareSaveDialogControlEvent(CompareSaveDialogViewState viewState, Ref<Economy::IEntity> compareSaveEntity)
        : ShowModelDialog(compareSaveEntity), ViewState(viewState), CompareSaveEntity(std::move(compareSaveEntity))
    {
    }

    CompareSaveDialogViewState ViewState;
    Ref<Economy::IEntity> CompareSaveEntity; // Also the model
};

// Asks for the same dialog type as its base, `ConfirmPurchase`. A handler that looks at the type
// alone cannot tell it from an ordinary purchase; the class and `ViewState` can.
struct ShowConfirmIAPPurchaseDialogControlEvent : ShowConfirmPurchaseDialogControlEvent
{
    AUTORYN_REFLECTED(ShowConfirmIAPPurchaseDialogControlEvent);
    ShowConfirmIAPPurchaseDialogControlEvent(Ref<Economy::IEntity> purchase, IAPPurchaseDialogViewState viewState)
        : ShowConfirmPurchaseDialogControlEvent(std::move(purchase)), ViewState(viewState)
    {
    }

    IAPPurchaseDialogViewState ViewState;
};

// One dialog type serves both outcomes: a request with `Completed` false still carries
// `MissionComplete`, so the view must read the flag.
struct ShowMissionCompleteDialogControlEvent : ShowModelDialog<DialogType::MissionComplete>
{
    AUTORYN_REFLECTED(ShowMissionCompleteDialogControlEvent);
    ShowMissionCompleteDialogControlEvent(bool completed, Ref<Economy::IEntity> mission)
        : ShowModelDialog(std::move(mission)), Completed(completed)
    {
    }

    bool Completed;
};
}
