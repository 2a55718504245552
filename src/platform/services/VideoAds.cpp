/*
 * Simulates a rewarded video with a timer: one show runs at a time and is reported finished after
 * `ShowSeconds`.
 */
#include "platform/services/VideoAds.h"

#include "platform/base/MainThread.h"
#include "platform/base/Timers.h"

namespace Autoryn
{
bool LocalVideoAds::IsReady(std::string_view placement) const
{
    return _isInitialized && !_isShowing && placement == RewardedPlacement;
}

void LocalVideoAds::Show(std::string_view placement, std::function<void(VideoResult)> completed)
{
    if (!IsReady(placement))
        return MainThread::Post([completed] { completed(VideoResult::Failed); });

    _isShowing = true;
    _endTime = Timers::Now() + ShowSeconds;
    _timer = Timers::After(ShowSeconds, [this, completed] {
        // Cleared before the notice and the answer, so both already find `IsReady` true again for
        // the rewarded placement.
        _isShowing = false;
        IsShowingChanged.Raise(false);
        completed(VideoResult::Finished);
    });
    IsShowingChanged.Raise(true);
}

double LocalVideoAds::RemainingSeconds() const
{
    // Clamped because the timer may fire slightly after `_endTime`.
    return _isShowing ? std::max(_endTime - Timers::Now(), 0.0) : 0.0;
}
}
