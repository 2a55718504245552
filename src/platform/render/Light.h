#pragma once

#include "platform/base/Color.h"
#include "platform/base/Enum.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Material;

AUTORYN_ENUM(LightKind, Directional, Point);

/// A sun, which shines along its object's forward axis, or a lamp.
class Light final : public Component
{
public:
    AUTORYN_REFLECTED(Light);

    ~Light() override;

    LightKind Kind = LightKind::Point;
    Color Tint = Colors::White;
    float Intensity = 1.0f;
    float Range = 10.0f;         // Of a lamp, metres
    bool CastsShadows = false;   // Of a sun
    float ShadowStrength = 1.0f; // The share of the sun's light that a shadow takes, baked or cast

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// The light and air of the whole scene.
struct Lighting
{
    static Lighting& Instance();

    Handle<Light> Sun; // Without one, the first enabled directional light
    Color Ambient{0.5f, 0.5f, 0.5f};
    Ref<Material> Sky;
    bool FogEnabled = false; // Fog also closes just before a camera's far plane, to hide it
    Color FogColor = Colors::Gray;
    float FogDensity = 0.01f; // Per metre
};
}
