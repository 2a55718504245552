/*
 * Switches lamps and projected pools of light with the night, easing them in. A light puts its own
 * object to sleep on creation and is woken by a NightLightGroup; on waking it joins a shared list
 * and takes up the present state of the EnvironmentManager. Going inactive switches it off and
 * takes it out of the list.
 */
#include "world/vehicles/environment/ProjectorLight.h"

#include "platform/animation/Ease.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Random.h"
#include "platform/render/Projector.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/environment/EnvironmentManager.h"

namespace Autoryn::World
{
namespace
{
constexpr float SwingStartPitch = 45.0f;
constexpr float SwingSeconds = 1.5f;

Global<std::vector<Handle<ProjectorLight>>> registered;
}

AUTORYN_REGISTER(ProjectorLight, Component);
AUTORYN_REGISTER(NightLightGroup, Component);

const std::vector<Handle<ProjectorLight>>& ProjectorLight::ProjectorLights()
{
    return *registered;
}

// The resting intensity and angles are read before any fade or swing changes them. Both parts are
// left switched off, since Enable starts its animations only on a change from off to on.
void ProjectorLight::OnCreated()
{
    _light = GetComponent<Light>();
    _projector = GetComponent<Projector>();
    if (_light)
        _lightIntensity = _light->Intensity;
    if (_projector)
        _projectorAngles = GetTransform().LocalEulerAngles();
    GetObject().SetActive(false);
    Enable(false);
}

void ProjectorLight::Init()
{
    // Both OnEnabled and OnStart lead here, so a light already listed must not be added again.
    if (std::ranges::count(*registered, HandleOf(this)) > 0)
        return;
    registered->push_back(this);
    // Every other light already has the present state.
    if (const Handle<EnvironmentManager> environment = EnvironmentManager::Instance())
        Enable(environment->Night());
}

void ProjectorLight::Uninit()
{
    Enable(false);
    // Empty handles are swept out along with this light.
    if (auto* lights = registered.IfCreated())
        std::erase_if(*lights, [this](const Handle<ProjectorLight>& light) { return !light || light == this; });
}

void ProjectorLight::Enable(bool enable)
{
    if (_light)
    {
        if (enable && !_light->IsEnabled())
        {
            // Switching off leaves the routine running, so an old fade may still be writing the
            // intensity when the lamp comes on again.
            _fade.Stop();
            _fade = StartRoutine(FadeIn(Random::Shared().Range(3.0f, 6.0f)));
        }
        _light->SetEnabled(enable);
    }
    if (_projector)
    {
        if (enable && !_projector->IsEnabled())
        {
            _swing.Stop();
            _swing = StartRoutine(SwingDown());
        }
        _projector->SetEnabled(enable);
    }
}

Routine ProjectorLight::FadeIn(float seconds)
{
    for (float time = 0.0f; time < seconds; time += FrameTime::Delta())
    {
        // The easing is fast at first: halfway through, the lamp has three quarters of its
        // intensity.
        _light->Intensity = _lightIntensity * Eased(Ease::OutQuad, time / seconds);
        co_await Wait::NextFrame();
    }
    _light->Intensity = _lightIntensity;
}

Routine ProjectorLight::SwingDown()
{
    const Quaternion raised = FromEuler(SwingStartPitch, _projectorAngles.y, _projectorAngles.z);
    const Quaternion resting = FromEuler(_projectorAngles);
    for (float time = 0.0f; time < SwingSeconds; time += FrameTime::Delta())
    {
        GetTransform().SetLocalRotation(Slerp(raised, resting, Eased(Ease::OutQuad, time / SwingSeconds)));
        co_await Wait::NextFrame();
    }
    // The loop ends short of the full turn, so the exact resting pose is set here.
    GetTransform().SetLocalRotation(resting);
}

void NightLightGroup::OnStart()
{
    // The lights are inactive by now, so a search without IncludeInactive would miss them.
    for (const Handle<ProjectorLight>& light : GetComponentsInChildren<ProjectorLight>(Search::IncludeInactive))
        light->GetObject().SetActive(true);
}
}
