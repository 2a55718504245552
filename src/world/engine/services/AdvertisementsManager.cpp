/*
 * Runs one video show at a time and reports its outcome through a stream. Control passes from
 * ShowVideoAds to BeginShow and AskService, and ends in EndShow, which is reached by the service's
 * answer or by the input watch. The InProgress value in _lastShowResult is what bars a second
 * show, and _showNumber rises at each end. Timers of the running show sit in _showTimers, so
 * clearing them cancels a request or watch that is still pending.
 */
#include "world/engine/services/AdvertisementsManager.h"

#include "core/KestrovLogger.h"
#include "economy/settings/analytics/Analytics.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/input/Input.h"
#include "platform/scene/FrameTime.h"
#include "platform/services/Services.h"
#include "world/engine/GameEngine.h"
#include "world/engine/SoundManager.h"

namespace Autoryn::World
{
using Core::KestrovLogger;
using Economy::AnalyticEvent;

namespace
{
constexpr int PollFrames = 60;
constexpr double InterstitialDelay = 3.0; // Seconds
constexpr double ShowTimeout = 5.0;

Global<Ref<AdvertisementsManager>> instance;

IVideoAds& Service()
{
    return *Services::Instance().VideoAds;
}

void MuteMusic(bool mute)
{
    // A show must be able to begin and end without an engine, a sound manager or a music source,
    // so a missing one just means nothing is muted.
    const Handle<GameEngine> engine = GameEngine::Instance();
    if (engine && engine->GetSoundManager() && engine->GetSoundManager()->MusicSource)
        engine->GetSoundManager()->MusicSource->Mute = mute;
}

// Everything but Finished and Skipped becomes Failed. The result is never InProgress, so IsShowing
// turns false once EndShow has stored it.
AdsShowResult ToShowResult(VideoResult result)
{
    return result == VideoResult::Finished  ? AdsShowResult::Finished
           : result == VideoResult::Skipped ? AdsShowResult::Skipped
                                            : AdsShowResult::Failed;
}

ObservableValue<AdsShowResult> Refusal()
{
    ObservableValue result(AdsShowResult::Failed);
    result.Complete();
    return result;
}
}

AdvertisementsManager& AdvertisementsManager::Instance()
{
    if (!*instance)
        *instance = MakeRef<AdvertisementsManager>();
    return **instance;
}

void AdvertisementsManager::Start()
{
    _polling = Timers::EveryFrame([this] { Poll(); });
    Guarded([] {
        if (!Service().IsSupported())
            return KestrovLogger::Warn("Video advertisements are not supported here");
        KestrovLogger::Log("Video advertisements are supported");
        Service().Initialize();
    });
}

void AdvertisementsManager::Poll()
{
    if (FrameTime::Frame() % PollFrames != 0)
        return;
    bool isReady = false;
    // A service that throws leaves isReady false. A running show counts as not ready too, without
    // the service being asked.
    Guarded([&] { isReady = !IsShowing() && Service().IsReady(ZoneId); });
    SetIsReady(isReady);
}

void AdvertisementsManager::SetIsReady(bool isReady)
{
    // The new value is stored before the event is raised, so handlers that call IsReady see it,
    // and an unchanged value raises nothing.
    if (std::exchange(_isReady, isReady) != isReady)
        IsReadyChanged.Raise(isReady);
}

Stream<AdsShowResult> AdvertisementsManager::ShowVideoAds(bool isInterstitial)
{
    if (IsShowing())
        return Refusal().AsStream();

    // A service may have the one kind of video and not the other. Readiness is that of the rewarded one.
    const std::string placement(isInterstitial ? ZoneSkippableId : ZoneId);
    // Stays false if the service throws, which leads to the refusal below.
    bool hasVideo = false;
    Guarded([&] {
        _providerName = Service().ProviderName();
        hasVideo = Service().IsReady(placement);
    });
    SetIsReady(false);
    if (hasVideo)
        BeginShow(placement, isInterstitial);
    else
        _lastShowResult = Refusal();
    return _lastShowResult.AsStream();
}

void AdvertisementsManager::BeginShow(const std::string& placement, bool isInterstitial)
{
    Economy::Analytics::SendToAllPlatformEvent(
        AnalyticEvent("ShowAdsStarted", {{"Mission", placement}, {"ProductId", ToLower(_providerName)}}));
    LastShowTime.SetValue(DateTime::UtcNow());
    // Needs to precede AskService: a service that answers inside the call ends the show at once,
    // and EndShow writes into this holder.
    _lastShowResult = ObservableValue(AdsShowResult::InProgress);
    MuteMusic(true);

    // Counted from the start of the show, not from the request: an interstitial is asked for at 3
    // seconds, so the watch begins 2 seconds later.
    _showTimers += Timers::After(ShowTimeout, [this, placement] { WatchForInput(placement); });
    if (isInterstitial)
        _showTimers += Timers::After(InterstitialDelay, [this, placement] { AskService(placement); });
    else
        AskService(placement);
}

void AdvertisementsManager::AskService(const std::string& placement)
{
    // If show 0 is given up, EndShow raises the number to 1, and a late answer that carries 0 is
    // dropped. A second answer to the same show is dropped likewise.
    const auto onResult = [self = WeakOf(this), number = _showNumber, placement](VideoResult result) {
        if (self && self->_showNumber == number)
            self->EndShow(result, placement);
    };
    if (!Guarded([&] { Service().Show(placement, onResult); }))
        onResult(VideoResult::Failed);
}

void AdvertisementsManager::WatchForInput(const std::string& placement)
{
    _showTimers += Timers::EveryFrame([this, placement, wasTouched = false]() mutable {
        const bool isTouched = Input::IsAnyKeyHeld() || Input::TouchCount() > 0;
        // Acts on the release of a touch: held states of no, yes, yes, no end the show in the
        // fourth frame.
        if (!std::exchange(wasTouched, isTouched) || isTouched)
            return;
        KestrovLogger::Warn(_providerName + " AD timeout");
        EndShow(VideoResult::Failed, placement);
    });
}

// The placement is taken by value, because clearing _showTimers drops the closures that may own
// the caller's string.
void AdvertisementsManager::EndShow(VideoResult result, std::string placement)
{
    ++_showNumber;
    _showTimers.Clear();
    MuteMusic(false);

    // A subscriber may start the next show, which replaces the member.
    const ObservableValue<AdsShowResult> outcome = _lastShowResult;
    // Guarded, so that a throwing subscriber cannot keep the event from being sent or the stream
    // from completing.
    Guarded([&] { outcome.SetValue(ToShowResult(result)); });
    Economy::Analytics::SendToAllPlatformEvent(
        AnalyticEvent("ShowAdsFinished", {{"Id", result}, {"Mission", placement}, {"ProductId", ToLower(_providerName)}}));
    outcome.Complete();
}

void AdvertisementsManager::ShowRewardedVideo(std::function<void()> onWatched)
{
    // InProgress passes through here first and is ignored, as is Failed. A refused show brings no
    // value, so it does not call back either.
    const auto onResult = [onWatched = std::move(onWatched)](AdsShowResult result) {
        if (result == AdsShowResult::Finished || result == AdsShowResult::Skipped)
            onWatched();
    };
    ShowVideoAds(false).Subscribe(onResult).Detach();
}

void AdvertisementsManager::PrintDebugInfo() const
{
    const IVideoAds& service = Service();
    KestrovLogger::WarnFormat("Advertisement information: Initialized: {0}; Supported: {1}; Ready({3}): {2}; Ready({5}): {4}",
                              service.IsInitialized(), service.IsSupported(), service.IsReady(ZoneId), ZoneId,
                              service.IsReady(ZoneSkippableId), ZoneSkippableId);
}
}
