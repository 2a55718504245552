#pragma once

#include "platform/base/Color.h"
#include "platform/base/Reflection.h"
#include "platform/base/Vector.h"

namespace Autoryn::World
{
/// The light of one time of day.
struct SunParameters
{
    AUTORYN_REFLECTED(SunParameters);

    bool IsSunlit() const { return ShadowStrength > 0.0f; }

    std::string Name;
    Vector3 Rotation; // Of the sun, Euler degrees
    float Intensity = 0.0f;
    float ShadowStrength = 1.0f;
    Color SunColor;
    Color AmbientLight;
    Color FogColor = Colors::White;
    float FogDensity = 0.05f;
    bool FogEnabled = false;
    float NightLightForce = 0.0f; // How much of the picture's light comes from the night effect
    bool Night = false;           // Lamps and head lights are on
    float ReflectionIntensity = 1.0f;
    float EmissionIntensity = 0.0f;
    float SwitchTime = 600.0f; // Seconds of the cycle until the next preset
};
}
