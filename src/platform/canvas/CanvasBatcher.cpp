/*
 * Merges the meshes of a canvas's graphics into batches that share picture and shading, to draw
 * with fewer calls. Update walks the canvas and rebuilds the batches through Add only when the
 * list of meshes has changed. Draw sends the batches as last built, in order, so Update must run
 * first.
 */
#include "platform/canvas/CanvasBatcher.h"

#include "platform/base/Log.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/canvas/graphics/Graphic.h"

namespace Autoryn
{
bool CanvasBatcher::Update(const Canvas& canvas)
{
    const Matrix4 worldToCanvas = canvas.GetTransform().WorldToLocal();
    std::vector<std::shared_ptr<const CanvasMesh>> sources;
    sources.reserve(_sources.size());
    CanvasWalk::Run(canvas, [&](const CanvasNode& node) {
        if (node.Drawn && node.Look.Tint.A > 0.0f)
            Guarded([&] { sources.push_back(node.Drawn->PlacedMesh(node.Look, worldToCanvas)); });
    });
    // Compares pointers, not contents, so a changed graphic must supply a new mesh object. Holding
    // the old ones in _sources keeps their addresses from being reused.
    if (sources == _sources)
        return false;

    _sources = std::move(sources);
    _batches.clear();
    for (const auto& mesh : _sources)
        for (const CanvasMeshPart& part : mesh->Parts())
            Add(part);
    return true;
}

void CanvasBatcher::Draw(const Matrix4& toClip, bool depthTest) const
{
    for (const Batch& batch : _batches)
        DrawFlat(batch.Mesh.Vertices, std::span(_indices).first(batch.Mesh.Vertices.size()), batch.Mesh.Picture.Get(),
                 batch.Mesh.Shading, toClip, depthTest);
}

void CanvasBatcher::Add(const CanvasMeshPart& part)
{
    if (part.Vertices.empty())
        return;

    // A part may sink into an earlier batch of its kind, as long as it passes under nothing that it overlaps.
    Batch* target = nullptr;
    for (auto batch = _batches.rbegin(); batch != _batches.rend(); ++batch)
    {
        if (batch->Mesh.Picture == part.Picture && batch->Mesh.Shading == part.Shading)
            target = &*batch;
        // Checked after the match, because a part may join a batch it overlaps: it is appended and
        // so still drawn on top.
        if (std::ranges::any_of(batch->Areas, [&](const Rect& area) { return area.Overlaps(part.Area); }))
            break;
    }
    if (!target)
        target = &_batches.emplace_back(Batch{{part.Picture, part.Shading}});

    std::vector<FlatVertex>& vertices = target->Mesh.Vertices;
    vertices.insert(vertices.end(), part.Vertices.begin(), part.Vertices.end());
    target->Areas.push_back(part.Area);
    // Indices simply count up from 0 and are shared by the batches, so the list need only be as
    // long as the largest one.
    while (_indices.size() < vertices.size())
        _indices.push_back(std::uint32_t(_indices.size()));
}
}
