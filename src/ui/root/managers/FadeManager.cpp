/*
 * Drives one veil image over the screen, darkening it to cover a change and lifting it again
 * afterwards. Both directions go through `Start`, which drops whatever fade was running, resets
 * the veil and launches a routine that animates the alpha frame by frame and posts its event at
 * the end. The lifting routine also reads the configuration's status, set from outside while it
 * runs, and holds the veil partly lifted until the update is over.
 */
#include "ui/root/managers/FadeManager.h"

#include "control/events/GameFlowEvents.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/settings/texts/Localization.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/input/Screen.h"
#include "platform/scene/FrameTime.h"
#include "ui/kit/base/UiTools.h"
#include "ui/root/core/UiRoot.h"
#include "world/engine/services/DeveloperOptions.h"

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
constexpr double SecondsPerDot = 0.5;
}

AUTORYN_DESCRIBE(FadeManager, Component)
{
    using Self = FadeManager;
    type.Field("FadeBackground", &Self::_fadeBackground)
        .Field("Progress", &Self::_progress)
        .Field("ProgressPercentLabel", &Self::_progressPercentLabel)
        .Field("ProgressLabel", &Self::_progressLabel)
        .Field("ResultLabel", &Self::_resultLabel)
        .Field("DocumentIdLabel", &Self::_documentIdLabel);
}

void FadeManager::OnCreated()
{
    _fadeBackground->SetAlpha(0.0f);
    UiTools::SetActive(_fadeBackground, false);
}

bool FadeManager::InFade() const
{
    // The veil's active flag is the only record of a fade: `Start` sets it, and only the end of
    // `Reveal` clears it, so a finished fade-in still counts.
    return _fadeBackground->GetObject().IsActiveSelf();
}

void FadeManager::SetConfigLoaded(ConfigStatus status)
{
    _configLoaded = status;
    if (status != ConfigStatus::Updating)
        Screen::SetKeepAwake(false);
}

void FadeManager::FadeIn(float duration, float alpha)
{
    Start(Cover(duration, alpha), 0.0f);
}

void FadeManager::FadeOut(float duration, float alpha)
{
    Start(Reveal(duration, alpha), alpha);
}

void FadeManager::Start(Routine fade, float alpha)
{
    // A cancelled routine never reaches its last lines, so it posts no event, and the progress
    // panel that it may have left open is closed here.
    StopAllRoutines();
    _progress->SetActive(false);
    UiTools::SetActive(_fadeBackground, true);
    _fadeBackground->SetAlpha(alpha);
    _fadeBackground->SetRaycastTarget(true);
    StartRoutine(std::move(fade));
}

Routine FadeManager::Cover(float duration, float alpha)
{
    co_await CrossFade(alpha, duration);
    GameEventSystem::Post<Control::FadeInControlEvent>();
}

Routine FadeManager::Reveal(float duration, float alpha)
{
    // The two parts add up to the whole duration: for alpha 1 and 1 second, the veil goes to 0.8
    // in 0.2 seconds, then to 0 in 0.8. An update holds it at 0.8 in between.
    co_await CrossFade(alpha / 1.25f, duration / 5.0f);
    if (_configLoaded == ConfigStatus::Updating)
        co_await ShowUpdate(duration);
    // As it lifts, what it uncovers is in sight and answers a press: a tap on the map's first button in that second was lost.
    _fadeBackground->SetRaycastTarget(false);
    co_await CrossFade(0.0f, duration / 1.25f);
    // Goes before the event, so that `InFade` is already false when that is posted.
    UiTools::SetActive(_fadeBackground, false);
    GameEventSystem::Post<Control::FadeOutControlEvent>();
}

Routine FadeManager::ShowUpdate(float resultSeconds)
{
    const bool isDeveloper = World::DeveloperOptions::IsEnabled();
    _progress->SetActive(true);
    UiTools::SetActive(_progressLabel, true);
    UiTools::SetActive(_resultLabel, false);
    UiTools::SetActive(_documentIdLabel, isDeveloper);
    if (isDeveloper)
        _documentIdLabel->SetText(ConfigManager::GetConfigLink());
    const Connection percent = UiRoot::Instance().DownloadingProgress.Subscribe(
        [this](int value) { _progressPercentLabel->SetText(std::to_string(value) + "%"); });

    const std::string updating = Localization::Instance().GetLangText(UpdatingKey);
    for (const double start = FrameTime::UnscaledNow(); _configLoaded == ConfigStatus::Updating;)
    {
        // Cycles through one, two and three dots: at 1.0 second 2 % 3 + 1 gives three, at 1.5
        // seconds 3 % 3 + 1 gives one again.
        const int dots = ToInt((FrameTime::UnscaledNow() - start) / SecondsPerDot) % 3 + 1;
        _progressLabel->SetText(updating + std::string(static_cast<std::size_t>(dots), '.'));
        co_await Wait::NextFrame();
    }

    // A failure is shown to developers alone; for other players the veil lifts without a word.
    if (_configLoaded == ConfigStatus::Success || isDeveloper)
    {
        UiTools::SetActive(_progressLabel, false);
        UiTools::SetActive(_resultLabel, true);
        _resultLabel->SetText(
            Localization::Instance().GetLangText(_configLoaded == ConfigStatus::Success ? SuccessKey : FailKey));
        co_await Wait::RealSeconds(resultSeconds);
    }
    _progress->SetActive(false);
}

Routine FadeManager::CrossFade(float alpha, float seconds)
{
    const float from = _fadeBackground->GetColor().A;
    float passed = 0.0f;
    // At least one frame, so that the end is never announced inside the call that starts the fade.
    do
    {
        co_await Wait::NextFrame();
        passed += FrameTime::UnscaledDelta();
        // The last step sets the target itself, so a long frame cannot overshoot, and zero seconds
        // never reach the division.
        _fadeBackground->SetAlpha(passed < seconds ? Lerp(from, alpha, passed / seconds) : alpha);
    } while (passed < seconds);
}
}
