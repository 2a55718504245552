#pragma once

#include "platform/physics/Collision.h"

namespace Autoryn
{
class Renderer;
}

namespace Autoryn::World
{
/// A parked car whose alarm goes off when it is hit.
class StaticVehicle final : public Component, public ICollisionListener
{
public:
    AUTORYN_REFLECTED(StaticVehicle);

    static constexpr float AlarmTime = 3.0f;
    static constexpr float BlinkFrequency = 0.5f;
    static constexpr float AlarmVolume = 0.15f;
    static constexpr float SleepAfterStart = 1.0f;

    Routine Alarm();
    void OnCollisionEnter(const Collision& collision) override;

protected:
    void OnEnabled() override { SetLights(0.0f); }
    void OnStart() override;

private:
    void SetLights(float opacity) const;

    std::vector<Handle<Renderer>> _lights;
    RoutineHandle _alarm; // The alarm, or the quiet time after the start
};
}
