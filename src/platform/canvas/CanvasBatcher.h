#pragma once

#include "platform/canvas/graphics/CanvasMesh.h"

namespace Autoryn
{
class Canvas;

/// Merges what one canvas draws into few calls, and keeps them until something changes.
class CanvasBatcher
{
public:
    /// Returns whether anything had changed.
    bool Update(const Canvas& canvas);
    void Draw(const Matrix4& toClip, bool depthTest) const;
    int BatchCount() const { return int(_batches.size()); }

private:
    struct Batch
    {
        CanvasMeshPart Mesh;
        std::vector<Rect> Areas;
    };

    void Add(const CanvasMeshPart& part);

    std::vector<std::shared_ptr<const CanvasMesh>> _sources;
    std::vector<Batch> _batches;
    std::vector<std::uint32_t> _indices; // 0, 1, 2 ... for the largest batch
};
}
