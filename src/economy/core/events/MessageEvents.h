#pragma once

#include "economy/core/events/GameEvent.h"

#include <optional>

namespace Autoryn::Economy
{
class IAward;
class TextParameters;
enum class FreerideMissionType : int;
enum class ItemType : int;
enum class StatusMessageKind : int;

AUTORYN_FLAGS(MessageEventType, None = 0, Accept = 1, Reject = 2, Cancel = 4);

/// A text for the player. It is localised when the event is made.
class ShowMessageEvent : public AbstractGameEvent
{
public:
    AUTORYN_REFLECTED(ShowMessageEvent);

    static constexpr float MaxDuration = 5.0f;

    explicit ShowMessageEvent(std::string_view message, GameEventType type = GameEventType::Current);
    ShowMessageEvent(std::string_view message, const TextParameters& parameters);

    /// Seconds: the value set, or else the time it takes to read the text.
    virtual float Duration() const;
    void SetDuration(float duration) { _duration = duration; }

    std::string Message;
    bool IsRemark = false; // About what has just happened: said at once, before the messages that wait, or not at all

private:
    std::optional<float> _duration;
};

class WarningMessageEvent : public ShowMessageEvent
{
public:
    using ShowMessageEvent::ShowMessageEvent;

    /// A change of the selected car's health, in points: "-6" and the health icon for a loss, " +6" for a gain. A change
    /// too small to move the points still says which way it went: "0" for a loss, " +0" for a gain.
    static Ref<WarningMessageEvent> HealthChange(int points, bool isGain);
    static std::string HealthChangeText(int points, bool isGain);

    std::optional<int> HealthPoints; // Of a change of health, which adds to one of the same way still on the screen
    bool IsHealthGain = false;
    bool IsOfTheDrive = false; // About the drive itself, as a parking hint: it lies under a dialog with the driving screen
    bool IsGoodNews = false;   // Told wherever the player is, as a warning is, but with the look of good news
};

class ShowCharacterMessageEvent : public ShowMessageEvent
{
public:
    AUTORYN_REFLECTED(ShowCharacterMessageEvent);

    ShowCharacterMessageEvent(std::string_view message, std::string characterName, GameEventType type = GameEventType::Current)
        : ShowMessageEvent(message, type), CharacterName(std::move(characterName))
    {
    }

    std::string CharacterName;
    bool Held = false; // Shown until it is withdrawn, rather than for its duration
};

/// Takes back a character's remark that is shown or waits to be, once the player has done what it asked for.
class WithdrawCharacterMessageEvent final : public AbstractGameEvent
{
public:
    AUTORYN_REFLECTED(WithdrawCharacterMessageEvent);

    explicit WithdrawCharacterMessageEvent(std::string message)
        : AbstractGameEvent(GameEventType::Current), Message(std::move(message))
    {
    }

    std::string Message; // As it was shown, localised
};

/// Takes back a warning that is shown or waits to be, once what it warned of is over.
class WithdrawWarningMessageEvent final : public AbstractGameEvent
{
public:
    AUTORYN_REFLECTED(WithdrawWarningMessageEvent);

    explicit WithdrawWarningMessageEvent(std::string message)
        : AbstractGameEvent(GameEventType::Current), Message(std::move(message))
    {
    }

    std::string Message; // As it was shown, localised
};

class AwardGameEvent : public ShowMessageEvent
{
public:
    AUTORYN_REFLECTED(AwardGameEvent);

    AwardGameEvent(GameEventType type, Economy::ItemType itemType, std::int64_t quantity)
        : ShowMessageEvent("", type), ItemType(itemType), Quantity(quantity)
    {
    }
    AwardGameEvent(std::string_view message, Economy::ItemType itemType) : ShowMessageEvent(message), ItemType(itemType) {}

    float Duration() const override { return 0.5f; }

    Economy::ItemType ItemType;
    std::int64_t Quantity = 0;
};

class MissionFinishEvent : public ShowMessageEvent
{
public:
    AUTORYN_REFLECTED(MissionFinishEvent);

    explicit MissionFinishEvent(bool completed) : MissionFinishEvent(GameEventType::Current, completed) {}
    MissionFinishEvent(GameEventType type, bool completed) : ShowMessageEvent("", type), Completed(completed) {}

    float Duration() const override { return 0.5f; }

    bool Completed;
};

class SuitcaseRecievedEvent : public ShowMessageEvent
{
public:
    AUTORYN_REFLECTED(SuitcaseRecievedEvent);

    SuitcaseRecievedEvent(Ref<IAward> award, std::string_view message) : ShowMessageEvent(message), Award(std::move(award)) {}

    Ref<IAward> Award;
};

/// A message that asks for an answer. Unless it can be cancelled, it waits for ever.
class InteractiveGameEvent : public ShowMessageEvent
{
public:
    AUTORYN_REFLECTED(InteractiveGameEvent);

    InteractiveGameEvent(std::string_view message, GameEventType type, MessageEventType messageType)
        : ShowMessageEvent(message, type), MessageType(messageType)
    {
    }

    float Duration() const override;

    MessageEventType MessageType;
};

/// A remark on how the drive is going. It replaces the previous one of its kind.
class StatusMessageEvent : public AbstractGameEvent
{
public:
    AUTORYN_REFLECTED(StatusMessageEvent);

    StatusMessageEvent(StatusMessageKind kind, std::string messageType, GameEventType type = GameEventType::StatusMessage,
                       GameEventState state = GameEventState::New)
        : AbstractGameEvent(type, state), MessageType(std::move(messageType)), MessageKind(kind)
    {
    }

    std::string MessageType; // The text key of the group of messages
    StatusMessageKind MessageKind;
};

class MissionStatusMessageEvent : public StatusMessageEvent
{
public:
    AUTORYN_REFLECTED(MissionStatusMessageEvent);

    MissionStatusMessageEvent(StatusMessageKind kind, std::string messageType, FreerideMissionType missionType)
        : StatusMessageEvent(kind, std::move(messageType)), MissionType(missionType)
    {
    }

    FreerideMissionType MissionType;
};
}
