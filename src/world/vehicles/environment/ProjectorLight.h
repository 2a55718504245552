#pragma once

#include "platform/scene/Transform.h"

namespace Autoryn
{
class Light;
class Projector;
}

namespace Autoryn::World
{
/// A night light: a lamp, a pool of light on the ground, or both. It deactivates its object when it is created, and
/// follows the time of day once something activates it again.
class ProjectorLight : public Component
{
public:
    /// Every light whose object is active.
    static const std::vector<Handle<ProjectorLight>>& ProjectorLights();

    /// Switching on fades the lamp up and swings the pool into place; switching off is immediate.
    void Enable(bool enable);

protected:
    void OnCreated() override;
    void OnEnabled() override { Init(); }
    void OnStart() override { Init(); }
    void OnDisabled() override { Uninit(); }

private:
    void Init();
    void Uninit();
    Routine FadeIn(float seconds);
    Routine SwingDown();

    Handle<Light> _light;
    Handle<Projector> _projector;
    Vector3 _projectorAngles;
    float _lightIntensity = 0.0f;
    RoutineHandle _fade;
    RoutineHandle _swing;
};

/// Wakes the night lights below it, which go dormant when they are created.
class NightLightGroup : public Component
{
protected:
    void OnStart() override;
};
}
