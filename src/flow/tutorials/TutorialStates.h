#pragma once

#include "control/events/TutorialEvents.h"
#include "flow/FsmHelper.h"

namespace Autoryn::Economy
{
class Tutorial;
}

namespace Autoryn::Flow
{
/// The tutorial that a step belongs to, and the machine that goes on running underneath it.
struct TutorialContext
{
    Economy::TutorialType Type;
    Machine MainFsm;
};

using EventTest = std::function<bool(const Control::ControlEventRef&)>;

/// One step of a tutorial. While it is current, the game gets only the events that the step passes on.
class TutorialState : public Control::State
{
public:
    explicit TutorialState(const TutorialContext& context)
        : State(Control::Return::No, context.MainFsm), _tutorialType(context.Type)
    {
    }

    Economy::TutorialType GetTutorialType() const { return _tutorialType; }
    Ref<Economy::Tutorial> GetTutorial() const;

    virtual bool CanFinishTutorialState(const Control::ControlEventRef& event) const = 0;
    /// After the step's activation.
    virtual void StartTutorialState() {}
    /// After its deactivation, with the event that ended it.
    virtual void FinishTutorialState(const Control::ControlEventRef& event) {}

    bool PushEventToNestedFsm(const Control::ControlEventRef& event) const { return NestedFsm()->Offer(event); }

protected:
    std::string GetStateName() const override { return ": " + EnumName(_tutorialType); }

private:
    Economy::TutorialType _tutorialType;
};

/// Shows a dialog, and ends when that asks to be hidden.
class DialogTutorialState : public TutorialState
{
public:
    DialogTutorialState(const TutorialContext& context, Control::DialogType dialogType)
        : TutorialState(context), _dialogType(dialogType)
    {
    }
    bool CanFinishTutorialState(const Control::ControlEventRef& event) const override;

    /// True while the dialog waits for its delay, or for what it shows to exist.
    bool IsDialogPending() const { return _pendingActivation.IsConnected(); }
    /// Opens the pending dialog without waiting any longer.
    void ActivateDialogNow();

    /// Keeps a press that this step took to open its dialog early, for a later step to carry out.
    void HoldPress() { _isPressHeld = true; }
    /// True once for a press kept since the step was last entered.
    bool TakeHeldPress() { return std::exchange(_isPressHeld, false); }

protected:
    /// False while what the step shows or points at does not exist.
    virtual bool ActivateDialog();
    virtual void DeactivateDialog();
    void DoActivate() override;
    void DoDeactivate() override;

    double _delay = 0.0; // Seconds before the dialog opens

private:
    void TryActivateDialog(int attemptsLeft);

    Control::DialogType _dialogType;
    Connection _pendingActivation;
    bool _isPressHeld = false;
};

class MenuTutorialState : public DialogTutorialState
{
public:
    MenuTutorialState(const TutorialContext& context, int messageIndex)
        : DialogTutorialState(context, Control::DialogType::MessageTutorial), _messageIndex(messageIndex)
    {
    }

protected:
    bool ActivateDialog() override;

private:
    int _messageIndex;
};

/// Lets the player take in the screen before it announces a gift.
class BeforeAwardMenuTutorialState final : public MenuTutorialState
{
public:
    BeforeAwardMenuTutorialState(const TutorialContext& context, int messageIndex) : MenuTutorialState(context, messageIndex)
    {
        _delay = 2.0;
    }
    /// The announcement's bubble leaves the offer's button in sight: a tap on that button, which closes the bubble as any tap
    /// does, is kept as a press of it.
    void KeepPressesOf(std::function<Handle<Ui::IButton>()> offer) { _offer = std::move(offer); }
    void FinishTutorialState(const Control::ControlEventRef& event) override;

private:
    bool ActivateDialog() override;

    std::function<Handle<Ui::IButton>()> _offer;
    double _shownAt = 0.0;
};

/// Opens the tutorial's gift.
class SuitcaseTutorialState final : public DialogTutorialState
{
public:
    explicit SuitcaseTutorialState(const TutorialContext& context) : DialogTutorialState(context, Control::DialogType::Suitcase)
    {
    }
    void FinishTutorialState(const Control::ControlEventRef& event) override { PushEventToNestedFsm(event); }

private:
    bool ActivateDialog() override;
    void DeactivateDialog() override {}
};

struct FadeStep
{
    std::function<Handle<Ui::ITooltipTutorialTarget>()> Target;
    bool NamesVehicle = false;
    bool HidesDeveloperTrigger = false; // Where it would cover the target
};

/// Dims the screen but for one element, with a page of text.
class FadeTutorialState final : public DialogTutorialState
{
public:
    FadeTutorialState(const TutorialContext& context, int messageIndex, FadeStep step)
        : DialogTutorialState(context, Control::DialogType::FadeTutorial), _messageIndex(messageIndex), _step(std::move(step))
    {
    }

private:
    bool ActivateDialog() override;
    void DeactivateDialog() override;

    int _messageIndex;
    FadeStep _step;
};

struct ButtonStep
{
    std::function<Handle<Ui::IButton>()> Button;
    EventTest Completes;
    std::function<void()> BringIntoSight = nullptr;
    bool ClosesTooltips = true;
    /// True when the player already pressed the button while an earlier step held the press back: the step then presses it
    /// itself, so that one press does what the button says.
    std::function<bool()> TakeHeldPress = nullptr;
};

/// Points at one button, and passes on the event that it posts.
class ButtonClickTutorialState final : public DialogTutorialState
{
public:
    ButtonClickTutorialState(const TutorialContext& context, ButtonStep step)
        : DialogTutorialState(context, Control::DialogType::SelectTutorial), _step(std::move(step))
    {
    }
    bool CanFinishTutorialState(const Control::ControlEventRef& event) const override { return _step.Completes(event); }
    void FinishTutorialState(const Control::ControlEventRef& event) override;

private:
    bool ActivateDialog() override;
    void DoDeactivate() override;
    void PressOnceSettled(int attemptsLeft);

    ButtonStep _step;
    Connection _heldPress;
};

/// Shows nothing; waits for an event and passes it on.
class PushEventTutorialState : public TutorialState
{
public:
    PushEventTutorialState(const TutorialContext& context, EventTest completes)
        : TutorialState(context), _completes(std::move(completes))
    {
    }
    bool CanFinishTutorialState(const Control::ControlEventRef& event) const override { return _completes(event); }
    void FinishTutorialState(const Control::ControlEventRef& event) override { PushEventToNestedFsm(event); }

private:
    EventTest _completes;
};

/// Ends with a `WaitTutorialControlEvent` if its event has not come in time.
class WaitEventTutorialState final : public PushEventTutorialState
{
public:
    WaitEventTutorialState(const TutorialContext& context, EventTest completes, double waitTime)
        : PushEventTutorialState(context, std::move(completes)), _waitTime(waitTime)
    {
    }
    bool CanFinishTutorialState(const Control::ControlEventRef& event) const override;
    void StartTutorialState() override;
    void FinishTutorialState(const Control::ControlEventRef& event) override;

private:
    double _waitTime; // Seconds
    Connection _timer;
};
}
