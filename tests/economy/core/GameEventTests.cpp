/*
 * Tests the queue through which game events are announced and then wait to be handled. An event is
 * offered to the listeners as it is added and stays queued until it is popped or marked as viewed,
 * with separate counts for control events and current ones. The remaining tests check how long
 * messages are shown and how an event describes itself to analytics.
 */
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/LoadEvents.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/events/RequestEvents.h"
#include "economy/settings/analytics/AnalyticEvent.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
namespace
{
TEST(GameEventTest, ListenersStillGetAnEventThatAnEarlierOneTookOut)
{
    GameEventQueue& queue = GameEventSystem::Instance().EventQueue();
    std::string heard;
    // Connected first, so it empties the queue before the second listener is called. That listener
    // must still receive the event itself. As the queue is shared by the whole process, the test
    // also has to leave it empty.
    const Connection taker = queue.GameEventAdded.Connect([&] { queue.PopEvent<ZoneChangedEvent>(); });
    const Connection hearer =
        queue.GameEventAdded.Connect([&](const Ref<IGameEvent>& event) { heard = As<ZoneChangedEvent>(event)->Zone; });
    GameEventSystem::Post<ZoneChangedEvent>("harbour");
    EXPECT_EQ(heard, "harbour");
    EXPECT_FALSE(queue.HasEvent());
}

TEST(GameEventTest, EventsWaitOldestFirstUntilTakenOrViewed)
{
    GameEventQueue queue;
    const auto quit = MakeRef<ApplicationQuitEvent>();
    const auto finish = MakeRef<MissionFinishEvent>(true);
    for (const Ref<IGameEvent>& event :
         std::vector<Ref<IGameEvent>>{quit, MakeRef<UILoadStartEvent>(), finish, MakeRef<ShowMessageEvent>("later")})
        queue.AddEvent(event);

    EXPECT_EQ(queue.Count(GameEventType::Current), 3);
    // Asking for a type includes the types derived from it: the finished mission is a message too,
    // and it is older than "later", so it comes first.
    EXPECT_TRUE(queue.PopEvent<ShowMessageEvent>() == finish);
    EXPECT_TRUE(Is<UILoadStartEvent>(queue.PopEvent(GameEventType::Control)));
    EXPECT_FALSE(queue.PopEvent<IControlEvent>());
    // Accepting an event leaves it at the head of the queue. Viewing it takes it out, and only
    // "later" remains.
    quit->SetState(GameEventState::Accepted);
    EXPECT_TRUE(queue.PeekEvent() == quit);
    quit->SetState(GameEventState::Viewed);
    EXPECT_EQ(queue.Count(), 1);
}

TEST(GameEventTest, MessagesLastAsLongAsTheyTakeToRead)
{
    // Twenty characters that take 37 bytes in UTF-8, so a length counted in bytes would not give
    // the intended reading time.
    ShowMessageEvent message("Двадцать букв ровно!");
    EXPECT_FLOAT_EQ(message.Duration(), 2.5f);
    // A duration set by hand is limited as well: 8 becomes 5.
    message.SetDuration(8);
    EXPECT_EQ(message.Duration(), 5);
    // Without text, the possible replies decide. A message that can just be accepted waits for as
    // long as it takes, while one that can also be cancelled ends after 5.
    for (const auto& [type, duration] : {std::pair(MessageEventType::None, 1.0f),
                                         {MessageEventType::Accept, INFINITY},
                                         {MessageEventType::Accept | MessageEventType::Cancel, 5}})
        EXPECT_EQ(InteractiveGameEvent("", GameEventType::Current, type).Duration(), duration);
}

TEST(GameEventTest, AnalyticsSeeTheClassAndItsMembers)
{
    // Flattens a report into one line, with the parameters in the order in which the event lists
    // them. Those shared by all events come first, followed by those that the class adds.
    const auto describe = [](const AbstractGameEvent& event) {
        const auto report = event.CreateAnalyticEvent();
        std::string text = report->EventName;
        for (const AnalyticParameter& parameter : report->Parameters)
            text += std::visit([&](const auto& value) { return fmt::format(" {}={}", parameter.Key, value); }, parameter.Value);
        return text;
    };
    EXPECT_EQ(describe(UILoadStartEvent()), "UILoadStartEvent Distribution=true EventType=Control State=New");
    EXPECT_EQ(describe(MissionFinishEvent(true)),
              "MissionFinishEvent Distribution=true EventType=Current State=New Duration=0.5 Completed=true");
    // Progress events create no report at all, so callers have to expect an empty result.
    EXPECT_FALSE(UILoadProgressEvent(0.5f, "").CreateAnalyticEvent());
}
}
}
