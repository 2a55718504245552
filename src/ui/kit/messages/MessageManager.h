#pragma once

#include "ui/kit/messages/MessageWidgets.h"

namespace Autoryn::Economy
{
class GameSettings;
class Player;
class StatusMessageEvent;
}

namespace Autoryn::Ui
{
/// Takes message events off the game's queue into four queues of its own, and starts at most one message a frame, in order
/// of arrival, but for the instructor's next line, which goes before notices that waited while he spoke.
class MessageManager final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(MessageManager);

    /// The one on the interface's root. Throws when there is none.
    static MessageManager& Instance();

    /// Views hand their award visualizers to this queue.
    VisualizerQueueWidget& GetAwardMessageWidget() const { return *_awardMessageWidget; }
    MessageWidget& GetMessageWidget() const { return *_messageWidget; }
    WarningMessageWidget& GetWarningMessageWidget() const { return *_warningMessageWidget; }
    CharacterMessageWidget& GetCharacterMessageWidget() const { return *_characterMessageWidget; }

    bool HasMessage() const;
    bool HasActiveVisualizer() const;
    /// Whether anything waited or showed at the end of the last frame, in a queue that is shown. Warnings on the screen do
    /// not count.
    bool IsActive() const { return _isActive; }
    /// While this holds, the game cannot be paused by a button.
    bool HasAwardUnderWay() const { return _awardMessageWidget->HasMessage() || _awardMessageWidget->HasVisibleVisualizer(); }
    void HideAllMessages();

    Event<bool> IsActiveChanged;

private:
    using Queues = std::array<AbstractVisualizerQueueWidget*, 4>;

    void OnCreated() override;
    void OnEnabled() override;
    void OnAfterFrame() override;

    Queues AllQueues() const;
    bool CanShowWidget(const AbstractVisualizerQueueWidget& queue) const;
    void UpdateMessageWidgets();
    void TakeMessageEvent();
    void AddStatusMessage(const Economy::StatusMessageEvent& event);
    void OnPlayerLoaded(const Ref<Economy::Player>& player);
    void OnSettingsLoaded(const Ref<Economy::GameSettings>& settings);

    Handle<VisualizerQueueWidget> _awardMessageWidget;
    Handle<MessageWidget> _messageWidget;
    Handle<WarningMessageWidget> _warningMessageWidget;
    Handle<CharacterMessageWidget> _characterMessageWidget;

    std::map<Economy::StatusMessageKind, std::string> _statusMessages; // The text last queued for each kind
    Connections _connections;
    Connection _missionFinished;
    Connection _flipControlChanged;
    bool _isActive = false;
    bool _noticesWaitedForSpeaker = false; // Plain messages wait that came while the instructor spoke
};
}
