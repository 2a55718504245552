#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
/// How the configuration's update at start-up stands.
AUTORYN_ENUM(ConfigStatus, None, Updating, Success, Fail);

/// The veil that covers the changes between logo, menu, loading and play. It stays down while the configuration is being
/// updated, and shows how that goes.
class FadeManager final : public Component
{
public:
    AUTORYN_REFLECTED(FadeManager);

    static constexpr char UpdatingKey[] = "windows.fade.config_updating_label";
    static constexpr char SuccessKey[] = "windows.fade.config_success_label";
    static constexpr char FailKey[] = "windows.fade.config_fail_label";

    /// From the start of a fade-in to the end of the next fade-out.
    bool InFade() const;
    ConfigStatus ConfigLoaded() const { return _configLoaded; }
    /// Anything but Updating lets the screen sleep again.
    void SetConfigLoaded(ConfigStatus status);

    /// Each cancels a running fade, and posts its control event when it has ended. Durations are real seconds.
    void FadeIn(float duration, float alpha);
    void FadeOut(float duration, float alpha);

private:
    void OnCreated() override;

    void Start(Routine fade, float alpha);
    Routine Cover(float duration, float alpha);
    Routine Reveal(float duration, float alpha);
    Routine ShowUpdate(float resultSeconds);
    Routine CrossFade(float alpha, float seconds);

    Handle<Image> _fadeBackground;
    Handle<SceneObject> _progress;
    Handle<Label> _progressPercentLabel;
    Handle<Label> _progressLabel;
    Handle<Label> _resultLabel;
    Handle<Label> _documentIdLabel;
    ConfigStatus _configLoaded = ConfigStatus::None;
};
}
