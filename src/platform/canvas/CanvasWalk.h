#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/canvas/graphics/CanvasMesh.h"

namespace Autoryn
{
class Canvas;
class Graphic;
class SceneObject;

/// What an object inherits for drawing from the groups, controls and masks around it.
struct CanvasLook
{
    bool operator==(const CanvasLook& other) const;

    Color Tint = Colors::White;
    bool IsGray = false;
    std::vector<Plane> Clip; // In world space; what is above all of them shows
};

/// One object of a canvas, as its components and its ancestors' make it.
struct CanvasNode
{
    SceneObject* Owner = nullptr;
    CanvasLook Look;
    bool BlocksPointers = true; // Inherited
    bool TakesPointers = false;
    Graphic* Drawn = nullptr;
    std::optional<float> MaskRadius; // Set when it masks its children
};

/// Visits in drawing order the active objects that one canvas draws itself.
class CanvasWalk
{
public:
    using Visitor = FunctionRef<void(const CanvasNode&)>;

    /// False for a canvas that is drawn as a part of the one around it.
    static bool DrawsItself(const Canvas& canvas);
    static void Run(const Canvas& canvas, Visitor visit);

private:
    /// Null when the object has no canvas.
    static const Canvas* Collect(CanvasNode& node);
    static void Descend(CanvasNode node, const Canvas& start, Visitor visit);
};
}
