#pragma once

#include "platform/base/Event.h"
#include "platform/render/Material.h"
#include "platform/scene/Mesh.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Camera;

/// Base of the components that cameras draw.
class Renderer : public Component
{
public:
    AUTORYN_REFLECTED(Renderer);

    ~Renderer() override;

    /// One for each part of the mesh; the last also serves further parts. They are shared, not copied.
    const std::vector<Ref<Material>>& Materials() const;
    void SetMaterials(std::vector<Ref<Material>> materials) { _materials = std::move(materials); }
    /// The first material, or none.
    Ref<Material> GetMaterial() const;
    void SetMaterial(Ref<Material> material);

    /// Values that override the materials' for this renderer alone.
    PropertyBlock& Properties() { return _properties; }
    const PropertyBlock& Properties() const { return _properties; }
    void SetProperties(const PropertyBlock& properties) { _properties = properties; }
    /// The value "_Color" that it is drawn with.
    Color GetColor() const;
    void SetColor(const Color& color) { _properties.SetColor("_Color", color); }

    virtual Bounds WorldBounds() const = 0;
    /// Whether a camera saw it in the last frame. Also kept up while nothing is drawn.
    bool IsVisible() const { return _isVisible; }

    /// Raised after the frame in which the last camera lost sight of it, or it was switched off.
    Event<> BecameInvisible;

    bool CastShadows = false;
    int SortingOrder = 0; // Among transparent things of one queue, higher is drawn later
    // Levels of detail: it is seen while its bounds lie within this range of the camera, in metres at full detail.
    float MinDistance = 0.0f;
    float MaxDistance = 0.0f; // 0 for no limit

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnLayerChanged() override;

    /// The mesh to draw for that camera, if any. `matrix` comes in as the transform's.
    virtual const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) = 0;
    /// Whether WorldBounds changes only when the transform does (which it is told of, and passes on with `Moved`) or a
    /// mesh whose bounds it watches (see WatchBounds) is committed. Cameras then find it among the renderers that keep
    /// still, which they need not each ask.
    virtual bool WatchesBoundsWhileStill() const { return false; }
    /// Starts or stops watching the bounds of what it draws (Mesh::WatchBounds), while it is among those that keep still.
    virtual void WatchBounds(bool /*watch*/) const {}
    void Moved();
    /// The materials when none were set.
    virtual std::vector<Ref<Material>> DefaultMaterials() const { return {}; }
    void ForgetDefaultMaterials() { _defaultMaterials.clear(); }
    virtual bool HasSeveralParts() const { return false; }

private:
    friend class DrawList;
    friend class RenderScene;

    std::optional<Color> OwnColor() const;

    std::vector<Ref<Material>> _materials;
    mutable std::vector<Ref<Material>> _defaultMaterials;
    PropertyBlock _properties;
    int _slot = -1; // Its place in the render scene
    // Its places in the render scene's lists of renderers that move, that keep still (a cell and a place in it), and
    // that cameras saw in this frame or the last.
    int _moving = -1;
    int _cell = -1;
    int _inCell = -1;
    int _tracked = -1;
    std::uint64_t _stillSince = 0; // Of the render scene's count of frames
    int _layer = 0;
    bool _isVisible = false;
    bool _isSeen = false; // In the frame being drawn
};

/// Draws a mesh at its object.
class MeshRenderer : public Renderer
{
public:
    AUTORYN_REFLECTED(MeshRenderer);

    MeshRenderer();

    const Ref<Mesh>& GetMesh() const { return _mesh; }
    void SetMesh(Ref<Mesh> mesh);

    Bounds WorldBounds() const override;

protected:
    const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) override;
    std::vector<Ref<Material>> DefaultMaterials() const override;
    bool HasSeveralParts() const override { return _mesh && _mesh->Parts.size() > 1; }
    bool WatchesBoundsWhileStill() const override { return true; }
    void WatchBounds(bool watch) const override;
    void OnTransformChanged() override
    {
        _boundsMoved = true;
        Moved();
    }

private:
    Ref<Mesh> _mesh;
    // Cameras ask for the bounds of every renderer in every frame, and most never move: being told of a move spares
    // reading the transform each time.
    mutable Bounds _bounds;
    mutable std::optional<std::uint32_t> _boundsMeshVersion;
    mutable bool _boundsMoved = true;
};

/// Draws a mesh bent by bones. A bone that is missing leaves its vertices at rest.
class SkinnedMeshRenderer final : public MeshRenderer
{
public:
    AUTORYN_REFLECTED(SkinnedMeshRenderer);

    Bounds WorldBounds() const override;
    // The bounds follow the root bone, which may move on its own.
    bool WatchesBoundsWhileStill() const override { return false; }

    std::vector<Handle<Transform>> Bones; // One for each of the mesh's joints
    Handle<Transform> RootBone;           // The bounds follow it

protected:
    const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) override;

private:
    Mesh _posed;
    std::vector<Matrix4> _boneMatrices;
};
}
