#pragma once

#include "platform/base/Color.h"
#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/base/Geometry.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class RenderTexture;
class Renderer;

AUTORYN_ENUM(CameraClear, Sky, Color, DepthOnly, Nothing);

/// What a camera does besides drawing the scene.
struct CameraCommands
{
    /// Clears the colour, and not the depth, before anything is drawn.
    std::optional<Color> ClearColor;
    /// Drawn after everything else, whatever their layer and whether or not they are active.
    std::vector<Handle<Renderer>> DrawLast;
};

/// Looks along its object's forward axis. Enabled cameras render every frame.
/// A viewport point runs from (0, 0) at the bottom left to (1, 1), a screen point in pixels; z is metres ahead of the camera.
class Camera final : public Component
{
public:
    AUTORYN_REFLECTED(Camera);

    Camera();
    ~Camera() override;

    /// The first enabled camera with IsMain, or none.
    static Handle<Camera> Main();

    /// Of the target, unless it has been set.
    float Aspect() const;
    void SetAspect(float aspect) { _aspect = aspect; }
    void ResetAspect() { _aspect = 0.0f; }
    Vector2 PixelSize() const;

    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;
    /// From the world to clip space.
    Matrix4 ViewProjection() const;
    Frustum GetFrustum() const;

    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    /// From the near plane.
    Ray ViewportPointToRay(const Vector2& viewport) const;
    Ray ScreenPointToRay(const Vector2& screen) const;

    /// Takes over the other camera's pose, lens, mask and background.
    void CopyFrom(const Camera& other);

    /// Renders inside the call, even when disabled.
    void Render();
    /// The same, but only the materials with that tag, through their shader's pass of that name.
    void RenderTagged(std::string_view tag);

    /// Listeners may still change the target.
    Event<> BeforeRender;
    Event<> AfterRender;

    bool IsMain = false;
    bool Orthographic = false;
    float FieldOfView = 60.0f;     // Vertical, degrees
    float OrthographicSize = 5.0f; // Half of the height, metres
    float NearClip = 0.3f;
    float FarClip = 1000.0f;
    float Order = 0.0f; // Lower renders first; those with a target come before those without
    LayerMask CullingMask = LayerMask::All();
    CameraClear Clear = CameraClear::Sky;
    Color Background = Colors::Black; // Also stands in for a missing sky
    bool UsesFog = true;
    /// Moves the picture across the screen by this share of its width and height, as a lens shifted off its axis does: what
    /// the camera looks at is drawn there instead of in the middle, seen from the same place.
    Vector2 LensShift{0.0f};
    Ref<RenderTexture> Target;      // None for the screen
    Ref<RenderTexture> DepthTarget; // Lends its depth to the target
    CameraCommands Commands;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    /// Half of the view's width and height at that distance.
    Vector2 HalfExtents(float distance) const;

    float _aspect = 0.0f;
};
}
