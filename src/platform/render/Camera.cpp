/*
 * Keeps enabled cameras in the render scene's list and converts between the world, the viewport
 * and the screen. The projection and the point conversions all take the view's size from
 * `HalfExtents`, and each applies `LensShift` itself, so a change to the lens must be made in all
 * of them alike. Rendering is handed to the scene.
 */
#include "platform/render/Camera.h"

#include "platform/base/Describe.h"
#include "platform/input/Screen.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/detail/RenderScene.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Autoryn
{
AUTORYN_DESCRIBE(Camera, Component)
{
    type.Field("IsMain", &Camera::IsMain)
        .Field("Orthographic", &Camera::Orthographic)
        .Field("FieldOfView", &Camera::FieldOfView)
        .Field("OrthographicSize", &Camera::OrthographicSize)
        .Field("NearClip", &Camera::NearClip)
        .Field("FarClip", &Camera::FarClip)
        .Field("Order", &Camera::Order)
        .Field("CullingMask", &Camera::CullingMask)
        .Field("Clear", &Camera::Clear)
        .Field("Background", &Camera::Background)
        .Field("UsesFog", &Camera::UsesFog);
}

Camera::Camera() = default;

Camera::~Camera()
{
    // Takes a camera destroyed while enabled off the list, which holds raw pointers. Removing one
    // that is no longer there does nothing.
    Camera::OnDisabled();
}

void Camera::OnEnabled()
{
    RenderScene::Instance().Cameras.push_back(this);
}

void Camera::OnDisabled()
{
    if (RenderScene* scene = RenderScene::IfCreated())
        std::erase(scene->Cameras, this);
}

Handle<Camera> Camera::Main()
{
    for (Camera* camera : RenderScene::Instance().Cameras)
        if (camera->IsMain)
            return camera;
    return {};
}

Vector2 Camera::PixelSize() const
{
    return Target ? Vector2(Target->Width(), Target->Height()) : Screen::Size();
}

float Camera::Aspect() const
{
    // Zero stands for not set.
    return _aspect > 0.0f ? _aspect : PixelSize().x / PixelSize().y;
}

Vector2 Camera::HalfExtents(float distance) const
{
    // At 60 degrees and a distance of 10 the half height is 10 * tan(30°) = 5.77. An orthographic
    // view is the same size at any distance.
    const float height = Orthographic ? OrthographicSize : distance * std::tan(FieldOfView * 0.5f * DegreesToRadians);
    return {height * Aspect(), height};
}

Matrix4 Camera::ViewMatrix() const
{
    // Inverts the pose by undoing the rotation and turning the negated position with it. The
    // object's scale plays no part.
    const Quaternion turnBack = Inverse(GetTransform().Rotation());
    return Compose(turnBack * -GetTransform().Position(), turnBack);
}

Matrix4 Camera::ProjectionMatrix() const
{
    // The perspective matrix expects its window as measured on the near plane.
    const Vector2 half = HalfExtents(NearClip);
    // Both move the picture by twice the shift in clip space; the perspective one takes an off-centre window's middle with
    // the opposite sign.
    const Vector2 shift = LensShift * 2.0f * half;
    if (Orthographic)
        return glm::orthoLH_NO(-half.x - shift.x, half.x - shift.x, -half.y - shift.y, half.y - shift.y, NearClip, FarClip);
    return glm::frustumLH_NO(-half.x + shift.x, half.x + shift.x, -half.y + shift.y, half.y + shift.y, NearClip, FarClip);
}

Matrix4 Camera::ViewProjection() const
{
    return ProjectionMatrix() * ViewMatrix();
}

Frustum Camera::GetFrustum() const
{
    return Frustum::FromMatrix(ViewProjection());
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const
{
    const Vector3 local = GetTransform().InverseTransformDirection(world - GetTransform().Position());
    const Vector2 half = HalfExtents(local.z);
    // In perspective the view has no size at the camera's own depth, so such a point is put in the
    // middle rather than divided by zero. Otherwise, 5 to the right with a half width of 10 gives
    // 0.75, before the shift.
    return {(half.y == 0.0f ? Vector2(0.5f) : Vector2(local) / half * 0.5f + 0.5f) + LensShift, local.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const
{
    return WorldToViewportPoint(world) * Vector3(PixelSize(), 1.0f);
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const
{
    // Undoes `WorldToViewportPoint` step by step, the shift first: 0.75 becomes half of the half
    // width at that depth.
    const Vector3 local(((Vector2(viewport) - LensShift) * 2.0f - 1.0f) * HalfExtents(viewport.z), viewport.z);
    return GetTransform().Position() + GetTransform().TransformDirection(local);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const
{
    // Dividing z by 1 keeps it in metres.
    return ViewportToWorldPoint(screen / Vector3(PixelSize(), 1.0f));
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const
{
    const Vector3 origin = ViewportToWorldPoint({viewport, NearClip});
    // Aiming at the same viewport point on the far plane suits both projections; orthographic rays
    // come out parallel.
    return {origin, ViewportToWorldPoint({viewport, FarClip}) - origin};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const
{
    return ViewportPointToRay(screen / PixelSize());
}

void Camera::CopyFrom(const Camera& other)
{
    GetTransform().SetPose(other.GetTransform().Position(), other.GetTransform().Rotation());
    Orthographic = other.Orthographic;
    FieldOfView = other.FieldOfView;
    OrthographicSize = other.OrthographicSize;
    NearClip = other.NearClip;
    FarClip = other.FarClip;
    CullingMask = other.CullingMask;
    Clear = other.Clear;
    Background = other.Background;
    UsesFog = other.UsesFog;
    LensShift = other.LensShift;
    // Stores the other's resulting aspect, even if it came from its target. This camera then
    // ignores the shape of its own target until `ResetAspect`.
    _aspect = other.Aspect();
}

void Camera::Render()
{
    RenderScene::Instance().Render(*this, {});
}

void Camera::RenderTagged(std::string_view tag)
{
    RenderScene::Instance().Render(*this, tag);
}
}
