#include "ui/kit/messages/MessageManager.h"

#include "control/FsmInfo.h"
#include "core/KestrovLogger.h"
#include "economy/city/City.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/MissionEnums.h"
#include "economy/player/Player.h"
#include "economy/settings/GameSettings.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
Global<Handle<MessageManager>> instance;
}

AUTORYN_DESCRIBE(MessageManager, BaseWidget)
{
    using Self = MessageManager;
    type.Field("AwardMessageWidget", &Self::_awardMessageWidget).Field("MessageWidget", &Self::_messageWidget);
    type.Field("WarningMessageWidget", &Self::_warningMessageWidget)
        .Field("CharacterMessageWidget", &Self::_characterMessageWidget);
}

MessageManager& MessageManager::Instance()
{
    return **instance;
}

void MessageManager::OnCreated()
{
    BaseWidget::OnCreated();
    *instance = this;
    _connections += PlayerManager::PlayerLoaded().Connect(this, &MessageManager::OnPlayerLoaded);
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect([this] { _missionFinished.Disconnect(); });
    _connections += PlayerManager::SettingsLoaded().Connect(this, &MessageManager::OnSettingsLoaded);
    OnSettingsLoaded(PlayerManager::Settings());
    for (AbstractVisualizerQueueWidget* queue : AllQueues())
        queue->Init();
}

void MessageManager::OnEnabled()
{
    BaseWidget::OnEnabled();
    _whileEnabled += GameEventSystem::Instance().EventQueue().GameEventAdded.Connect(this, &MessageManager::TakeMessageEvent);
    UpdateMessageWidgets();
}

void MessageManager::OnPlayerLoaded(const Ref<Player>& player)
{
    // Whatever the instructor still has to say belongs to the drive that has ended, won or lost: a call to stop in a box
    // that had gone with the mission stayed over the end of the lesson.
    _missionFinished =
        player->GetCity()->MissionFinished.Connect([this](const auto&, bool) { _characterMessageWidget->HideAll(); });
}

void MessageManager::OnSettingsLoaded(const Ref<GameSettings>& settings)
{
    if (!settings)
        return;
    const auto controls = settings->GetControlVehicleSettings();
    _flipControlChanged = controls->FlipControlEnabledChanged.Connect(
        [this](bool flipped) { _characterMessageWidget->SetFlipControlEnabledChanged(flipped); });
    _characterMessageWidget->SetFlipControlEnabledChanged(controls->FlipControlEnabled());
}

MessageManager::Queues MessageManager::AllQueues() const
{
    return {&*_awardMessageWidget, &*_messageWidget, &*_warningMessageWidget, &*_characterMessageWidget};
}

bool MessageManager::HasMessage() const
{
    return std::ranges::any_of(AllQueues(), &AbstractVisualizerQueueWidget::HasMessage);
}

bool MessageManager::HasActiveVisualizer() const
{
    return std::ranges::any_of(AllQueues(), &AbstractVisualizerQueueWidget::HasActiveVisualizer);
}

void MessageManager::HideAllMessages()
{
    KestrovLogger::Log("HideAllMessages");
    for (AbstractVisualizerQueueWidget* queue : AllQueues())
        queue->HideAll();
}

void MessageManager::UpdateMessageWidgets()
{
    const Ref<Control::State>& game = Control::FsmInfo::Instance().GameState;
    UiTools::SetActive(_awardMessageWidget, true);
    UiTools::SetActive(_warningMessageWidget, true);
    UiTools::SetActive(_messageWidget, game && game->IsActive());
    UiTools::SetActive(_characterMessageWidget, game && game->IsActive());
}

void MessageManager::TakeMessageEvent()
{
    // All but the last are kinds of ShowMessageEvent, so each must be taken before the plain case would take it.
    GameEventQueue& events = GameEventSystem::Instance().EventQueue();
    if (events.PopEvent<MissionFinishEvent>() || events.PopEvent<InteractiveGameEvent>())
        return;
    if (const auto withdrawn = events.PopEvent<WithdrawCharacterMessageEvent>())
        _characterMessageWidget->RemoveMessage(withdrawn->Message);
    else if (const auto over = events.PopEvent<WithdrawWarningMessageEvent>())
        _warningMessageWidget->RemoveMessage(over->Message);
    else if (const auto spoken = events.PopEvent<ShowCharacterMessageEvent>())
    {
        if (spoken->CharacterName.empty())
            _messageWidget->AddMessage(spoken->Message, spoken->Duration());
        else
            _characterMessageWidget->AddMessage(spoken->Message, spoken->Held ? Infinity : spoken->Duration(),
                                                spoken->CharacterName);
    }
    else if (const auto warning = events.PopEvent<WarningMessageEvent>(); warning && warning->HealthPoints)
        _warningMessageWidget->AddHealthChange(*warning->HealthPoints, warning->IsHealthGain, warning->Duration());
    else if (warning)
    {
        const bool aboutHealth = warning->EventType() == GameEventType::Player;
        _warningMessageWidget->RemoveMessage(warning->Message);
        if (warning->IsOfTheDrive && !aboutHealth)
            _warningMessageWidget->AddDriveWarning(warning->Message, warning->Duration());
        else
            _warningMessageWidget->AddMessage(warning->Message, warning->Duration(),
                                              aboutHealth ? StatusMessageKind::VehicleHealth : StatusMessageKind::None,
                                              warning->IsGoodNews);
    }
    else if (const auto plain = events.PopEvent<ShowMessageEvent>())
    {
        _messageWidget->RemoveMessage(plain->Message);
        if (plain->IsRemark)
            _messageWidget->AddRemark(plain->Message, plain->Duration());
        else
            _messageWidget->AddMessage(plain->Message, plain->Duration());
    }
    else if (const auto status = events.PopEvent<StatusMessageEvent>())
        AddStatusMessage(*status);
}

void MessageManager::AddStatusMessage(const StatusMessageEvent& event)
{
    std::string key = event.MessageType;
    if (const auto* ofMission = As<MissionStatusMessageEvent>(&event))
        key += "_" + ToLower(EnumName(ofMission->MissionType));
    const std::string text = Localization::Instance().GetRandomText(key);

    if (const auto previous = _statusMessages.find(event.MessageKind); previous != _statusMessages.end())
        _messageWidget->RemoveMessage(previous->second);
    _messageWidget->AddMessage(text, 1.0f, event.MessageKind);
    _statusMessages[event.MessageKind] = text;
}

bool MessageManager::CanShowWidget(const AbstractVisualizerQueueWidget& queue) const
{
    if (!queue.GetObject().IsActiveInHierarchy())
        return false;
    // Plain messages and a character's never show together.
    if (_messageWidget == &queue)
        return !_characterMessageWidget->HasActiveVisualizer();
    return _characterMessageWidget != &queue || !_messageWidget->HasActiveVisualizer();
}

void MessageManager::OnAfterFrame()
{
    UpdateMessageWidgets();
    // A remark about what has just happened gives way to the instructor, whose lines are about the drive as it goes on:
    // a green light's remark held back the call to turn at the junction just past the light.
    _messageWidget->DropLateRemarks();
    if (_characterMessageWidget->HasMessage() && _messageWidget->ShowsRemark() &&
        _characterMessageWidget->GetObject().IsActiveInHierarchy())
        _messageWidget->EndRemark();
    // A queue that is hidden shows nothing, and what it holds is dropped when the game comes back; it must not keep
    // the dialogs making room for a message.
    const bool isActive = std::ranges::any_of(AllQueues(), [](const AbstractVisualizerQueueWidget* queue) {
        return queue->GetObject().IsActiveInHierarchy() && (queue->HasMessage() || queue->HasActiveVisualizer());
    });

    // A knock's notice has a visualizer of its own and is read against the health counter, so it never waits its turn: held
    // back behind an older message, it came up long after with a knock from before, and read -5 while the counter fell 3.
    if (CanShowWidget(*_warningMessageWidget))
        _warningMessageWidget->ShowHealthChange();
    // The oldest message gets its turn even if its queue then refuses, and so holds back the newer ones.
    AbstractVisualizerQueueWidget* oldest = nullptr;
    for (AbstractVisualizerQueueWidget* queue : AllQueues())
        if (queue->HasMessage() && CanShowWidget(*queue) &&
            (!oldest || queue->FirstMessageIncomeTime() < oldest->FirstMessageIncomeTime()))
            oldest = queue;
    // The instructor's next line goes before notices that had to wait while he was speaking: one that waited out a held
    // call would otherwise keep back the call that follows it, and a driver would be told to turn after the turn.
    if (!_messageWidget->HasMessage())
        _noticesWaitedForSpeaker = false;
    else if (_characterMessageWidget->HasActiveVisualizer())
        _noticesWaitedForSpeaker = true;
    if (oldest == _messageWidget.Get() && _noticesWaitedForSpeaker && _characterMessageWidget->HasMessage() &&
        CanShowWidget(*_characterMessageWidget))
        oldest = _characterMessageWidget.Get();
    if (oldest)
        oldest->ShowNextMessage();

    if (std::exchange(_isActive, isActive) != isActive)
        IsActiveChanged.Raise(isActive);
}
}
