#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/base/OrderedMap.h"

#include <vector>

namespace Autoryn::Economy
{
class Player;
class TextParameters;

/// The names are part of text keys. The first four are never planned.
AUTORYN_ENUM(GameNotificationType, CarRepaired, NewSpinAvailable, NewCardsAvailableInStore, NewDailyMission, LongInactivity,
             AllCarsRepaired, DailyAward, TiresRestored, DailyChallengeAvailable);

struct NotificationData
{
    GameNotificationType NotificationType;
    DateTime FireDate; // UTC
    std::string Caption;
    std::string Body;
    int Index = -1; // From 1, in firing order, once the plan is complete
};

/// Applies the rules of time to notifications: none too soon, none at night, and one for each morning.
class NotificationPlan
{
public:
    static constexpr double MinimumRemainTime = 100; // Seconds
    static constexpr int NightHoursBegin = 22;       // Local time
    static constexpr int NightHoursEnd = 8;

    static std::string GetCaptionKey(GameNotificationType type);
    static std::string GetBodyKey(GameNotificationType type);

    /// False when the notification is dropped, or merged into an earlier one of the same morning.
    bool BuildNotification(GameNotificationType type, DateTime fireDate, const TextParameters& parameters);
    /// Merged, sorted and numbered.
    std::vector<NotificationData> Complete() const;

private:
    std::vector<NotificationData> _daytime;
    OrderedMap<DateTime, std::vector<NotificationData>> _mornings; // By local date
};

/// Plans the device's local notifications anew whenever a session begins or the game has been saved, and withdraws each just
/// before it is due if the game is still running. What it has planned stays planned when it is destroyed.
class NotificationSystem
{
public:
    NotificationSystem();
    NotificationSystem(const NotificationSystem&) = delete;

    /// Cancels the old plan first. Logs what goes wrong and never throws.
    void BuildNotificationQueue(const Ref<Player>& player);
    void CancelAllNotifications();

    bool ShowLogMessages = false;

private:
    struct Scheduled
    {
        int Id;
        NotificationData Data;
    };

    void Follow(const Ref<Player>& player);
    bool ScheduleSystemNotification(const NotificationData& data);
    void WithdrawImminent();
    int GetNextSequentalUniqueId();
    void Trace(std::string_view message) const;

    std::vector<Scheduled> _scheduled; // In firing order
    int64_t _sequentalUniqueId;
    Connections _connections;
    Connection _sessionEnter;
    Connection _withdrawal;
};
}
