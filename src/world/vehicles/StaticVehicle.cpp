/*
 * A hard enough hit starts a routine that plays a sound and blinks the lights. The quiet time
 * after the start runs in the same handle, so a hit during it sets off nothing.
 */
#include "world/vehicles/StaticVehicle.h"

#include "platform/base/Describe.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/SoundManager.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
// Compared after the material's multiplier: damage of 0.02 at a multiplier of 0.4 is 0.008 and
// stays silent.
constexpr float AlarmingDamage = 0.01f;

Routine KeepQuiet()
{
    co_await Wait::Seconds(StaticVehicle::SleepAfterStart);
}
}

AUTORYN_DESCRIBE(StaticVehicle, Component)
{
    type.Field("Lights", &StaticVehicle::_lights);
}

Routine StaticVehicle::Alarm()
{
    if (const Handle<SoundManager> sounds = SoundManager::Instance())
        sounds->PlayRandomAlarmSound(AlarmVolume);
    for (float left = AlarmTime; left > 0.0f;)
    {
        // Stopping at exactly 0 makes the last pass set the opacity to 0, which leaves the lights
        // off.
        left = std::max(left - FrameTime::Delta(), 0.0f);
        // Dark at 3 s left, full at 2.5, dark again at 2: three blinks in all.
        SetLights(PingPong(left / BlinkFrequency, 1.0f));
        co_await Wait::NextFrame();
    }
}

void StaticVehicle::OnCollisionEnter(const Collision& collision)
{
    if (!_alarm.IsRunning() && Economy::GameInfo::IsPlaying() &&
        Vehicle::GetDamage(collision) * Vehicle::GetDamageMultiplier(collision) >= AlarmingDamage)
        _alarm = StartRoutine(Alarm());
}

void StaticVehicle::OnStart()
{
    if (!_alarm.IsRunning())
        _alarm = StartRoutine(KeepQuiet());
}

void StaticVehicle::SetLights(float opacity) const
{
    // A light that cannot be seen is not drawn.
    for (const Handle<Renderer>& light : _lights)
    {
        light->SetColor(Colors::White.WithAlpha(opacity));
        light->SetEnabled(opacity > 0.0f);
    }
}
}
