/*
 * Keeps a graphic's triangles in two stages, so that a still graphic costs only comparisons.
 * BuildMesh fills the local mesh when the graphic is dirty or its rectangle changed. PlacedMesh
 * copies that into world space, tints and cuts it, and does so again when the local mesh, the
 * matrix or the look changes.
 */
#include "platform/canvas/graphics/Graphic.h"

#include "platform/base/Describe.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/canvas/layout/Layout.h"

namespace Autoryn
{
namespace
{
// Moves the vertices before cutting them, because the clip planes are applied to world positions,
// and measures the area last, so that it covers only what the cuts left.
void Place(CanvasMeshPart& part, const Matrix4& localToWorld, const CanvasLook& look, const Matrix4& worldToCanvas)
{
    for (FlatVertex& vertex : part.Vertices)
    {
        vertex.Position = TransformPoint(localToWorld, vertex.Position);
        if (look.Tint == Colors::White && !look.IsGray)
            continue;
        const Color color = vertex.Color.ToColor() * look.Tint;
        const float luminance = color.Luminance();
        vertex.Color = look.IsGray ? Color(luminance, luminance, luminance, color.A) : color;
    }
    // Graying the vertex colors does not gray the texture they are multiplied with, so the shading
    // changes as well.
    if (look.IsGray && part.Shading == FlatShading::Image)
        part.Shading = FlatShading::Gray;
    for (const Plane& plane : look.Clip)
        part.Cut(plane);

    Vector2 min(Infinity);
    Vector2 max(-Infinity);
    for (const FlatVertex& vertex : part.Vertices)
    {
        const Vector2 point(TransformPoint(worldToCanvas, vertex.Position));
        min = glm::min(min, point);
        max = glm::max(max, point);
    }
    part.Area = Rect::FromMinMax(min, max);
}
}

// Each mesh is stored with the values it was made from, which PlacedMesh compares on the next
// call.
struct Graphic::Cache
{
    CanvasMesh Local;
    Rect LocalRect;
    std::shared_ptr<const CanvasMesh> Placed;
    Matrix4 LocalToWorld;
    CanvasLook Look;
};

AUTORYN_DESCRIBE(Graphic, CanvasComponent)
{
    type.Property("Color", &Graphic::GetColor, &Graphic::SetColor)
        .Property(
            "Alpha", [](const Graphic& graphic) { return graphic._color.A; }, &Graphic::SetAlpha)
        .Field("RaycastTarget", &Graphic::_isRaycastTarget);
}

// Defined here because the unique_ptr needs the complete Cache, which the header only declares.
Graphic::Graphic() = default;
Graphic::~Graphic() = default;

std::shared_ptr<const CanvasMesh> Graphic::PlacedMesh(const CanvasLook& look, const Matrix4& worldToCanvas)
{
    if (!_cache)
        _cache = std::make_unique<Cache>();
    Cache& cache = *_cache;
    // Must come before the dirty test, since an override may mark the mesh dirty.
    CheckSources();
    // The exchange stands first so that the flag is cleared even when the rectangle changed as
    // well; otherwise the next call would build again.
    if (const Rect rect = GetRect().LocalRect(); std::exchange(_isMeshDirty, false) || rect != cache.LocalRect)
    {
        // This also drops the placed mesh, which forces the step below. A fully transparent
        // graphic keeps an empty mesh until a change of color marks it dirty.
        cache = {};
        cache.LocalRect = rect;
        if (_color.A > 0.0f)
            BuildMesh(cache.Local);
    }
    if (const Matrix4& matrix = GetTransform().LocalToWorld();
        !cache.Placed || matrix != cache.LocalToWorld || look != cache.Look)
    {
        // A new mesh each time: callers may still hold the old one, and a different pointer tells
        // them that something changed.
        auto placed = std::make_shared<CanvasMesh>(cache.Local);
        for (CanvasMeshPart& part : placed->Parts())
            Place(part, matrix, look, worldToCanvas);
        cache.Placed = std::move(placed);
        cache.LocalToWorld = matrix;
        cache.Look = look;
    }
    return cache.Placed;
}

void Graphic::OnEnabled()
{
    MarkLayoutDirty();
}

void Graphic::OnDisabled()
{
    if (RectTransform* rect = RectTransform::Find(GetObject()))
        Layout::MarkDirty(*rect);
}

void Graphic::AddTo(CanvasNode& node)
{
    node.Drawn = this;
    // Only ever adds to the flag, so a graphic that lets pointers through does not undo another
    // component's claim.
    node.TakesPointers |= _isRaycastTarget;
}
}
