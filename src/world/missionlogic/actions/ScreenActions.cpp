/*
 * Lets a mission script show things on the screen and hear what the player does with them: buttons
 * in the world, dialogs, remarks, the restart button, tutorials and labels. Requests mostly go out
 * as events through GameEventSystem, and answers come back through signals such as GameEventAdded,
 * which the actions turn into events for the script. Connections kept in _whileActive belong to
 * the active state, while those of AddRemoveButton are kept in the action itself. The actions that
 * wait for an answer connect before they make their request.
 */
#include "control/events/TutorialEvents.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "economy/settings/texts/Localization.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/FrameTime.h"
#include "platform/script/Script.h"
#include "world/engine/ResourceManager.h"
#include "world/interface/IMissionHud.h"
#include "world/interface/IWorldButton.h"
#include "world/missionlogic/Mission.h"
#include "world/missionlogic/actions/ActionHelpers.h"

namespace Autoryn::World
{
using namespace Control;
using namespace Economy;

namespace
{
/// A text of the mission that the object belongs to.
std::string MissionTextKey(const SceneObject& object, const std::string& key)
{
    // Joins the two with a dot: a mission key "M" and a text key "hello" give "M.hello". The
    // search takes in inactive objects, so a mission that is switched off is found too. The object
    // must belong to a mission, as the result is used without a test.
    return object.GetComponentInParent<Mission>(Search::IncludeInactive)->Key() + "." + key;
}

// An override wins; without one the tag of the current campaign mission is used, so a mission must
// then be running.
std::string CharacterName(const std::string& tagOverride)
{
    return tagOverride.empty() ? LevelLogic::Current()->CurrentCampaignMission()->GetMissionInfo().Tag : tagOverride;
}

const Event<Ref<IGameEvent>>& GameEventAdded()
{
    return GameEventSystem::Instance().EventQueue().GameEventAdded;
}

// Lets LevelLogic hide a button along with its other disposable objects. The button may have been
// destroyed by RemoveButton before that, hence the test of the handle.
class ButtonDisposable final : public IDisposable
{
public:
    explicit ButtonDisposable(Handle<IWorldButton> button) : _button(std::move(button)) {}

    void Dispose() override
    {
        if (_button)
            _button->Hide();
    }

private:
    Handle<IWorldButton> _button;
};
}

/// Puts a button over what each placeholder has made. Its clicks reach the script also after the state has been left.
class AddRemoveButton final : public InstantAction
{
public:
    AUTORYN_REFLECTED(AddRemoveButton);

private:
    void Run() override
    {
        // Adding needs the placeholder, whose instance carries the button, while removing starts
        // from the object that is shown.
        for (const ObjectParameter& entry : _objects)
            _add ? AddButton(Require<BaseVisualizer>(entry)) : RemoveButton(ShownObject(OwnerOr(entry)));
    }

    void AddButton(const BaseVisualizer& placeholder)
    {
        const Transform& holder = placeholder.Instance()->GetTransform();
        // The copy is made a child of the placeholder's instance, so it follows that object, and
        // RemoveButton can find it by searching the children.
        const auto copy = ResourceManager::Instantiate(_buttonPrefab.Get(), holder.Position(), holder.Rotation(), holder);
        const Handle<IWorldButton> button = copy->GetComponentInChildren<IWorldButton>(Search::IncludeInactive);
        // The callback keeps a handle to the placeholder's object, not to the instance under the
        // button, and this is what SaveTo receives. The connection goes into _clicks, so leaving
        // the state does not cut it.
        _clicks += button->OnButtonClick.Connect(this, [this, source = HandleOf(&placeholder.GetObject())] { OnClick(source); });
        button->Show({});
        LevelLogic::Current()->AddDisposableObject(MakeRef<ButtonDisposable>(button));
    }

    static void RemoveButton(const SceneObject& holder)
    {
        // Inactive children are searched as well, so a button that is hidden already is still
        // found and destroyed.
        if (const Handle<IWorldButton> button = holder.GetComponentInChildren<IWorldButton>(Search::IncludeInactive))
        {
            button->Hide();
            As<Component>(button)->GetObject().Destroy();
        }
    }

    // Looks the script up at the time of the click. The variable is set before the event is sent,
    // so the state that the event leads to can already read which placeholder was clicked. An
    // empty SaveTo leaves the variables alone.
    void OnClick(const Handle<SceneObject>& placeholder) const
    {
        Script& target = FindScript(_targetFsm);
        if (!_saveTo.Get().empty())
            target.SetVariable(_saveTo, placeholder);
        target.Send({_clickEvent});
    }

    ObjectParameters _objects{1};
    ObjectParameter _buttonPrefab;
    Parameter<bool> _add = true;
    Parameter<std::string> _targetFsm;
    Parameter<std::string> _clickEvent;
    Parameter<std::string> _saveTo;
    // Has to live as long as the action, since the clicks of all buttons it has added arrive
    // through it.
    Connections _clicks;
};

AUTORYN_DESCRIBE(AddRemoveButton, InstantAction)
{
    type.Field("Objects", &AddRemoveButton::_objects)
        .Field("ButtonPrefab", &AddRemoveButton::_buttonPrefab)
        .Field("Add", &AddRemoveButton::_add)
        .Field("TargetFsm", &AddRemoveButton::_targetFsm)
        .Field("ClickEvent", &AddRemoveButton::_clickEvent)
        .Field("SaveTo", &AddRemoveButton::_saveTo);
}

/// Opens a dialog and sends its event when that has closed. Like the two below, it never finishes.
class ShowDialog : public ScriptAction
{
public:
    AUTORYN_REFLECTED(ShowDialog);

    // The type decides which closing notice counts, so a derived class passes the type of the
    // dialog that its own event opens.
    explicit ShowDialog(DialogType type = DialogType::Unknown) : _dialogType(type) {}

protected:
    // The step that derived classes replace when their dialog needs more than a type. Waiting for
    // the close stays in OnEnter and is shared by them.
    virtual void ShowDialogByType(DialogType type) { GameEventSystem::Post<ShowEmptyDialogControlEvent>(type); }

private:
    void OnEnter() override
    {
        // Connected before the dialog is asked for, so that a notice raised during the opening is
        // not missed. The same kind of event reports showing and hiding, so both the type and a
        // false Show are tested.
        _whileActive += GameEventAdded().Connect(this, [this](const Ref<IGameEvent>& event) {
            if (const auto notice = As<ShowedHidedDialogControlEvent>(event);
                notice && notice->DialogType == _dialogType && !notice->Show)
                Send(_closedEvent);
        });
        ShowDialogByType(_dialogType);
    }

    DialogType _dialogType;
    ScriptEvent _closedEvent;
};

AUTORYN_DESCRIBE(ShowDialog, ScriptAction)
{
    type.Field("DialogType", &ShowDialog::_dialogType).Field("ClosedEvent", &ShowDialog::_closedEvent);
}

class ShowCharacterDialog final : public ShowDialog
{
public:
    AUTORYN_REFLECTED(ShowCharacterDialog);

    ShowCharacterDialog() : ShowDialog(DialogType::MessageTutorial) {}

private:
    void ShowDialogByType(DialogType) override
    {
        // The text key goes out between ampersands, for example "&M.hello&", and is not turned
        // into text here, whereas ShowCustomMessage looks its text up itself.
        GameEventSystem::Post<ShowMessageTutorialDialogControlEvent>("&" + MissionTextKey(Owner(), _textKey) + "&",
                                                                     CharacterName(_tagOverride));
    }

    Parameter<std::string> _textKey;
    Parameter<std::string> _tagOverride;
};

AUTORYN_DESCRIBE(ShowCharacterDialog, ShowDialog)
{
    type.Field("TextKey", &ShowCharacterDialog::_textKey).Field("TagOverride", &ShowCharacterDialog::_tagOverride);
}

/// Points at parts of the driving screen, a page for each.
class ShowHudTutorialDialog final : public ShowDialog
{
public:
    AUTORYN_REFLECTED(ShowHudTutorialDialog);

    ShowHudTutorialDialog() : ShowDialog(DialogType::FadeTutorial) {}

private:
    // Collects the pages in a fixed order, from the wheel to the map, whatever the order of the
    // fields, and posts them as one dialog. The driving screen must exist, as it is used without a
    // test.
    void ShowDialogByType(DialogType) override
    {
        const IMissionHud& hud = *IMissionHud::Current();
        const ControlVehicleSettings& controls = *PlayerManager::Settings()->GetControlVehicleSettings();

        std::vector<FadeTutorialPage> pages;
        const auto addPage = [&](std::string_view element, const IMissionHud::TutorialTarget& target) {
            pages.push_back({DialogsKeyBuilder::BuildFadeTutorialDialogTextKey(TutorialType::HUDTutorial, element), {}, target});
        };
        // For a part with several targets the number, counted from 0, is added to the element's
        // name: two handbrake targets make "Handbrake0" and "Handbrake1", each with its own text
        // key. No targets make no page.
        const auto addPages = [&](std::string_view element, const IMissionHud::TutorialTargets& targets) {
            for (size_t i = 0; i < targets.size(); ++i)
                addPage(fmt::format("{}{}", element, i), targets[i]);
        };

        // The name of the steering type is part of the text key, so the page fits the controls
        // chosen in the settings. Steering by accelerometer gets no wheel page.
        if (_showWheelTutorial && controls.TypeControlWheel() != EnumControlTypeControlWheel::Accelerometer)
            addPages(EnumName(controls.TypeControlWheel()), hud.GetWheelControlTooltipTutorialTargets());
        if (_showThrottleTutorial)
            addPages(EnumName(controls.TypeControlThrottle()), hud.GetThrottleControlTooltipTutorialTargets());
        if (_showHandbrakeTutorial)
            addPages("Handbrake", hud.GetHandbrakeControlTooltipTutorialTargets());
        if (_showSettingsTutorial)
            addPage("SettingsButton", hud.GetSettingsButtonTooltipTutorialTarget());
        if (_showRestartTutorial)
            addPage("RestartButton", hud.GetRestartButtonTooltipTutorialTarget());
        if (_showMapTutorial)
            addPage("MiniMap", hud.GetMiniMapTooltipTutorialTarget());
        GameEventSystem::Post<ShowFadeTutorialDialogControlEvent>(std::move(pages));
    }

    Parameter<bool> _showWheelTutorial;
    Parameter<bool> _showThrottleTutorial;
    Parameter<bool> _showHandbrakeTutorial;
    Parameter<bool> _showSettingsTutorial;
    Parameter<bool> _showRestartTutorial;
    Parameter<bool> _showMapTutorial;
};

AUTORYN_DESCRIBE(ShowHudTutorialDialog, ShowDialog)
{
    type.Field("ShowWheelTutorial", &ShowHudTutorialDialog::_showWheelTutorial)
        .Field("ShowThrottleTutorial", &ShowHudTutorialDialog::_showThrottleTutorial)
        .Field("ShowHandbrakeTutorial", &ShowHudTutorialDialog::_showHandbrakeTutorial)
        .Field("ShowSettingsTutorial", &ShowHudTutorialDialog::_showSettingsTutorial)
        .Field("ShowRestartTutorial", &ShowHudTutorialDialog::_showRestartTutorial)
        .Field("ShowMapTutorial", &ShowHudTutorialDialog::_showMapTutorial);
}

/// A character's remark, by its whole key. It finishes a second after the remark has gone; a held remark stays, and the
/// action with it, until the state is left, as a call that asks for something stays until it has been done.
class ShowCustomMessage : public ScriptAction
{
public:
    AUTORYN_REFLECTED(ShowCustomMessage);

protected:
    // Turns the field into the full key. OnEnter uses it both for the text shown and for the last
    // line, so an override changes the two together.
    virtual std::string FullKey(const std::string& key) const { return key; }

private:
    void OnEnter() override
    {
        const auto message = MakeRef<ShowCharacterMessageEvent>(Localization::Instance().GetLangText(FullKey(_textKey)),
                                                                CharacterName(_tagOverride));
        // Set before the event is added, so whoever receives the message already sees whether it
        // is held.
        message->Held = _hold;
        GameEventSystem::Instance().AddEvent(message);
        // Kept for OnExit, where the withdrawing event names the remark by its text.
        _shown = message->Message;
        // The key, not the finished text, is remembered with the script. MissionEnd can later keep
        // this line as the reason for a failure.
        if (const Handle<LevelLogic> logic = LevelLogic::Current())
            logic->SetLastLine(FullKey(_textKey), GetScript());
        // A remark of 4 seconds begun at 100 finishes the action at 105. For a held one the time
        // is infinite, so the comparison in OnUpdate never succeeds.
        _messagesClosedTime = _hold ? Infinity : FrameTime::Now() + message->Duration() + 1.0;
    }

    void OnUpdate() override
    {
        if (FrameTime::Now() >= _messagesClosedTime)
            Finish();
    }

    void OnExit() override
    {
        // Only a held remark has to be withdrawn; the others run out by their own duration, even
        // if the state is left early.
        if (_hold)
            GameEventSystem::Instance().AddEvent(MakeRef<WithdrawCharacterMessageEvent>(_shown));
    }

    Parameter<std::string> _textKey;
    Parameter<std::string> _tagOverride;
    Parameter<bool> _hold;
    std::string _shown;
    double _messagesClosedTime = 0.0;
};

AUTORYN_DESCRIBE(ShowCustomMessage, ScriptAction)
{
    type.Field("TextKey", &ShowCustomMessage::_textKey)
        .Field("TagOverride", &ShowCustomMessage::_tagOverride)
        .Field("Hold", &ShowCustomMessage::_hold);
}

/// The same with one of the mission's own texts.
class ShowMessage final : public ShowCustomMessage
{
    // Puts the key of the owner's mission in front, so the field holds only the last part.
    std::string FullKey(const std::string& key) const override { return MissionTextKey(Owner(), key); }
};

AUTORYN_REGISTER(ShowMessage, ShowCustomMessage);

/// Offers the restart button and the handbrake for as long as its state lasts.
class ShowRestartButton final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(ShowRestartButton);

private:
    void OnEnter() override
    {
        // Without a driving screen there is no button to press, so nothing is connected.
        if (!Offer(true))
            return;
        _whileActive += GameEventAdded().Connect(this, [this](const Ref<IGameEvent>& event) {
            if (!Is<MissionRestartButtonClickEvent>(event))
                return;
            // The click is taken off the queue before the script hears of it, so that it is not
            // handled a second time as an ordinary restart.
            GameEventSystem::Instance().EventQueue().RemoveEvent(event);
            Send(_clickEvent);
        });
    }

    void OnExit() override { Offer(false); }

    /// False when there is no driving screen.
    static bool Offer(bool offered)
    {
        // Asked for on each call, as the screen present on entering may be gone on leaving.
        const Handle<IMissionHud> hud = IMissionHud::Current();
        if (!hud)
            return false;
        hud->SetRestartButtonActive(offered);
        hud->SetHandbrakeEnabled(offered);
        return true;
    }

    ScriptEvent _clickEvent;
};

AUTORYN_DESCRIBE(ShowRestartButton, ScriptAction)
{
    type.Field("ClickEvent", &ShowRestartButton::_clickEvent);
}

// Requests a tutorial and sends an event when that one is completed. Completions of other types
// are ignored, and the action itself does not call Finish.
class StartTutorial final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(StartTutorial);

private:
    void OnEnter() override
    {
        _whileActive += CurrentPlayer().TutorialCompleted.Connect(this, [this](TutorialType type) {
            if (type == _tutorialType)
                Send(_completedEvent);
        });
        // The reset comes before the request, so that a tutorial completed earlier starts afresh.
        // Without Restart its progress is left as it is.
        if (_restart)
            CurrentPlayer().GetTutorial(_tutorialType)->ResetTutorial();
        RequestTutorial(_tutorialType);
    }

    TutorialType _tutorialType = TutorialType::InMissionRestartTutorial;
    Parameter<bool> _restart = true;
    ScriptEvent _completedEvent;
};

AUTORYN_DESCRIBE(StartTutorial, ScriptAction)
{
    type.Field("TutorialType", &StartTutorial::_tutorialType)
        .Field("Restart", &StartTutorial::_restart)
        .Field("CompletedEvent", &StartTutorial::_completedEvent);
}

/// Sends one event when a tutorial has been completed, as a lesson that is begun again finds it, and the other when not: a
/// lesson teaches what it teaches once.
class IsTutorialCompleted final : public InstantAction
{
public:
    AUTORYN_REFLECTED(IsTutorialCompleted);

private:
    void Run() override
    {
        // One event is sent for each run. The tutorial is only read, neither started nor reset as
        // StartTutorial may do.
        Send(CurrentPlayer().GetTutorial(_tutorialType)->IsCompleted() ? _completedEvent : _notCompletedEvent);
    }

    TutorialType _tutorialType = TutorialType::InMissionRestartTutorial;
    ScriptEvent _completedEvent;
    ScriptEvent _notCompletedEvent;
};

AUTORYN_DESCRIBE(IsTutorialCompleted, InstantAction)
{
    type.Field("TutorialType", &IsTutorialCompleted::_tutorialType)
        .Field("CompletedEvent", &IsTutorialCompleted::_completedEvent)
        .Field("NotCompletedEvent", &IsTutorialCompleted::_notCompletedEvent);
}

// Writes one text into all labels found at the object or below it, so a caption built from several
// labels, such as one with a shadow, stays the same throughout.
class SetLabelText final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetLabelText);

private:
    void Run() override
    {
        // The text passes through the localizer first, so the field can hold more than plain
        // words.
        for (const Handle<Label>& label : OwnerOr(_label).GetComponentsInChildren<Label>())
            label->SetText(TextParameters::LocalizeString(_text.Get()));
    }

    ObjectParameter _label;
    Parameter<std::string> _text;
};

AUTORYN_DESCRIBE(SetLabelText, InstantAction)
{
    type.Field("Label", &SetLabelText::_label).Field("Text", &SetLabelText::_text);
}
}
