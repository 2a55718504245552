#pragma once

#include "economy/core/GameInfo.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Camera;
}

namespace Autoryn::World
{
/// A lamp's halo. It faces the camera and shrinks away when it is seen from too far to the side.
class LightBillboard final : public Component
{
public:
    AUTORYN_REFLECTED(LightBillboard);

    /// It shrinks over the last part in eleven of the way to a limit.
    static constexpr float Fading = 10.0f;
    /// How far a camera may move between the end of a frame's logic and its drawing, in metres, as it catches up.
    static constexpr float CameraStepInAFrame = 10.0f;

    void Face(const Vector3& viewer);

    float MaxYRotation = 90.0f; // Degrees from its resting direction
    float MinYRotation = -90.0f;

protected:
    void OnCreated() override;
    void OnAfterFrame() override;

private:
    void ApplyShader(Economy::GameStatus status);
    bool MayBeSeenBy(const Camera& camera) const;

    float _defaultYaw = 0.0f;
    Connection _statusChanged;
};
}
