#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Stream.h"
#include "platform/services/VideoAds.h"

namespace Autoryn::World
{
AUTORYN_ENUM(AdsShowResult, InProgress, Finished, Skipped, Failed);

/// Shows videos through the advertising service, with the music muted. No error of the service reaches a caller.
class AdvertisementsManager final : public virtual Object
{
public:
    static constexpr std::string_view ZoneId = IVideoAds::RewardedPlacement;
    static constexpr std::string_view ZoneSkippableId = IVideoAds::InterstitialPlacement;

    static AdvertisementsManager& Instance();

    /// Starts the service, and from then on asks it every 60 frames whether it is ready.
    void Start();

    bool IsReady() const { return _isReady; }
    bool IsShowing() const { return _lastShowResult.Value() == AdsShowResult::InProgress; }
    const ObservableValue<AdsShowResult>& LastShowResult() const { return _lastShowResult; }

    /// Gives InProgress, later the outcome, and completes. When nothing can be shown it has completed already, with no value.
    /// An interstitial starts after three seconds, a rewarded video at once.
    Stream<AdsShowResult> ShowVideoAds(bool isInterstitial);
    /// Shows a rewarded video, and calls back if it was finished or skipped. The callback is kept until the show ends.
    void ShowRewardedVideo(std::function<void()> onWatched);
    void PrintDebugInfo() const;

    GuardedEvent<bool> IsReadyChanged;
    const ObservableValue<DateTime> LastShowTime{DateTime::UtcNow()};

private:
    void Poll();
    void SetIsReady(bool isReady);
    void BeginShow(const std::string& placement, bool isInterstitial);
    void AskService(const std::string& placement);
    /// Gives up on a service that never answers, once the player has touched the game again.
    void WatchForInput(const std::string& placement);
    void EndShow(VideoResult result, std::string placement);

    ObservableValue<AdsShowResult> _lastShowResult{AdsShowResult::Failed};
    bool _isReady = false;
    int _showNumber = 0; // Tells the late answer to an earlier show from the awaited one
    std::string _providerName;
    Connection _polling;
    Connections _showTimers;
};
}
