#pragma once

#include "platform/scene/Component.h"

namespace Autoryn
{

/// An object's pose and its place in the hierarchy. World values are worked out on demand and cached.
class Transform final : public Component
{
public:
    AUTORYN_REFLECTED(Transform);

    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    Vector3 LocalEulerAngles() const;
    void SetLocalPosition(const Vector3& position);
    void SetLocalRotation(const Quaternion& rotation);
    void SetLocalScale(const Vector3& scale);
    void SetLocalEulerAngles(const Vector3& degrees);
    /// Puts the object on its parent's origin, unturned and unscaled.
    void ResetLocal();

    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 EulerAngles() const;
    /// The product of the scales up the hierarchy; exact unless a turned child has an unevenly scaled parent.
    Vector3 WorldScale() const;
    const Matrix4& LocalToWorld() const;
    Matrix4 WorldToLocal() const;
    void SetPosition(const Vector3& position);
    void SetRotation(const Quaternion& rotation);
    void SetEulerAngles(const Vector3& degrees);
    void SetPose(const Vector3& position, const Quaternion& rotation);

    Vector3 Right() const;
    Vector3 Up() const;
    Vector3 Forward() const;

    // Points take position, rotation and scale; vectors rotation and scale; directions only rotation.
    Vector3 TransformPoint(const Vector3& local) const;
    Vector3 TransformVector(const Vector3& local) const;
    Vector3 TransformDirection(const Vector3& local) const;
    Vector3 InverseTransformPoint(const Vector3& world) const;
    Vector3 InverseTransformVector(const Vector3& world) const;
    Vector3 InverseTransformDirection(const Vector3& world) const;

    /// Turns about its own axes.
    void Rotate(const Vector3& eulerDegrees);
    void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
    void LookAt(const Vector3& target, const Vector3& up = {0.0f, 1.0f, 0.0f});

    /// Differs from its last reading whenever the world pose may have changed.
    uint32_t Version() const;

    Handle<Transform> Parent() const { return _parent; }
    /// The parent without the cost of a handle, for walking up; not to be kept.
    Transform* ParentOrNull() const { return _parent; }
    Transform& Root();
    void SetParent(ParentLink parent, bool keepWorldPose = true);
    /// True also for the transform itself.
    bool IsChildOf(const Transform& ancestor) const;

    /// Changes with the hierarchy: copy it before moving, or destroying at once, the children in a loop.
    const std::vector<Transform*>& Children() const { return _children; }
    int ChildCount() const { return static_cast<int>(_children.size()); }
    Transform& Child(int index) const;
    Handle<Transform> Find(std::string_view path) const;

    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

private:
    friend class ObjectCopier;
    friend class Scene;
    friend class SceneObject;

    void Link(Transform* parent);
    void NotifyParentChanged();
    void Invalidate();
    void MarkStale();
    void Refresh() const;

    Vector3 _localPosition;
    Quaternion _localRotation;
    Vector3 _localScale{1.0f, 1.0f, 1.0f};
    Transform* _parent = nullptr;
    std::vector<Transform*> _children;

    mutable Matrix4 _localToWorld;
    mutable Vector3 _position;
    mutable Quaternion _rotation;
    mutable Vector3 _worldScale;
    mutable uint32_t _version = 0;
    mutable bool _stale = true; ///< When set, it is set on all descendants too.
};

} // namespace Autoryn
