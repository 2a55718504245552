#pragma once

#include "ui/kit/base/BaseWidget.h"

namespace Autoryn::Ui
{
class AbstractMapWidget;

/// A marker on a map. It joins the nearest map among its ancestors, and stands where that map shows its world position.
class MapElementWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(MapElementWidget);

    /// None while it is disabled or on no map.
    const Handle<AbstractMapWidget>& Parent() const { return _parent; }
    const Vector3& WorldPosition() const { return _worldPosition; }
    void SetWorldPosition(const Vector3& position);
    /// The heading of what it marks, in degrees.
    float Angle() const { return _angle; }
    void SetAngle(float angle);
    /// Whether it turns with its angle or stays upright.
    bool Rotated() const { return _rotated; }
    /// Whether it is held at the map's edge when its target lies beyond.
    bool CanBeClamped() const { return _canBeClamped; }
    void SetCanBeClamped(bool canBeClamped) { _canBeClamped = canBeClamped; }

    /// Its map calls this after every frame.
    virtual void UpdateTransform();

protected:
    /// Only called on a map.
    virtual void UpdatePosition();
    Transform& Moved() const { return _movedRectTransform ? _movedRectTransform->GetTransform() : GetTransform(); }

    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;

private:
    void SetParent(const Handle<AbstractMapWidget>& map);
    void UpdateRotation() const;

    // Both are its own rectangle unless given.
    Handle<RectTransform> _movedRectTransform;
    Handle<RectTransform> _rotatedRectTransform;
    bool _rotated = false;
    bool _canBeClamped = true;

    Handle<AbstractMapWidget> _parent;
    Vector3 _worldPosition;
    float _angle = 0.0f;
};
}
