#pragma once

#include "platform/base/Event.h"
#include "platform/canvas/CanvasBatcher.h"
#include "platform/canvas/events/PointerEvent.h"

namespace Autoryn
{
class Camera;
class Canvas;

/// The work that the last frame took.
struct CanvasStatistics
{
    int LayoutsRebuilt = 0;
    int CanvasesRebatched = 0;
    int Batches = 0;
};

/// Lays out, draws and hit-tests all enabled canvases. The first canvas starts it.
class CanvasSystem
{
public:
    static CanvasSystem& Instance();

    CanvasSystem();

    /// The topmost object that takes pointers at a screen point.
    PointerHit Raycast(Vector2 screenPoint) const;
    /// Brings canvas sizes and layouts up to date now, ahead of the frame's own pass.
    void UpdateLayout();
    /// Whether a screen canvas shows an opaque image over the whole screen at full strength. See `Image::IsOpaque`.
    bool HidesScreen() const;
    /// For images that are opaque, as they are enabled and disabled: with none, nothing hides the screen.
    static void CountOpaqueImages(int change);
    const CanvasStatistics& Statistics() const { return _statistics; }

private:
    friend class Canvas;

    struct Entry
    {
        Handle<Canvas> Source;
        CanvasBatcher Batcher;
    };

    void Add(Canvas& canvas);
    static void Remove(Canvas& canvas);

    /// Those of one space that draw themselves, in drawing order, as indices of `_entries`.
    std::vector<std::size_t> Sorted(bool inWorld) const;
    void Draw(const Matrix4& toClip, const Camera* camera);

    std::vector<Entry> _entries;
    CanvasStatistics _statistics;
    int _opaqueImages = 0; // Enabled
    Connections _connections;
};
}
