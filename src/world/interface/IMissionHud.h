#pragma once

#include "platform/base/Ref.h"
#include <vector>

namespace Autoryn::Ui
{
class ITooltipTutorialTarget;
}

namespace Autoryn::World
{
/// What a mission's script may ask of the driving screen.
class IMissionHud : public virtual Object
{
public:
    using TutorialTarget = Handle<Ui::ITooltipTutorialTarget>;
    using TutorialTargets = std::vector<TutorialTarget>;

    /// None while the player has no HUD.
    static Handle<IMissionHud> Current();
    static void SetCurrent(const Handle<IMissionHud>& hud);

    virtual void SetRestartButtonActive(bool active) = 0;
    virtual void SetHandbrakeEnabled(bool enabled) = 0;
    /// Whether the instructor speaks over the driving screen, on his pages or in a remark, and so stands where the town
    /// would otherwise be seen.
    virtual bool IsInstructorSpeaking() const = 0;

    // What a tutorial can point at.
    virtual TutorialTargets GetWheelControlTooltipTutorialTargets() const = 0;
    virtual TutorialTargets GetThrottleControlTooltipTutorialTargets() const = 0;
    virtual TutorialTargets GetHandbrakeControlTooltipTutorialTargets() const = 0;
    virtual TutorialTarget GetMiniMapTooltipTutorialTarget() const = 0;
    virtual TutorialTarget GetSettingsButtonTooltipTutorialTarget() const = 0;
    virtual TutorialTarget GetRestartButtonTooltipTutorialTarget() const = 0;
    virtual TutorialTarget GetCameraModeButtonTooltipTutorialTarget() const = 0;
};
}
