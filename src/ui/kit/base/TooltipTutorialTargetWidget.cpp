/*
 * Tells a tutorial arrow where to point on a widget, at what scale and at what angle, in world
 * space. The position gets the parents' mirroring from the transform and adds only the flip flags,
 * while scale and angle take both from Mirror.
 */
#include "ui/kit/base/TooltipTutorialTargetWidget.h"

#include "core/geometry/Conversions.h"
#include "platform/base/Describe.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(TooltipTutorialTargetWidget, BaseWidget)
{
    using Self = TooltipTutorialTargetWidget;
    type.Field("Viewport", &Self::_viewport).Field("ArrowNormalziedPosition", &Self::ArrowNormalziedPosition);
    type.Field("ArrowScale", &Self::ArrowScale).Field("ArrowAngle", &Self::ArrowAngle);
}

Rect TooltipTutorialTargetWidget::GetVisibleRect() const
{
    return UiTools::GetWorldRect(Viewport());
}

Core::Rect2g TooltipTutorialTargetWidget::GetVisibleRect2g() const
{
    return Core::ToRect2g(GetVisibleRect());
}

Vector3 TooltipTutorialTargetWidget::GetArrowPosition() const
{
    const Vector2 at = ArrowNormalziedPosition;
    // A flipped axis counts from the other edge: 0.85 becomes 0.15, so in a viewport 100 high the
    // tip moves from 85 to 15 above the lower edge.
    const Vector2 share(_flipHorizontal ? 1.0f - at.x : at.x, _flipVertical ? 1.0f - at.y : at.y);
    const Rect area = Viewport().LocalRect();
    return Viewport().GetTransform().TransformPoint({area.Min() + share * area.Size(), 0.0f});
}

Vector3 TooltipTutorialTargetWidget::GetArrowScale() const
{
    return ArrowScale * Mirror();
}

float TooltipTutorialTargetWidget::GetArrowAngle() const
{
    const Vector3 mirror = Mirror();
    // One mirrored axis turns 30 degrees into -30; two make a half turn of the layout and leave it
    // at 30.
    return ArrowAngle * mirror.x * mirror.y;
}

Vector3 TooltipTutorialTargetWidget::Mirror() const
{
    const Transform* parent = GetTransform().ParentOrNull();
    const Vector3 scale = parent ? parent->WorldScale() : Vector3(1.0f);
    const Vector3 flips(_flipHorizontal ? -1.0f : 1.0f, _flipVertical ? -1.0f : 1.0f, 1.0f);
    return Vector3(SignOrOne(scale.x), SignOrOne(scale.y), SignOrOne(scale.z)) * flips;
}
}
