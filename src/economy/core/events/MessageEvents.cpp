/*
 * Builds messages for the player, works out how long they stay up, and describes their fields for
 * analytics. The constructors localise the text once, so Message holds what is shown, and the
 * reading time in Duration is counted on that final text. Subclasses change the time by overriding
 * Duration.
 */
#include "economy/core/events/MessageEvents.h"

#include "economy/config/WorldRecords.h"
#include "economy/missions/MissionEnums.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/ItemType.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ShowMessageEvent, AbstractGameEvent)
{
    // Duration is computed, so it is a property read through the virtual method: a subclass
    // reports its own time.
    type.Field("Message", &ShowMessageEvent::Message).Property("Duration", &ShowMessageEvent::Duration);
}

AUTORYN_REGISTER(WarningMessageEvent, ShowMessageEvent);

AUTORYN_DESCRIBE(ShowCharacterMessageEvent, ShowMessageEvent)
{
    type.Field("CharacterName", &ShowCharacterMessageEvent::CharacterName).Field("Held", &ShowCharacterMessageEvent::Held);
}

AUTORYN_DESCRIBE(WithdrawCharacterMessageEvent, AbstractGameEvent)
{
    type.Field("Message", &WithdrawCharacterMessageEvent::Message);
}

AUTORYN_DESCRIBE(WithdrawWarningMessageEvent, AbstractGameEvent)
{
    type.Field("Message", &WithdrawWarningMessageEvent::Message);
}

AUTORYN_DESCRIBE(AwardGameEvent, ShowMessageEvent)
{
    type.Field("ItemType", &AwardGameEvent::ItemType).Field("Quantity", &AwardGameEvent::Quantity);
}

AUTORYN_DESCRIBE(MissionFinishEvent, ShowMessageEvent)
{
    type.Field("Completed", &MissionFinishEvent::Completed);
}

AUTORYN_DESCRIBE(SuitcaseRecievedEvent, ShowMessageEvent)
{
    type.Field("Award", &SuitcaseRecievedEvent::Award);
}

AUTORYN_DESCRIBE(InteractiveGameEvent, ShowMessageEvent)
{
    type.Field("MessageType", &InteractiveGameEvent::MessageType);
}

AUTORYN_DESCRIBE(StatusMessageEvent, AbstractGameEvent)
{
    type.Field("MessageType", &StatusMessageEvent::MessageType).Field("MessageKind", &StatusMessageEvent::MessageKind);
}

AUTORYN_DESCRIBE(MissionStatusMessageEvent, StatusMessageEvent)
{
    type.Field("MissionType", &MissionStatusMessageEvent::MissionType);
}

ShowMessageEvent::ShowMessageEvent(std::string_view message, GameEventType type)
    : AbstractGameEvent(type), Message(TextParameters::LocalizeString(message))
{
}

ShowMessageEvent::ShowMessageEvent(std::string_view message, const TextParameters& parameters)
    : AbstractGameEvent(GameEventType::Current), Message(TextParameters::LocalizeString(message, parameters))
{
}

Ref<WarningMessageEvent> WarningMessageEvent::HealthChange(int points, bool isGain)
{
    const auto event = MakeRef<WarningMessageEvent>(HealthChangeText(points, isGain), GameEventType::Player);
    event->HealthPoints = points;
    event->IsHealthGain = isGain;
    return event;
}

std::string WarningMessageEvent::HealthChangeText(int points, bool isGain)
{
    // Only the plus is added here, as a negative number brings its own minus: a loss has to come
    // in as negative points.
    return fmt::format(R"({}{} <sprite="ItemType" name="HealthPoint">)", isGain ? " +" : "", points);
}

float ShowMessageEvent::Duration() const
{
    constexpr float secondsPerCharacter = 0.075f;
    // A text of 20 characters stays for 1 + 20 * 0.075 = 2.5 seconds; one of 60 would need 5.5 and
    // is cut to 5. A duration that was set is capped too.
    return std::min(MaxDuration, _duration.value_or(1.0f + secondsPerCharacter * static_cast<float>(Utf8::Length(Message))));
}

float InteractiveGameEvent::Duration() const
{
    if (MessageType == MessageEventType::None)
        return ShowMessageEvent::Duration();
    // Tested as a flag, so Accept together with Cancel gives 5 seconds, while Accept or Reject
    // alone has no end.
    return HasFlag(MessageType, MessageEventType::Cancel) ? MaxDuration : Infinity;
}
}
