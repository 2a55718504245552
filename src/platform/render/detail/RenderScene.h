#pragma once

#include "platform/render/Graphics.h"
#include "platform/render/detail/DrawList.h"

namespace Autoryn
{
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
    bool ScreenHidden = false; // Cameras without a target only cull
    Event<Camera&> AfterTransparent;
    Event<> Overlay;
    FrameStatistics LastFrame;
    PropertyBlock BlitValues;

private:
    struct Sighting
    {
        Renderer* Seen;
        Bounds Box;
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
};
}
