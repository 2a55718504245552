/*
 * Stateless helpers for widgets: they rearrange the object tree, measure rectangles in world
 * space, and do small sums for scrolling and animation. The world tests all go through
 * GetWorldRect, so they compare upright boxes, even for rotated widgets.
 */
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
void UiTools::AddChild(ParentLink parent, ParentLink child, bool worldPositionStays)
{
    if (Transform* transform = child.Get())
    {
        transform->SetParent(parent, worldPositionStays);
        // This has to follow SetParent, because the place among siblings is counted under the new
        // parent.
        transform->SetAsLastSibling();
    }
}

void UiTools::InsertChild(ParentLink parent, ParentLink child, int siblingIndex, bool worldPositionStays)
{
    if (Transform* transform = child.Get())
    {
        transform->SetParent(parent, worldPositionStays);
        transform->SetSiblingIndex(siblingIndex);
    }
}

void UiTools::SetActive(ParentLink object, bool active)
{
    if (Transform* transform = object.Get())
        transform->GetObject().SetActive(active);
}

void UiTools::CopyFrom(RectTransform& receiver, const RectTransform& model)
{
    receiver.SetAnchoredPosition(model.AnchoredPosition());
    receiver.SetPivot(model.Pivot());
    receiver.SetAnchorMin(model.AnchorMin());
    receiver.SetAnchorMax(model.AnchorMax());
    receiver.SetSizeDelta(model.SizeDelta());
}

Vector3 UiTools::GetCenterWorldPosition(const RectTransform& rectTransform)
{
    return rectTransform.GetTransform().TransformPoint({rectTransform.LocalRect().Center(), 0.0f});
}

Rect UiTools::GetWorldRect(const RectTransform& rectTransform)
{
    return GetWorldRect(rectTransform, rectTransform.LocalRect());
}

Rect UiTools::GetWorldRect(const RectTransform& rectTransform, const Rect& localRect)
{
    const Transform& transform = rectTransform.GetTransform();
    Bounds box(transform.Position(), Vector3());
    // All four corners are needed, since under rotation any of them can be the outermost.
    for (const float x : {localRect.X, localRect.XMax()})
        for (const float y : {localRect.Y, localRect.YMax()})
            box.Encapsulate(transform.TransformPoint({x, y, 0.0f}));
    return Rect::FromMinMax(box.Min(), box.Max());
}

Rect UiTools::Encapsulate(const Rect& result, const Rect& rect)
{
    return Rect::FromMinMax(glm::min(result.Min(), rect.Min()), glm::max(result.Max(), rect.Max()));
}

bool UiTools::RectTransformIntersects(const RectTransform& a, const RectTransform& b)
{
    const Rect first = GetWorldRect(a);
    const Rect second = GetWorldRect(b);
    return first.X <= second.XMax() && second.X <= first.XMax() && first.Y <= second.YMax() && second.Y <= first.YMax();
}

Vector2 UiTools::ConstrainRect(const Rect& rect, const Rect& area)
{
    // At most one term counts unless the rectangle is larger than the area. In an area 0..10,
    // -3..5 gives -3 and 8..14 gives 4, but -2..15 gives -2 + 5 = 3.
    return glm::min(rect.Min() - area.Min(), 0.0f) + glm::max(rect.Max() - area.Max(), 0.0f);
}

Vector2 UiTools::RelationRect(const Rect& rect, const Rect& area)
{
    const Vector2 low = rect.Min() - area.Min();
    const Vector2 high = area.Max() - rect.Max();
    // Gaps are positive inside the area and compared by size without sign. In 0..10, 2..5 has gaps
    // 2 and 5 and gives 2; a tie takes the high side.
    return {std::abs(low.x) < std::abs(high.x) ? low.x : high.x, std::abs(low.y) < std::abs(high.y) ? low.y : high.y};
}

float UiTools::SpringLerp(float strength, float deltaTime)
{
    const float milliseconds = std::max(0.0f, Round(std::min(deltaTime, 1.0f) * 1000.0f));
    // The part left over shrinks once per millisecond, so two frames of 8 ms end where one of 16
    // does. Strength 10 over 16 ms gives 1 - 0.99^16, about 0.15.
    return 1.0f - std::pow(1.0f - Clamp01(strength * 0.001f), milliseconds);
}

float UiTools::WrapAngle(float angle)
{
    // Counts the whole turns to take off: 270 needs one and becomes -90, while 180 and -180 need
    // none and stay as they are.
    const float turns = std::max(0.0f, std::ceil((std::abs(angle) - 180.0f) / 360.0f));
    return angle - SignOrZero(angle) * turns * 360.0f;
}
}
