#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"

namespace Autoryn
{
AUTORYN_ENUM(VideoResult, Failed, Skipped, Finished);

class IVideoAds : public virtual Object
{
public:
    static constexpr char RewardedPlacement[] = "rewardedVideo";
    static constexpr char InterstitialPlacement[] = "video";

    virtual std::string ProviderName() const = 0;
    virtual bool IsSupported() const = 0;
    virtual bool IsInitialized() const = 0;
    virtual void Initialize() = 0;

    virtual bool IsReady(std::string_view placement) const = 0;
    /// Answers once, never inside the call.
    virtual void Show(std::string_view placement, std::function<void(VideoResult)> completed) = 0;
};

/// Stands in for a rewarded video with a short wait, during which the interface says that no advert is shown.
/// It has no interstitials.
class LocalVideoAds final : public IVideoAds
{
public:
    static constexpr double ShowSeconds = 2.0; // Time to read the notice's two lines, and no more: nothing plays meanwhile

    std::string ProviderName() const override { return "Local"; }
    bool IsSupported() const override { return true; }
    bool IsInitialized() const override { return _isInitialized; }
    void Initialize() override { _isInitialized = true; }

    bool IsReady(std::string_view placement) const override;
    void Show(std::string_view placement, std::function<void(VideoResult)> completed) override;

    bool IsShowing() const { return _isShowing; }
    double RemainingSeconds() const;

    /// The interface puts its notice up and takes it down on this.
    GuardedEvent<bool> IsShowingChanged;

private:
    bool _isInitialized = false;
    bool _isShowing = false;
    double _endTime = 0.0;
    Connection _timer;
};
}
