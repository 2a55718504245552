/*
 * Publishes the fields of a time-of-day light preset to the reflection system, under keys spelled
 * like the members.
 */
#include "world/vehicles/environment/SunParameters.h"

#include "platform/base/Describe.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(SunParameters)
{
    // Reflection knows a member by its entry here, so a new one needs its own line. IsSunlit needs
    // none, as it is worked out from ShadowStrength.
    type.Field("Name", &SunParameters::Name)
        .Field("Rotation", &SunParameters::Rotation)
        .Field("Intensity", &SunParameters::Intensity)
        .Field("ShadowStrength", &SunParameters::ShadowStrength)
        .Field("SunColor", &SunParameters::SunColor)
        .Field("AmbientLight", &SunParameters::AmbientLight)
        .Field("FogColor", &SunParameters::FogColor)
        .Field("FogDensity", &SunParameters::FogDensity)
        .Field("FogEnabled", &SunParameters::FogEnabled)
        .Field("NightLightForce", &SunParameters::NightLightForce)
        .Field("Night", &SunParameters::Night)
        .Field("ReflectionIntensity", &SunParameters::ReflectionIntensity)
        .Field("EmissionIntensity", &SunParameters::EmissionIntensity)
        .Field("SwitchTime", &SunParameters::SwitchTime);
}
}
