#pragma once

#include "platform/base/Geometry.h"
#include "platform/canvas/layout/LayoutSize.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Camera;
class CanvasComponent;

/// An object's rectangle on a canvas, y up. It hangs between two anchors, given as fractions of the parent's rectangle, and
/// keeps its pivot at the transform's position: moving either moves the other. Left alone, it fills its parent.
/// On a screen canvas, world units are screen pixels.
class RectTransform final : public Component
{
public:
    AUTORYN_REFLECTED(RectTransform);

    /// The object's rectangle, which is added when it has none.
    static RectTransform& Of(SceneObject& object);
    static RectTransform& Of(const Component& component) { return Of(component.GetObject()); }
    static RectTransform* Find(const SceneObject& object);

    /// Sets everything at once in the notation of docs/interface.md, such as "fill 20" or "top 0 -20 *-40 60".
    void SetPlace(const std::string& place);
    /// The last one set; empty when none was.
    const std::string& Place() const { return _place; }

    Vector2 AnchorMin() const { return _anchorMin; }
    Vector2 AnchorMax() const { return _anchorMax; }
    Vector2 Pivot() const { return _pivot; }
    /// The pivot's offset from its resting point between the anchors.
    Vector2 AnchoredPosition() const;
    /// The size less the span of the anchors.
    Vector2 SizeDelta() const { return _sizeDelta; }
    void SetAnchorMin(Vector2 anchor) { Change(_anchorMin, anchor); }
    void SetAnchorMax(Vector2 anchor) { Change(_anchorMax, anchor); }
    void SetPivot(Vector2 pivot) { Change(_pivot, pivot); }
    void SetAnchoredPosition(Vector2 position) { Change(_anchoredPosition, position); }
    void SetSizeDelta(Vector2 size) { Change(_sizeDelta, size); }

    Vector2 Size() const { return LocalRect().Size(); }
    /// Leaves the anchors as they are.
    void SetSize(Vector2 size);
    void SetSizeOnAxis(int axis, float size);
    /// Anchors to the parent's left (axis 0) or top (axis 1) edge, at that distance from it.
    void PlaceOnAxis(int axis, float inset, float size);

    /// In the object's own space, whose origin is the pivot.
    Rect LocalRect() const;
    /// Lower left, upper left, upper right, lower right.
    std::array<Vector3, 4> WorldCorners() const;
    /// The box around the rectangle in another transform's space.
    Rect BoundsIn(const Transform& space) const;
    /// Null for the outermost rectangle.
    RectTransform* ParentRect() const;

    // Where a screen point falls on the rectangle's plane; the camera is null for a screen canvas.
    std::optional<Vector3> ScreenToWorld(Vector2 screenPoint, const Camera* camera = nullptr) const;
    std::optional<Vector2> ScreenToLocal(Vector2 screenPoint, const Camera* camera = nullptr) const;
    bool ContainsScreenPoint(Vector2 screenPoint, const Camera* camera = nullptr) const;

    /// What the size given to SetPlace asks of a layout group.
    const LayoutSize& PlacedSize(int axis) const { return _placedSize[std::size_t(axis)]; }

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnParentChanged() override;

private:
    void Change(Vector2& member, Vector2 value);
    /// Works out the rectangle and moves the transform, here and wherever that matters below.
    void Refresh();
    Vector2 RestingPoint(const Rect& parent) const;
    Rect ParentArea() const;

    std::string _place;
    Vector2 _anchorMin{0.0f, 0.0f};
    Vector2 _anchorMax{1.0f, 1.0f};
    Vector2 _pivot{0.5f, 0.5f};
    Vector2 _anchoredPosition{0.0f, 0.0f};
    Vector2 _sizeDelta{0.0f, 0.0f};
    std::array<LayoutSize, 2> _placedSize;

    // As of the last Refresh.
    Rect _rect;
    Vector2 _localPosition;
    const Transform* _parent = nullptr;
    bool _hasRefreshed = false;

    bool _isStale = true;
    bool _isCreated = false;
};
}
