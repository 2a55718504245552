/*
 * Keeps a rectangle and its transform's position in step, in both directions. Setters go through
 * Change, which first records any move made directly on the transform; Refresh then derives
 * position and size from the parent's rectangle and passes a new size on to children and canvas
 * components. Until the first Refresh setters only store values, and LocalRect does the pending
 * work when asked.
 */
#include "platform/canvas/RectTransform.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/canvas/CanvasComponent.h"
#include "platform/canvas/RectPlace.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
const TemplateShorthand RectKey("rect", "RectTransform", "Place");
}

AUTORYN_DESCRIBE(RectTransform, Component)
{
    type.Property(
            "Place", [](const RectTransform& rect) { return rect._place; }, &RectTransform::SetPlace)
        .Property("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
        .Property("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
        .Property("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
        .Property("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
        .Property("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta);
}

RectTransform& RectTransform::Of(SceneObject& object)
{
    RectTransform* rect = Find(object);
    return rect ? *rect : *object.AddComponent<RectTransform>();
}

RectTransform* RectTransform::Find(const SceneObject& object)
{
    for (const Ref<Component>& component : object.Components())
        if (IsExactly<RectTransform>(component))
            return static_cast<RectTransform*>(component.Get());
    return nullptr;
}

void RectTransform::SetPlace(const std::string& place)
{
    _place = place;
    // An empty text clears only the stored notation; the rectangle stays as it is.
    if (place.empty())
        return;
    const std::optional<RectPlace> parsed = RectPlace::Parse(place);
    if (!parsed)
        Fail("\"{}\" does not describe a rectangle", place);
    _placedSize = parsed->Wanted;
    SetAnchorMin(parsed->AnchorMin);
    SetAnchorMax(parsed->AnchorMax);
    SetPivot(parsed->Pivot);
    SetAnchoredPosition(parsed->Position);
    SetSizeDelta(parsed->SizeDelta);
    // Needed even when the rectangle comes out the same, because the size wanted from a layout
    // group may have changed. Before creation nothing is marked; OnEnabled does that.
    if (_isCreated)
        Layout::MarkDirty(*this);
}

Vector2 RectTransform::AnchoredPosition() const
{
    if (!_hasRefreshed)
        return _anchoredPosition;
    const Vector2 position(GetTransform().LocalPosition());
    // A transform that is no longer where Refresh left it was moved from outside, so its position
    // wins and the offset is worked out anew. Otherwise the stored offset is returned.
    return position == _localPosition ? _anchoredPosition : position - RestingPoint(ParentArea());
}

void RectTransform::SetSize(Vector2 size)
{
    // In a parent 200 wide, anchors at 0.25 and 0.75 span 100, so a size of 160 needs a delta of
    // 60.
    SetSizeDelta(size - ParentArea().Size() * (_anchorMax - _anchorMin));
}

void RectTransform::SetSizeOnAxis(int axis, float size)
{
    Vector2 delta = _sizeDelta;
    delta[axis] = size - ParentArea().Size()[axis] * (_anchorMax[axis] - _anchorMin[axis]);
    SetSizeDelta(delta);
}

void RectTransform::PlaceOnAxis(int axis, float inset, float size)
{
    // Takes in an outside move first. Otherwise the second Refresh would find the transform
    // displaced and replace the offset written below.
    Refresh();
    _anchorMin[axis] = _anchorMax[axis] = float(axis);
    _sizeDelta[axis] = size;
    // With inset 10, size 40 and pivot 0.5 the offset is 30 from the left edge, or -30 from the
    // top one, as y points up.
    _anchoredPosition[axis] = axis == 0 ? inset + size * _pivot.x : -inset - size * (1.0f - _pivot.y);
    Refresh();
}

// Reading can carry out a pending Refresh, and so move the transform and call OnRectChanged.
Rect RectTransform::LocalRect() const
{
    // An inactive object hears nothing of a new parent.
    if (_isStale || _parent != GetTransform().ParentOrNull())
        const_cast<RectTransform*>(this)->Refresh();
    return _rect;
}

std::array<Vector3, 4> RectTransform::WorldCorners() const
{
    const Rect rect = LocalRect();
    const auto corner = [&](float x, float y) { return GetTransform().TransformPoint({x, y, 0.0f}); };
    return {corner(rect.X, rect.Y), corner(rect.X, rect.YMax()), corner(rect.XMax(), rect.YMax()), corner(rect.XMax(), rect.Y)};
}

Rect RectTransform::BoundsIn(const Transform& space) const
{
    Vector2 min(Infinity);
    Vector2 max(-Infinity);
    for (const Vector3& corner : WorldCorners())
    {
        const Vector2 point(space.InverseTransformPoint(corner));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    return Rect::FromMinMax(min, max);
}

// A result is the rectangle of the direct parent, added on the spot if only a farther ancestor has
// one. Asking can therefore change the scene.
RectTransform* RectTransform::ParentRect() const
{
    // A bare object between two rectangles gets one that fills its parent.
    const Transform* parent = GetTransform().ParentOrNull();
    for (const Transform* ancestor = parent; ancestor; ancestor = ancestor->ParentOrNull())
        if (RectTransform* rect = Find(ancestor->GetObject()))
            return ancestor == parent ? rect : &Of(*parent);
    return nullptr;
}

std::optional<Vector3> RectTransform::ScreenToWorld(Vector2 screenPoint, const Camera* camera) const
{
    // Without a camera world units are pixels, so the ray starts at the point itself, well in
    // front, and runs straight forward.
    const Ray ray = camera ? camera->ScreenPointToRay(screenPoint) : Ray(Vector3(screenPoint, -10000.0f), Axis::Forward);
    const std::optional<float> distance = Plane(GetTransform().Forward(), GetTransform().Position()).Raycast(ray);
    return distance ? std::optional(ray.GetPoint(*distance)) : std::nullopt;
}

std::optional<Vector2> RectTransform::ScreenToLocal(Vector2 screenPoint, const Camera* camera) const
{
    const std::optional<Vector3> world = ScreenToWorld(screenPoint, camera);
    const Vector3 scale = GetTransform().WorldScale();
    // A scale of zero on either axis cannot be undone to reach local space.
    if (!world || scale.x == 0.0f || scale.y == 0.0f)
        return std::nullopt;
    return Vector2(GetTransform().InverseTransformPoint(*world));
}

bool RectTransform::ContainsScreenPoint(Vector2 screenPoint, const Camera* camera) const
{
    const Rect rect = LocalRect();
    const std::optional<Vector2> local = ScreenToLocal(screenPoint, camera);
    // True implies that ScreenToWorld has a value for the same arguments; the hit test in
    // CanvasSystem dereferences it on that ground.
    return local && rect.Contains(*local);
}

void RectTransform::OnCreated()
{
    _isCreated = true;
}

void RectTransform::OnEnabled()
{
    Refresh();
    Layout::MarkDirty(*this);
}

void RectTransform::OnDisabled()
{
    Layout::MarkDirty(*this);
}

void RectTransform::OnParentChanged()
{
    Refresh();
}

void RectTransform::Change(Vector2& member, Vector2 value)
{
    // Has to happen before the comparison and with the old anchors and pivot. If the stored offset
    // is 0 and the transform was moved to an offset of 30, setting 0 would otherwise look like no
    // change and be dropped.
    if (_hasRefreshed)
    {
        _anchoredPosition = AnchoredPosition();
        _localPosition = Vector2(GetTransform().LocalPosition());
    }
    if (member == value)
        return;
    member = value;
    _isStale = true;
    if (_hasRefreshed)
        Refresh();
}

void RectTransform::Refresh()
{
    Transform& transform = GetTransform();
    const Rect parent = ParentArea();
    _anchoredPosition = AnchoredPosition();
    _localPosition = RestingPoint(parent) + _anchoredPosition;
    _parent = transform.ParentOrNull();
    _hasRefreshed = true;
    // Cleared before the children are reached: they ask for this LocalRect, which would start
    // Refresh again if it were still stale.
    _isStale = false;
    if (Vector2(transform.LocalPosition()) != _localPosition)
        transform.SetLocalPosition(Vector3(_localPosition, transform.LocalPosition().z));

    const Vector2 size = parent.Size() * (_anchorMax - _anchorMin) + _sizeDelta;
    // The pivot is the origin: a width of 100 with pivot 0.5 runs from -50 to 50.
    const Rect rect(-_pivot * size, size);
    // Children depend on this rectangle and not on where it lies, so a mere move ends here.
    if (rect == _rect)
        return;

    // Children that were moved through their transforms take note of it against the rectangle that they were moved in.
    for (const Transform* child : transform.Children())
        if (RectTransform* childRect = Find(child->GetObject()); childRect && childRect->_hasRefreshed)
            childRect->Change(childRect->_pivot, childRect->_pivot);
    // Until this point LocalRect gave the children the old rectangle. Their Change calls set a
    // pivot to itself, which records a move and then returns.
    _rect = rect;
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (RectTransform* childRect = Find(transform.Child(i).GetObject()))
            childRect->Refresh();

    // Inactive objects keep their rectangles up to date, but tell nobody.
    if (!IsActiveAndEnabled())
        return;
    Layout::MarkDirty(*this);
    // A handler may disable or remove a component later in the list, hence the test before each
    // call.
    for (const Handle<CanvasComponent>& component : GetComponents<CanvasComponent>())
        if (component && component->IsActiveAndEnabled())
            Guarded([&] { component->OnRectChanged(); });
}

Vector2 RectTransform::RestingPoint(const Rect& parent) const
{
    // The point that lies at the pivot's share between the anchors. For a parent from -100 to 100,
    // anchors 0.25 and 0.75 and pivot 0, that is -50.
    return parent.Min() + parent.Size() * (_anchorMin + (_anchorMax - _anchorMin) * _pivot);
}

Rect RectTransform::ParentArea() const
{
    const RectTransform* parent = ParentRect();
    // With no parent the area is empty, so the anchors add nothing and the size delta is the whole
    // size.
    return parent ? parent->LocalRect() : Rect();
}
}
