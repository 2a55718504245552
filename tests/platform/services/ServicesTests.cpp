/*
 * Checks the local versions of sign-in, video ads and notifications, which work without a remote
 * service. Time is moved by hand through Timers or a virtual clock, and callbacks arrive through
 * the main-thread queue, so each test pumps that queue or advances time before it looks at
 * results.
 */
#include "platform/base/Clock.h"
#include "platform/base/MainThread.h"
#include "platform/base/Timers.h"
#include "platform/io/Files.h"
#include "platform/serial/Json.h"
#include "platform/services/Notifications.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/SignIn.h"
#include "platform/services/VideoAds.h"
#include "support/ExpectedErrors.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
std::optional<bool> SignIn(const Ref<ISignIn>& service)
{
    std::optional<bool> answer;
    service->Authenticate([&](bool success) { answer = success; });
    // The callback writes to a local variable, so it has to run before this function returns. An
    // empty answer means that it never ran.
    MainThread::RunUntilIdle();
    return answer;
}

TEST(Services, SigningInTakesItsUserFromTheSettings)
{
    WriteFileAtomically(DataFolder::Path() / "services.json", R"({"UserId": "G:1"})");
    const auto service = MakeRef<LocalSignIn>();
    EXPECT_FALSE(service->IsAuthenticated());
    EXPECT_EQ(SignIn(service), true);
    EXPECT_EQ(service->UserId(), "G:1");
}

TEST(Services, FaultySettingsCountAsNoneAndAreNotQuoted)
{
    const Testing::ExpectedErrors errors;
    // The last string is never closed, so the whole file is invalid. The UserId before the fault
    // doesn't count either, and signing in fails.
    WriteFileAtomically(DataFolder::Path() / "services.json", R"({"UserId": "G:1", "CloudStore": {"SecretAccessKey": "hidden}})");
    EXPECT_EQ(SignIn(MakeRef<LocalSignIn>()), false);
    EXPECT_TRUE(errors.Contains("services.json"));
    EXPECT_FALSE(errors.Contains("hidden"));
}

TEST(Services, TheStandInVideoTakesTwoSecondsAndOnlyOneRunsAtATime)
{
    LocalVideoAds ads;
    ads.Initialize();
    EXPECT_FALSE(ads.IsReady(IVideoAds::InterstitialPlacement));

    std::vector<VideoResult> results;
    for (int i = 0; i < 2; ++i)
        ads.Show(IVideoAds::RewardedPlacement, [&](VideoResult result) { results.push_back(result); });
    MainThread::RunPending();
    Timers::Advance(1.9);
    // The second request fails at once because the first is still running, so its result arrives
    // first. The first finishes between 1.9 and 2.1 seconds.
    EXPECT_THAT(results, testing::ElementsAre(VideoResult::Failed));
    Timers::Advance(0.2);
    EXPECT_THAT(results, testing::ElementsAre(VideoResult::Failed, VideoResult::Finished));
    EXPECT_TRUE(ads.IsReady(IVideoAds::RewardedPlacement));
}

TEST(Services, ANotificationIsPendingUntilItsTimeAndIsWrittenDown)
{
    const auto clock = VirtualClock::Install();
    LocalNotifications notifications;
    notifications.Send({.Id = 1, .Delay = TimeSpan::FromSeconds(200), .Title = "Repaired"});
    EXPECT_TRUE(notifications.IsPending(1));
    clock->AdvanceSeconds(201);
    EXPECT_FALSE(notifications.IsPending(1));
    // Parse refuses text after the first value, so this also shows that the journal holds a single
    // entry.
    EXPECT_EQ(Json::Parse(ReadFile(DataFolder::Path() / "journals/notifications.jsonl"))["title"], Json("Repaired"));
}
}
}
