/*
 * Keeps an outermost screen canvas matched to the screen, and lets the group, mask and hit area
 * components add their settings to a canvas node. FitToScreen asks the outermost canvas's scaler
 * for a scale, sets the size in canvas units, then the pose. Enabling a canvas fits it before
 * CanvasSystem gets it, and disabling takes it out again.
 */
#include "platform/canvas/Canvas.h"

#include "platform/base/Describe.h"
#include "platform/canvas/CanvasSystem.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/canvas/layout/LayoutGroup.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/input/Screen.h"
#include "platform/scene/Scene.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(Canvas, CanvasComponent)
{
    type.Field("Space", &Canvas::_space)
        .Field("SortingOrder", &Canvas::_sortingOrder)
        .Field("OverrideSorting", &Canvas::_overridesSorting);
}

AUTORYN_DESCRIBE(CanvasScaler, CanvasComponent)
{
    type.Field("ReferenceResolution", &CanvasScaler::_referenceResolution).Field("UprightWidth", &CanvasScaler::_uprightWidth);
}

AUTORYN_DESCRIBE(CanvasGroup, CanvasComponent)
{
    type.Field("Alpha", &CanvasGroup::_alpha)
        .Field("Interactable", &CanvasGroup::_interactable)
        .Field("BlocksRaycasts", &CanvasGroup::_blocksRaycasts)
        .Field("Gray", &CanvasGroup::_isGray);
}

AUTORYN_DESCRIBE(Mask, CanvasComponent)
{
    type.Field("CornerRadius", &Mask::_cornerRadius);
}

AUTORYN_REGISTER(HitArea, CanvasComponent);

bool Canvas::IsRoot() const
{
    return RootCanvas() == this;
}

float Canvas::ScaleFactor() const
{
    const Handle<CanvasScaler> scaler = RootCanvas()->GetComponent<CanvasScaler>();
    return scaler && scaler->IsEnabled() ? scaler->ScaleFor(Screen::Size()) : 1.0f;
}

Rect Canvas::PixelRect() const
{
    return {Vector2(0.0f), Screen::Size()};
}

void Canvas::FitToScreen()
{
    if (_space != CanvasSpace::Screen || !IsRoot())
        return;
    const float scale = ScaleFactor();
    RectTransform& rect = GetRect();
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta(Screen::Size() / scale);
    rect.LocalRect();
    // A row that stands as a column upright keeps its own size as the screen turns, so nothing else tells it to lay out again.
    if (const bool upright = UprightPlace::IsUpright(Screen::Size()); upright != _wasUpright)
    {
        _wasUpright = upright;
        for (const Handle<Row>& row : Scene::Instance().FindComponents<Row>())
            if (row->IsUprightColumn())
                Layout::MarkDirty(row->GetRect());
    }

    // The canvas may hang under any object of the world; its pose is the screen's all the same.
    Transform& transform = GetTransform();
    // Dividing by the parent's scale cancels it out: a scale of 1.5 under a parent of 2 is stored
    // as 0.75. A parent scale of zero gives infinity, which the IsFinite test keeps out.
    const Vector3 localScale = Vector3(scale) / (transform.Parent() ? transform.Parent()->WorldScale() : Vector3(1.0f));
    // With the pivot in the middle, half the screen size puts one corner at the origin, so a world
    // unit is a pixel.
    const Vector3 center(Screen::Size() * 0.5f, 0.0f);
    if (transform.LocalScale() != localScale && IsFinite(localScale))
        transform.SetLocalScale(localScale);
    if (Distance(transform.Position(), center) > 0.01f || Angle(transform.Rotation(), Quaternion()) > 0.0f)
        transform.SetPose(center, Quaternion());
}

void Canvas::OnEnabled()
{
    FitToScreen();
    CanvasSystem::Instance().Add(*this);
}

void Canvas::OnDisabled()
{
    CanvasSystem::Remove(*this);
}

float CanvasScaler::ScaleFor(Vector2 screenSize) const
{
    const Vector2 ratio = screenSize / _referenceResolution;
    const bool upright = screenSize.y > screenSize.x && _uprightWidth > 0.0f;
    // With the default reference, 2400 by 1080 gives min(1.875, 1.5) = 1.5. Upright, 1080 by 1920
    // with a width of 540 gives min(2, 2.67) = 2. The floor of 0.01 keeps FitToScreen from
    // dividing by zero.
    return std::max(upright ? std::min(screenSize.x / _uprightWidth, ratio.y) : std::min(ratio.x, ratio.y), 0.01f);
}

void CanvasGroup::AddTo(CanvasNode& node)
{
    // Multiplies into what the node already has, so 0.5 on top of 0.5 makes 0.25. Below, gray can
    // only be switched on and pointer blocking only off.
    node.Look.Tint.A *= Clamp01(_alpha);
    node.Look.IsGray |= _isGray;
    node.BlocksPointers &= _blocksRaycasts;
}

void Mask::AddTo(CanvasNode& node)
{
    node.MaskRadius = _cornerRadius;
}

void HitArea::AddTo(CanvasNode& node)
{
    node.TakesPointers = true;
}
}
