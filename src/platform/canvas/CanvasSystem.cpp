#include "platform/canvas/CanvasSystem.h"

#include "platform/base/Global.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/CanvasWalk.h"
#include "platform/canvas/events/PointerRouter.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/layout/Layout.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/scene/FrameLoop.h"

namespace Autoryn
{
namespace
{
Global<CanvasSystem> canvasSystem;

/// Depth is flattened, so a card that turns about its axis is never cut off.
Matrix4 ScreenToClip()
{
    return Compose({-1.0f, -1.0f, 0.0f}, Quaternion(), Vector3(2.0f / Screen::Size(), 0.0f));
}

/// Whether the node draws an opaque image whole and at full strength over every pixel of the screen.
bool CoversScreen(const CanvasNode& node)
{
    const auto* image = dynamic_cast<const Image*>(node.Drawn);
    if (!image || !image->IsOpaque() || !image->GetSprite() || !node.Look.Clip.empty() ||
        node.Look.Tint.A * image->GetColor().A < 1.0f || (image->Fill() != FillMode::None && image->FillAmount() < 1.0f))
        return false;
    // Contained, a sprite without a border may leave bands of the rectangle empty.
    if (image->Fit() == ImageFit::Contain && !image->GetSprite()->HasBorder())
        return false;
    // The rectangle is convex, so holding the middles of the corner pixels it holds those of all pixels.
    const RectTransform& rect = RectTransform::Of(*node.Owner);
    const Vector2 last = Screen::Size() - 0.5f;
    return std::ranges::all_of(std::array{Vector2(0.5f), Vector2(last.x, 0.5f), Vector2(0.5f, last.y), last},
                               [&](Vector2 corner) { return rect.ContainsScreenPoint(corner); });
}

bool IsHit(const CanvasNode& node, Vector2 screenPoint, const Camera* camera)
{
    if (!node.TakesPointers || !node.BlocksPointers)
        return false;
    const RectTransform& rect = RectTransform::Of(*node.Owner);
    if (!rect.ContainsScreenPoint(screenPoint, camera))
        return false;
    const Vector3 point = *rect.ScreenToWorld(screenPoint, camera);
    return std::ranges::all_of(node.Look.Clip, [&](const Plane& plane) { return plane.SignedDistance(point) >= 0.0f; });
}
}

CanvasSystem& CanvasSystem::Instance()
{
    return *canvasSystem;
}

CanvasSystem::CanvasSystem()
{
    FrameLoop& loop = FrameLoop::Instance();
    // After the input phase, so that this frame's touches are in.
    _connections += loop.Hook(FramePhase::Interpolate, [] { PointerRouter::Instance().Update(); });
    _connections += loop.Hook(FramePhase::Layout, [this] {
        _statistics = {};
        UpdateLayout();
        // No camera draws behind a picture that covers the screen: for the launch to the first briefing, `tools/figures
        // launch`.
        Graphics::SetScreenHidden(Graphics::IsDrawing() && HidesScreen());
    });
    _connections +=
        Graphics::AfterTransparent().Connect([this](const Camera& camera) { Draw(camera.ViewProjection(), &camera); });
    _connections += Graphics::Overlay().Connect([this] { Draw(ScreenToClip(), nullptr); });
}

PointerHit CanvasSystem::Raycast(Vector2 screenPoint) const
{
    PointerHit hit;
    for (const bool inWorld : {true, false})
    {
        const Handle<Camera> camera = inWorld ? Camera::Main() : Handle<Camera>();
        if (inWorld && !camera)
            continue;
        for (const std::size_t index : Sorted(inWorld))
            CanvasWalk::Run(*_entries[index].Source, [&](const CanvasNode& node) {
                if (IsHit(node, screenPoint, camera.Get()))
                    hit = {node.Owner, camera};
            });
    }
    return hit;
}

void CanvasSystem::UpdateLayout()
{
    float screenScale = 0.0f;
    for (std::size_t i = 0; i < _entries.size(); ++i)
    {
        Canvas& canvas = *_entries[i].Source;
        canvas.FitToScreen();
        if (canvas.IsRoot() && canvas.Space() == CanvasSpace::Screen)
            screenScale = std::max(screenScale, canvas.ScaleFactor());
    }
    if (screenScale > 0.0f)
        Sprite::SetScreenScale(screenScale);
    _statistics.LayoutsRebuilt += Layout::RebuildDirty();
}

bool CanvasSystem::HidesScreen() const
{
    if (_opaqueImages <= 0)
        return false;
    for (const std::size_t index : Sorted(false))
    {
        bool hides = false;
        CanvasWalk::Run(*_entries[index].Source, [&](const CanvasNode& node) { hides = hides || CoversScreen(node); });
        if (hides)
            return true;
    }
    return false;
}

void CanvasSystem::CountOpaqueImages(int change)
{
    // An image may be enabled before the first canvas, and disabled after the system has gone.
    if (change > 0)
        canvasSystem->_opaqueImages += change;
    else if (CanvasSystem* system = canvasSystem.IfCreated())
        system->_opaqueImages += change;
}

void CanvasSystem::Add(Canvas& canvas)
{
    _entries.push_back({&canvas, {}});
}

void CanvasSystem::Remove(Canvas& canvas)
{
    if (CanvasSystem* system = canvasSystem.IfCreated())
        std::erase_if(system->_entries, [&](const Entry& entry) { return entry.Source == &canvas; });
}

std::vector<std::size_t> CanvasSystem::Sorted(bool inWorld) const
{
    std::vector<std::size_t> indices;
    for (std::size_t i = 0; i < _entries.size(); ++i)
        if (const Canvas& canvas = *_entries[i].Source;
            CanvasWalk::DrawsItself(canvas) && (canvas.RootCanvas()->Space() == CanvasSpace::World) == inWorld)
            indices.push_back(i);
    std::ranges::stable_sort(
        indices, {}, [&](std::size_t i) { return std::pair(_entries[i].Source->SortingOrder(), !_entries[i].Source->IsRoot()); });
    return indices;
}

void CanvasSystem::Draw(const Matrix4& toClip, const Camera* camera)
{
    for (const std::size_t index : Sorted(camera != nullptr))
    {
        Entry& entry = _entries[index];
        if (camera && !camera->CullingMask.Contains(entry.Source->GetObject().Layer()))
            continue;
        _statistics.CanvasesRebatched += entry.Batcher.Update(*entry.Source);
        _statistics.Batches += entry.Batcher.BatchCount();
        entry.Batcher.Draw(toClip, camera != nullptr);
    }
}
}
