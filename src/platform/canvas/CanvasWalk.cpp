/*
 * Walks the object tree of one canvas depth first and hands its visitor a node for objects that
 * draw or take pointers. Run first gathers what the ancestors outside the canvas pass down, then
 * Descend lets the components of an object fill its node, visits it and hands copies of the look
 * to the children. Masks become world space planes that pile up on the way down.
 */
#include "platform/canvas/CanvasWalk.h"

#include "platform/canvas/Canvas.h"

namespace Autoryn
{
namespace
{
// Adds one plane per outline edge. The centre decides which way a normal faces, so neither the
// winding nor a mirrored scale matters. Edges of almost no length give no usable normal and are
// left out.
void AddMask(const RectTransform& rect, float radius, std::vector<Plane>& clip)
{
    const Rect area = rect.LocalRect();
    const Transform& transform = rect.GetTransform();
    const Vector3 center = transform.TransformPoint(Vector3(area.Center(), 0.0f));
    const Vector3 forward = transform.Forward();
    if (area.IsEmpty())
    {
        clip.emplace_back(Axis::Up, -Infinity);
        return;
    }
    const std::vector<Vector2> outline = RoundedOutline(area, radius);
    for (std::size_t i = 0; i < outline.size(); ++i)
    {
        const Vector3 from = transform.TransformPoint(Vector3(outline[i], 0.0f));
        const Vector3 normal =
            Cross(forward, transform.TransformVector(Vector3(outline[(i + 1) % outline.size()] - outline[i], 0.0f)));
        if (Magnitude(normal) > 0.001f * std::abs(transform.WorldScale().x))
            clip.emplace_back(normal * SignOrOne(Dot(normal, center - from)), from);
    }
}
}

bool CanvasLook::operator==(const CanvasLook& other) const
{
    const auto isSame = [](const Plane& a, const Plane& b) { return a.Normal == b.Normal && a.Offset == b.Offset; };
    return Tint == other.Tint && IsGray == other.IsGray && std::ranges::equal(Clip, other.Clip, isSame);
}

// Must agree with the early return in Descend: a nested canvas that overrides sorting gets a walk
// of its own and is left out of the outer one, so it is not drawn twice.
bool CanvasWalk::DrawsItself(const Canvas& canvas)
{
    return canvas.OverridesSorting() || canvas.IsRoot();
}

void CanvasWalk::Run(const Canvas& canvas, Visitor visit)
{
    // Groups reach a canvas with a sorting of its own, though masks do not.
    CanvasNode inherited;
    for (const Transform* ancestor = canvas.GetTransform().ParentOrNull(); ancestor; ancestor = ancestor->ParentOrNull())
    {
        inherited.Owner = &ancestor->GetObject();
        if (const Canvas* outer = Collect(inherited); outer && !outer->IsEnabled())
            return;
    }
    Descend({&canvas.GetObject(), inherited.Look, inherited.BlocksPointers}, canvas, visit);
}

// Reports a canvas even when it is disabled; the callers test that.
const Canvas* CanvasWalk::Collect(CanvasNode& node)
{
    const Canvas* canvas = nullptr;
    const auto& components = node.Owner->Components();
    for (std::size_t i = 1; i < components.size(); ++i)
    {
        if (IsExactly<Canvas>(components[i]))
            canvas = static_cast<const Canvas*>(components[i].Get());
        else if (auto* component = As<CanvasComponent>(components[i].Get()); component && component->IsActiveAndEnabled())
            component->AddTo(node);
    }
    return canvas;
}

void CanvasWalk::Descend(CanvasNode node, const Canvas& start, Visitor visit)
{
    const Transform& transform = node.Owner->GetTransform();
    const Canvas* canvas = Collect(node);
    if (canvas && canvas != &start && (!canvas->IsEnabled() || canvas->OverridesSorting()))
        return;
    if (transform.LocalScale().x == 0.0f || transform.LocalScale().y == 0.0f)
        return;

    // Visited before its mask is added and before its children, so a mask does not clip its own
    // object, and children draw over their parent.
    if (node.Drawn || node.TakesPointers)
        visit(node);
    if (node.MaskRadius)
        AddMask(RectTransform::Of(*node.Owner), *node.MaskRadius, node.Look.Clip);
    for (int i = 0; i < transform.ChildCount(); ++i)
        if (SceneObject& child = transform.Child(i).GetObject(); child.IsActiveSelf())
            Descend({&child, node.Look, node.BlocksPointers}, start, visit);
}
}
