#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/detail/DrawList.h"
#include "platform/render/detail/FlatCalls.h"
#include "platform/scene/LayerMask.h"

#include <unordered_map>

namespace Autoryn
{
class Device;
class Light;
class ShadowMap;

/// The enabled cameras, renderers and lights, and the passes that turn them into a frame.
class RenderScene
{
public:
    RenderScene();
    ~RenderScene();

    static RenderScene& Instance();
    /// For components on their way out, which must not bring the scene back to life.
    static RenderScene* IfCreated();

    void Add(Renderer& renderer);
    void Remove(Renderer& renderer);
    /// Its bounds may have changed.
    void Moved(Renderer& renderer);
    void LayerChanged(Renderer& renderer);
    /// Tells the renderer's listeners after this frame, if it was visible.
    void LoseSight(Renderer& renderer);
    void QueueMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material, int layer,
                   const PropertyBlock* values);

    bool IsDrawing() const;
    void DrawFrame();
    void Render(Camera& camera, std::string_view tag);

    std::vector<Camera*> Cameras;
    std::vector<Light*> Lights;
    bool DrawingEnabled = true;
    // A frame that would draw the same picture as the last is not drawn, and is not shown.
    bool SkipsStillFrames = false;
    bool LastFrameShown = false;
    bool RedrawRequested = false;
    bool ScreenHidden = false; // Cameras without a target only cull
    Event<Camera&> AfterTransparent;
    Event<> Overlay;
    FrameStatistics LastFrame;
    PropertyBlock BlitValues;

private:
    void DrawCameras();
    void DrawOverlay(Device& device);
    /// What that draws, or in a dry run would draw.
    static std::uint64_t Fingerprint(Device& device, bool dry, FunctionRef<void()> draw);
    /// Draws what changed since the last frame shown.
    void DrawChanges(Device& device);
    /// Notes what the overlay would draw, and keeps its calls.
    std::uint64_t CaptureOverlay(Device& device);
    /// Over the cameras' kept picture, draws the kept calls of the overlay where they changed, and shows the frame.
    void DrawOverlayChanges(Device& device);
    /// Leaves the kept frame's changes stretched over a picture of the window's size, bound to be read.
    void StretchChanges(Device& device, std::span<const PixelArea> changed);

    struct Sighting
    {
        Renderer* Seen;
        Bounds Box;
    };

    /// Renderers that have kept still for a while, gathered by where they stand, with a box around all of them. A camera
    /// that does not see the box sees none of them.
    struct Cell
    {
        Bounds Box;
        LayerMask Layers;
        std::vector<Sighting> Members; // With the bounds that each had as it came in, which it keeps while here
    };

    struct QueuedMesh
    {
        Ref<Mesh> Geometry;
        Matrix4 Matrix;
        Ref<Material> Look;
        int Layer = 0;
        PropertyBlock Values;
    };

    void RenderCameras();
    void Cull(const Camera& camera, const Frustum& frustum, bool castersOnly, std::vector<Sighting>& sightings);
    void UpdateVisibility();
    void StartMoving(Renderer& renderer);
    void StopMoving(Renderer& renderer);
    /// Puts the renderers that have kept still long enough into cells.
    void Settle();
    void LeaveCell(Renderer& renderer);
    /// Sends back to the moving ones those whose mesh was committed with other bounds.
    void CheckCells();
    void Untrack(Renderer& renderer);
    const Light* FindSun() const;
    /// The lowest point of what the camera's view holds, once it is culled.
    float LowestSeen(const Camera& camera, const Frustum& view) const;
    void RenderShadows(const Camera& camera, const Frustum& view);
    void PublishView(const Camera& camera) const;
    void PublishLamps(const Camera& camera);
    void DrawScene(Camera& camera, const Frustum& frustum, std::string_view tag);
    void DrawSky(const Camera& camera) const;
    void DrawLast(const Camera& camera);

    std::vector<Renderer*> _renderers;
    std::vector<Renderer*> _moving; // Those not in a cell
    std::vector<Cell> _cells;
    std::unordered_map<std::uint64_t, int> _cellsByPlace;
    std::vector<Renderer*> _tracked; // Seen in this frame or visible after the last
    std::uint64_t _framesEnded = 0;
    std::uint64_t _meshChanges = 0; // Mesh::WatchedChanges, as the cells last saw it
    std::vector<Sighting> _sightings;
    std::vector<Sighting> _casters;
    std::vector<Handle<Renderer>> _lostSight;
    std::vector<Handle<Camera>> _cameraOrder;
    std::vector<std::pair<float, const Light*>> _lamps;
    std::vector<QueuedMesh> _queued; // Only the first _queuedCount are in use; the rest keep their memory
    std::size_t _queuedCount = 0;
    bool _screenDepthCleared = false; // In this frame
    DrawList _list;
    Ref<ShadowMap> _shadowMap;
    Connection _eachFrame;
    // Of the last frame drawn; each part stood still when the frame before it drew the same.
    std::uint64_t _sceneFingerprint = 0;
    std::uint64_t _overlayFingerprint = 0;
    bool _sceneStill = false;
    Ref<RenderTexture> _scenePicture; // What the cameras drew, while it stands still
    // The whole frame last shown, while the cameras' picture stands still, laid out as the window is where the device allows,
    // which makes copying it there cheaper.
    struct KeptFrame
    {
        GpuName Picture;
        GpuName Target;
        int Width = 0;
        int Height = 0;

        void Make(int width, int height, bool bgra);
        void Reset();
    };
    KeptFrame _frame;
    KeptFrame _shownFrame;               // The kept frame stretched over the window, while the render scale is below 1
    std::vector<FlatPiece> _framePieces; // What the overlay drew into it
    FlatCapture _overlayCalls;
    std::uint64_t _drawnOutside = 0; // What cameras drew in this frame before it was drawn
};
}
