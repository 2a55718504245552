/*
 * Keeps the planned notifications as a map from id to due time and journals what is planned or
 * cancelled. An entry stays in the map after its time has passed.
 */
#include "platform/services/Notifications.h"

#include "platform/services/Journal.h"

namespace Autoryn
{
namespace
{
constexpr char JournalName[] = "notifications";
}

void LocalNotifications::Send(const Notification& notification)
{
    // A repeated id overwrites its entry: sent with ten minutes and then with two, it is due in
    // two.
    const DateTime fireTime = _fireTimes[notification.Id] = DateTime::UtcNow() + notification.Delay;
    Journal::Append(JournalName, Json::MakeObject({{"planned", notification.Id},
                                                   {"for", fireTime.ToText()},
                                                   {"title", notification.Title},
                                                   {"message", notification.Message}}));
}

bool LocalNotifications::IsPending(int id) const
{
    const auto found = _fireTimes.find(id);
    return found != _fireTimes.end() && found->second > DateTime::UtcNow();
}

void LocalNotifications::Cancel(int id)
{
    // An id that was never planned, or is already cancelled, leaves no line.
    if (_fireTimes.erase(id) > 0)
        Journal::Append(JournalName, Json::MakeObject({{"cancelled", id}}));
}

void LocalNotifications::CancelAll()
{
    if (!std::exchange(_fireTimes, {}).empty())
        Journal::Append(JournalName, Json::MakeObject({{"cancelled", "all"}}));
}
}
