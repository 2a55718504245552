/*
 * Runs the single steps of a tutorial on top of the game's own machine, to which a step offers the
 * events it lets through. A dialog step tries to open its dialog, and tries again on a timer while
 * that fails; the first delay and the retries share one connection, so leaving the step cancels
 * either. When the tries run out, the step posts a reset of the tutorial. An event is first tested
 * against the step, and the step then does its finishing work with that same event.
 */
#include "flow/tutorials/TutorialStates.h"

#include "economy/core/events/GameEventSystem.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "flow/Screens.h"
#include "platform/base/Log.h"
#include "platform/base/Timers.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/events/PointerRouter.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/WidgetRoles.h"
#include "ui/root/services/DeveloperTools.h"

namespace Autoryn::Flow
{
using namespace Control;
using namespace Economy;

namespace
{
// A view builds its parts when it starts, a frame or two after it is made.
constexpr int ActivationAttempts = 30;
// A dialog is tried at once and then 30 times more, 0.05 seconds apart, so it is given up after
// about 1.5 seconds. A held press waits one interval before its first try as well.
constexpr double SecondsBetweenAttempts = 0.05;
}

Ref<Tutorial> TutorialState::GetTutorial() const
{
    return CurrentPlayer().GetTutorial(_tutorialType);
}

bool DialogTutorialState::CanFinishTutorialState(const ControlEventRef& event) const
{
    // The result is not looked at, so confirming and closing both end the step; the type must
    // match, or hiding some other dialog would end it.
    const auto hide = As<HideDialogControlEvent>(event);
    return hide && hide->DialogType == _dialogType;
}

bool DialogTutorialState::ActivateDialog()
{
    return PushEventToNestedFsm(MakeRef<ShowEmptyDialogControlEvent>(_dialogType));
}

void DialogTutorialState::DeactivateDialog()
{
    PushEventToNestedFsm(MakeRef<CloseDialogControlEvent>(_dialogType));
}

void DialogTutorialState::DoActivate()
{
    TutorialState::DoActivate();
    // A press kept during an earlier visit to this step must not be carried out on this one.
    _isPressHeld = false;
    if (_delay > 0.0)
        _pendingActivation = Timers::After(_delay, [this] { TryActivateDialog(ActivationAttempts); });
    else
        TryActivateDialog(ActivationAttempts);
}

void DialogTutorialState::DoDeactivate()
{
    TutorialState::DoDeactivate();
    // The timer calls back into this step, and would open the dialog after the step was left.
    _pendingActivation.Disconnect();
    DeactivateDialog();
}

void DialogTutorialState::ActivateDialogNow()
{
    if (!IsDialogPending())
        return;
    // The old timer goes first, or it would run a second chain of tries beside this one, which
    // starts again with the full count.
    _pendingActivation.Disconnect();
    TryActivateDialog(ActivationAttempts);
}

void DialogTutorialState::TryActivateDialog(int attemptsLeft)
{
    bool isShown = false;
    // The flag starts as false, so a try that does not get as far as returning counts as a failed
    // one.
    Guarded([&] { isShown = ActivateDialog(); });
    if (isShown)
        return;
    if (attemptsLeft > 0)
    {
        _pendingActivation = Timers::After(SecondsBetweenAttempts, [this, attemptsLeft] { TryActivateDialog(attemptsLeft - 1); });
        return;
    }
    // A step that cannot be finished would swallow every event, and nothing is saved during a tutorial.
    Log::Error("{} has nothing to show in its {} dialog, and is given up", EnumName(GetTutorialType()), EnumName(_dialogType));
    GameEventSystem::Post<ResetTutorialControlEvent>();
}

bool MenuTutorialState::ActivateDialog()
{
    const std::string key = DialogsKeyBuilder::BuildMessageTutorialDialogTextKey(GetTutorialType(), _messageIndex);
    return PushEventToNestedFsm(MakeRef<ShowMessageTutorialDialogControlEvent>(key, ""));
}

bool BeforeAwardMenuTutorialState::ActivateDialog()
{
    _shownAt = FrameTime::UnscaledNow();
    return MenuTutorialState::ActivateDialog();
}

void BeforeAwardMenuTutorialState::FinishTutorialState(const ControlEventRef& event)
{
    MenuTutorialState::FinishTutorialState(event);
    const Handle<Ui::IButton> offer = _offer ? _offer() : nullptr;
    const auto* component = dynamic_cast<const Component*>(offer.Get());
    const Handle<RectTransform> rect = component ? component->GetComponent<RectTransform>() : nullptr;
    const PointerEvent* tap = PointerRouter::Instance().LastLifted();
    // The tap counts if it was made no earlier than the last try to show the bubble, and was both
    // pressed and lifted over the button. With the bubble shown at 12.0, a tap at 11.8 is ignored,
    // and so is a drag that ends beside the button.
    if (rect && tap && tap->ClickTime >= _shownAt && rect->ContainsScreenPoint(tap->PressPosition, tap->PressCamera()) &&
        rect->ContainsScreenPoint(tap->Position, tap->PressCamera()))
        HoldPress();
}

bool SuitcaseTutorialState::ActivateDialog()
{
    const Ref<Suitcase> gift = As<ITutorialWithSuitcase>(GetTutorial())->TutorialAwardSuitcase();
    return gift && PushEventToNestedFsm(MakeRef<ShowExplorationSuitcaseDialogControlEvent>(gift));
}

bool FadeTutorialState::ActivateDialog()
{
    FadeTutorialPage page;
    page.TooltipTutorialTarget = _step.Target();
    // Checked before the developer trigger is touched, so a missing target changes nothing and the
    // try is simply repeated.
    if (!page.TooltipTutorialTarget)
        return false;
    page.TextKey = DialogsKeyBuilder::BuildFadeTutorialDialogTextKey(GetTutorialType(), std::to_string(_messageIndex));
    if (_step.NamesVehicle)
        page.TextParameters["#TEXT1#"] = GarageKeyBuilder::BuildVehicleNameKey(SelectedVehicle()->Id());
    if (_step.HidesDeveloperTrigger)
        Ui::DeveloperTools::SetTriggerEnabled(false);
    return PushEventToNestedFsm(MakeRef<ShowFadeTutorialDialogControlEvent>(std::vector{page}));
}

void FadeTutorialState::DeactivateDialog()
{
    if (_step.HidesDeveloperTrigger)
        Ui::DeveloperTools::SetTriggerEnabled(true);
    DialogTutorialState::DeactivateDialog();
}

bool ButtonClickTutorialState::ActivateDialog()
{
    const Handle<Ui::IButton> button = _step.Button();
    if (!button || !PushEventToNestedFsm(MakeRef<ShowButtonClickTutorialDialogControlEvent>(button)))
        return false;
    if (_step.BringIntoSight)
        _step.BringIntoSight();
    // Asking for the held press also clears it, so this must come after the failing return above:
    // a failed try would otherwise use the press up.
    if (_step.TakeHeldPress && _step.TakeHeldPress())
        PressOnceSettled(ActivationAttempts);
    return true;
}

void ButtonClickTutorialState::PressOnceSettled(int attemptsLeft)
{
    // The press must reach the dialog's machine once it has come to rest, or it would be dropped there.
    _heldPress = Timers::After(SecondsBetweenAttempts, [this, attemptsLeft] {
        const Handle<Ui::IButton> button = _step.Button();
        // The button is looked up afresh on each try. If the tries run out, nothing is raised and
        // the step goes on waiting for the player's own press.
        if (button && button->IsActive() && !NestedFsm()->InTransition())
            button->ButtonClicked.Raise();
        else if (attemptsLeft > 0)
            PressOnceSettled(attemptsLeft - 1);
    });
}

void ButtonClickTutorialState::DoDeactivate()
{
    _heldPress.Disconnect();
    DialogTutorialState::DoDeactivate();
}

void ButtonClickTutorialState::FinishTutorialState(const ControlEventRef& event)
{
    if (_step.ClosesTooltips)
        for (const DialogType tooltip : {DialogType::MissionMenuTooltip, DialogType::VehicleComponentMenuTooltip})
            PushEventToNestedFsm(MakeRef<CloseDialogControlEvent>(tooltip));
    PushEventToNestedFsm(event);
}

bool WaitEventTutorialState::CanFinishTutorialState(const ControlEventRef& event) const
{
    return PushEventTutorialState::CanFinishTutorialState(event) || Is<WaitTutorialControlEvent>(event);
}

void WaitEventTutorialState::StartTutorialState()
{
    _timer = Timers::After(_waitTime, [] { GameEventSystem::Post<WaitTutorialControlEvent>(); });
}

void WaitEventTutorialState::FinishTutorialState(const ControlEventRef& event)
{
    PushEventTutorialState::FinishTutorialState(event);
    // A timer left running would post its event into a later step, and could end another wait too
    // soon.
    _timer.Disconnect();
}
}
