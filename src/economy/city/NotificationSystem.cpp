/*
 * Turns the player's state into a set of local notifications and keeps the device's schedule in
 * step with it. PlanFor proposes notifications, NotificationPlan drops those too close and moves
 * night ones to the morning, and Complete merges, sorts and numbers the result. NotificationSystem
 * sends each entry to the service and remembers its id in the same order, which lets the per-frame
 * check look only at the front of the list. Every rebuild cancels the previous schedule first.
 */
#include "economy/city/NotificationSystem.h"

#include "core/KestrovLogger.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/IMissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Error.h"
#include "platform/base/Stream.h"
#include "platform/io/DeviceInfo.h"
#include "platform/services/Notifications.h"
#include "platform/services/Services.h"

namespace Autoryn::Economy
{
namespace
{
constexpr int DailyAwardDays = 4;

std::string Tagged(std::string_view message)
{
    return fmt::format("<color=yellow>NotificationSystem: </color>{}", message);
}

std::string LocalTimeOf(const NotificationData& data)
{
    return data.FireDate.ToLocalTime().ToText();
}

/// The first one's type, the latest time with its caption, and all the bodies.
NotificationData Merge(const std::vector<NotificationData>& morning)
{
    // The list must not be empty. Complete keeps to this because a morning's list is created only
    // when an entry is added to it.
    NotificationData merged = morning.front();
    // Runs from the last entry down to the second, so bodies A, B, C are joined as A, C, B. Where
    // times are equal, the entry visited later replaces the caption.
    for (size_t i = morning.size() - 1; i > 0; --i)
    {
        if (morning[i].FireDate >= merged.FireDate)
        {
            merged.FireDate = morning[i].FireDate;
            merged.Caption = morning[i].Caption;
        }
        merged.Body += '\n' + morning[i].Body;
    }
    return merged;
}

// Returns 0 when no purchased vehicle is broken, and BuildNotification then drops the notification
// as too soon.
float LongestRepairTime(const Garage& garage)
{
    float longest = 0;
    for (const Ref<VehicleSaleInfo>& vehicle : garage.VehiclesSaleInfos())
        if (vehicle->IsPurchased() && vehicle->IsBrokenForGui())
            longest = std::max(longest, vehicle->BrokenRemainTime());
    return longest;
}

// Only the first challenge pack counts, even if it has no mission available and a later one does.
Ref<IMission> NextChallenge(const Campaign& campaign)
{
    const auto pack = std::ranges::find_if(campaign.MissionPacks(), &IMissionPack::IsChallenge);
    return pack != campaign.MissionPacks().end() ? (*pack)->FirstAvailableMission() : nullptr;
}

NotificationPlan PlanFor(const Player& player)
{
    NotificationPlan plan;
    const DateTime now = DateTime::UtcNow();
    const auto after = [&](GameNotificationType type, float seconds) {
        plan.BuildNotification(type, now.AddSeconds(seconds), {});
    };

    const GlobalVariables& variables = ConfigHelper::LastSuccessConfig()->GetGlobalVariables();
    for (int day = 1; day <= DailyAwardDays; ++day)
    {
        OrderedMap<ItemType, Ref<ItemQuantity>> unpaid;
        // A day without a reward gives up the whole plan, not just that day. By then
        // BuildNotificationQueue has already cancelled the old schedule, so nothing stays planned.
        const Ref<ItemQuantity> reward = variables.GetInactiveReward(TimeSpan::FromDays(day), unpaid);
        if (!reward)
            Fail("There is no reward for {} days away", day);
        plan.BuildNotification(GameNotificationType::DailyAward, now.AddDays(day), {{TextParameters::Num1, reward->Quantity()}});
    }
    after(GameNotificationType::AllCarsRepaired, LongestRepairTime(*player.GetGarage()));
    after(GameNotificationType::LongInactivity, player.GetCity()->GetGlobalVariables().LongInactivityTime());

    // Restored tyres are news only while a challenge is waiting for them.
    if (const Ref<IMission> challenge = NextChallenge(*player.GetCampaign()))
    {
        // While the challenge is still counting down, its opening is the news; the tyres matter
        // only once it is open.
        if (challenge->RemainTimeSinceParentFinished() > 0)
            after(GameNotificationType::DailyChallengeAvailable, challenge->RemainTimeSinceParentFinished());
        else if (const Ref<PlayerDriftInfo>& tires = player.GetPlayerDriftInfo())
            after(GameNotificationType::TiresRestored, tires->TiresRestoreRemainTime());
    }
    return plan;
}
}

std::string NotificationPlan::GetCaptionKey(GameNotificationType type)
{
    return fmt::format("&notification.{}.caption&", type);
}

std::string NotificationPlan::GetBodyKey(GameNotificationType type)
{
    return fmt::format("&notification.{}.body&", type);
}

bool NotificationPlan::BuildNotification(GameNotificationType type, DateTime fireDate, const TextParameters& parameters)
{
    // An offset of zero, such as no repair or restored tyres, ends here too, so callers need not
    // check for it.
    if ((fireDate - DateTime::UtcNow()).TotalSeconds() <= MinimumRemainTime)
        return false;
    NotificationData data{type, fireDate, TextParameters::LocalizeString(GetCaptionKey(type), parameters),
                          TextParameters::LocalizeString(GetBodyKey(type), parameters)};

    const DateTime local = fireDate.ToLocalTime();
    const TimeSpan timeOfDay(local.Hour(), local.Minute(), local.Second());
    const TimeSpan morning(NightHoursEnd, 0, 0);
    // Both ends belong to the day: 08:00:00 and 22:00:00 keep their time, while 22:00:01 is moved.
    if (timeOfDay >= morning && timeOfDay <= TimeSpan(NightHoursBegin, 0, 0))
    {
        _daytime.push_back(std::move(data));
        return true;
    }

    // At 23:30 this is 8:00 - 23:30 + 24:00 = 8:30 hours, which leads to 08:00 the next day. At
    // 02:15 it is 5:45 hours, to 08:00 the same day. The UTC fire date is moved by the same
    // amount.
    const TimeSpan delay = morning - timeOfDay + TimeSpan::FromDays(timeOfDay < morning ? 0 : 1);
    data.FireDate += delay;
    // The key is the date of the morning reached, not of the original time, so 23:30 on one day
    // and 02:15 on the next share one list.
    std::vector<NotificationData>& deferred = _mornings[(local + delay).Date()];
    deferred.push_back(std::move(data));
    return deferred.size() == 1;
}

std::vector<NotificationData> NotificationPlan::Complete() const
{
    std::vector<NotificationData> plan = _daytime;
    for (const auto& [date, deferred] : _mornings)
        plan.push_back(Merge(deferred));
    // The sort is stable, so a daytime entry stays ahead of a merged morning one with the same
    // time. WithdrawImminent relies on this order.
    std::ranges::stable_sort(plan, {}, &NotificationData::FireDate);
    for (int index = 0; NotificationData & data : plan)
        data.Index = ++index;
    return plan;
}

NotificationSystem::NotificationSystem() : _sequentalUniqueId(DateTime::UtcNow().Ticks())
{
    _connections += PlayerManager::PlayerLoaded().Connect(this, &NotificationSystem::Follow);
    _connections += PlayerManager::AfterPlayerSaved().Connect(this, &NotificationSystem::BuildNotificationQueue);
    // The session handler goes first, so the departing player cannot trigger a new plan after the
    // cancellation.
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect([this] {
        _sessionEnter.Disconnect();
        CancelAllNotifications();
    });
    // A player loaded before this object existed has already had its PlayerLoaded event, so it is
    // followed here directly.
    if (PlayerManager::IsInited())
        Follow(PlayerManager::Instance().GetPlayer());
}

// The handler is stored in the player's own event, so it holds the player weakly; a strong
// reference would make the player keep itself alive. If the player is gone, the rebuild gets null
// and only cancels.
void NotificationSystem::Follow(const Ref<Player>& player)
{
    if (player)
        _sessionEnter = player->SessionEnterAfterTimeUpdate.Connect(
            [this, followed = WeakRef<Player>(player)] { BuildNotificationQueue(followed.Lock()); });
}

void NotificationSystem::BuildNotificationQueue(const Ref<Player>& player)
{
    CancelAllNotifications();
    if (!player)
        return;
    try
    {
        for (const NotificationData& data : PlanFor(*player).Complete())
            ScheduleSystemNotification(data);
        // The watch starts only after the whole list is filled. A single failed send does not
        // prevent this, since ScheduleSystemNotification catches its own exceptions.
        _withdrawal = Timers::EveryFrame([this] { WithdrawImminent(); });
        Trace(fmt::format("BuildNotificationQueue, notificationCount: {}", _scheduled.size()));
    }
    catch (const std::exception& exception)
    {
        KestrovLogger::Exception(Tagged("BuildNotificationQueue"), exception);
    }
}

bool NotificationSystem::ScheduleSystemNotification(const NotificationData& data)
{
    const std::string summary =
        fmt::format("BuildSystemNotification, type: {} time: {} index: {}", data.NotificationType, LocalTimeOf(data), data.Index);
    try
    {
        const int id = GetNextSequentalUniqueId();
        Services::Instance().Notifications->Send({.Id = id,
                                                  .Delay = data.FireDate - DateTime::UtcNow(),
                                                  .Title = data.Caption,
                                                  .Message = data.Body,
                                                  .Ticker = DeviceInfo::Current().ProductName,
                                                  .SmallIcon = "message",
                                                  .SmallIconColor = {0, 0, 0.5f, 1},
                                                  .LargeIcon = "app_icon"});
        // Recorded only after Send has returned, so a notification that failed to go out is never
        // withdrawn later.
        _scheduled.push_back({id, data});
        Trace(summary + " body: " + data.Body);
        return true;
    }
    catch (const std::exception& exception)
    {
        KestrovLogger::Exception(Tagged(summary), exception);
        return false;
    }
}

/// Goes by the wall clock, as the service does, so that neither a pause nor a suspended game puts it out of step.
void NotificationSystem::WithdrawImminent()
{
    const DateTime horizon = DateTime::UtcNow().AddSeconds(NotificationPlan::MinimumRemainTime);
    // The list is in firing order, so the first entry beyond the horizon ends the search.
    while (!_scheduled.empty() && _scheduled.front().Data.FireDate <= horizon)
    {
        // This must be a copy, because the erase below destroys the entry. Erasing before asking
        // the service means that a missing notification is warned about once and not on every
        // frame.
        const auto [id, data] = _scheduled.front();
        _scheduled.erase(_scheduled.begin());
        const std::string details = fmt::format("body: {} date: {}", data.Body, LocalTimeOf(data));
        if (INotifications& service = *Services::Instance().Notifications; service.IsPending(id))
        {
            service.Cancel(id);
            Trace("CancelNotificationInScheduler, " + details);
        }
        else
            KestrovLogger::Warn(Tagged("CancelNotificationInScheduler failed, " + details));
    }
}

void NotificationSystem::CancelAllNotifications()
{
    // The watch and the list are dropped outside the try block, so they are gone even if the
    // service throws.
    _withdrawal.Disconnect();
    _scheduled.clear();
    try
    {
        Services::Instance().Notifications->CancelAll();
        Trace("CancelAllNotifications");
    }
    catch (const std::exception& exception)
    {
        KestrovLogger::Exception(Tagged("CancelAllNotifications"), exception);
    }
}

int NotificationSystem::GetNextSequentalUniqueId()
{
    // The remainder keeps ids between 0 and one below the largest int, since the counter itself
    // starts from clock ticks far beyond that range.
    return static_cast<int>(_sequentalUniqueId++ % std::numeric_limits<int>::max());
}

void NotificationSystem::Trace(std::string_view message) const
{
    if (ShowLogMessages)
        KestrovLogger::Log(Tagged(message));
}
}
