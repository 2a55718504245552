/*
 * Connects drawable components to the render scene and supplies the materials, bounds and mesh
 * that drawing needs. A renderer joins the scene when enabled and leaves it when disabled or
 * destroyed, and in between it reports moves and layer changes. The mesh renderer caches its world
 * bounds until its transform or mesh changes. The skinned one poses a copy of its mesh on the CPU
 * whenever it is prepared for a camera.
 */
#include "platform/render/Renderer.h"

#include "platform/base/Describe.h"
#include "platform/render/detail/RenderScene.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
namespace
{
constexpr std::string_view FallbackMaterial = "materials/Lit";
}

AUTORYN_DESCRIBE(Renderer, Component)
{
    type.Field("Materials", &Renderer::_materials)
        .Field("CastShadows", &Renderer::CastShadows)
        .Field("SortingOrder", &Renderer::SortingOrder)
        .Field("MinDistance", &Renderer::MinDistance)
        .Field("MaxDistance", &Renderer::MaxDistance)
        .Property(
            "Color", [](Renderer& renderer) { return renderer.OwnColor(); },
            [](Renderer& renderer, std::optional<Color> color) {
                // An empty value leaves the renderer's colour as it was.
                if (color)
                    renderer.SetColor(*color);
            });
}

AUTORYN_DESCRIBE(MeshRenderer, Renderer)
{
    type.Property("Mesh", &MeshRenderer::GetMesh, &MeshRenderer::SetMesh);
}

AUTORYN_DESCRIBE(SkinnedMeshRenderer, MeshRenderer)
{
    type.Field("Bones", &SkinnedMeshRenderer::Bones).Field("RootBone", &SkinnedMeshRenderer::RootBone);
}

Renderer::~Renderer()
{
    // IfCreated avoids creating a scene just to leave it, for instance during shutdown.
    if (RenderScene* scene = RenderScene::IfCreated())
        scene->Remove(*this);
}

const std::vector<Ref<Material>>& Renderer::Materials() const
{
    if (!_materials.empty())
        return _materials;
    // Filled on first use and kept until ForgetDefaultMaterials. An empty result is not
    // remembered, so it is asked for again next time.
    if (_defaultMaterials.empty())
        _defaultMaterials = DefaultMaterials();
    return _defaultMaterials;
}

Ref<Material> Renderer::GetMaterial() const
{
    return Materials().empty() ? nullptr : Materials().front();
}

void Renderer::SetMaterial(Ref<Material> material)
{
    // Setting the first material ends the use of the defaults, so they are copied first. On a mesh
    // of three parts, parts two and three thus keep theirs. With one part nothing would survive,
    // and loading the defaults is spared.
    if (_materials.empty() && HasSeveralParts())
        _materials = Materials();
    _materials.resize(std::max<std::size_t>(_materials.size(), 1));
    _materials.front() = std::move(material);
}

std::optional<Color> Renderer::OwnColor() const
{
    return _properties.Find("_Color") ? std::optional(_properties.GetColor("_Color")) : std::nullopt;
}

Color Renderer::GetColor() const
{
    // The renderer's own value wins, then the first material's, then white.
    if (const std::optional<Color> own = OwnColor())
        return *own;
    const Ref<Material> material = GetMaterial();
    return material && material->Find("_Color") ? material->GetColor("_Color") : Colors::White;
}

void Renderer::OnEnabled()
{
    _layer = GetObject().Layer();
    RenderScene::Instance().Add(*this);
}

void Renderer::OnDisabled()
{
    if (RenderScene* scene = RenderScene::IfCreated())
    {
        scene->Remove(*this);
        scene->LoseSight(*this);
    }
}

void Renderer::OnLayerChanged()
{
    _layer = GetObject().Layer();
    // A negative slot means that it is not in the scene, which then has nothing to update.
    if (RenderScene* scene = RenderScene::IfCreated(); scene && _slot >= 0)
        scene->LayerChanged(*this);
}

void Renderer::Moved()
{
    if (RenderScene* scene = RenderScene::IfCreated(); scene && _slot >= 0)
        scene->Moved(*this);
}

MeshRenderer::MeshRenderer()
{
    WatchTransform();
}

void MeshRenderer::SetMesh(Ref<Mesh> mesh)
{
    // Out of the still ones first, which stop watching the mesh that it had.
    Moved();
    _mesh = std::move(mesh);
    // Versions are counted by each mesh, so the new one may carry the same number as the old.
    // Without the reset, the old bounds could pass as current.
    _boundsMeshVersion.reset();
    ForgetDefaultMaterials();
}

Bounds MeshRenderer::WorldBounds() const
{
    const Mesh* mesh = _mesh.Get();
    if (!mesh)
        return {GetTransform().Position(), {}};
    // Either change makes the cache stale: a move, flagged by OnTransformChanged, or a new version
    // of the mesh.
    if (_boundsMoved || _boundsMeshVersion != mesh->Version())
    {
        _boundsMoved = false;
        _boundsMeshVersion = mesh->Version();
        _bounds = mesh->GetBounds().Transformed(GetTransform().LocalToWorld());
    }
    return _bounds;
}

void MeshRenderer::WatchBounds(bool watch) const
{
    if (_mesh)
        _mesh->WatchBounds(watch);
}

const Mesh* MeshRenderer::PrepareMesh(const Camera&, Matrix4&)
{
    return _mesh.Get();
}

std::vector<Ref<Material>> MeshRenderer::DefaultMaterials() const
{
    if (!_mesh)
        return {};
    if (_mesh->Parts.empty())
        return {Resources::Require<Material>(FallbackMaterial)};
    std::vector<Ref<Material>> materials;
    for (const MeshPart& part : _mesh->Parts)
        materials.push_back(Resources::Require<Material>(part.Material.empty() ? FallbackMaterial : part.Material));
    return materials;
}

Bounds SkinnedMeshRenderer::WorldBounds() const
{
    if (!RootBone || !GetMesh())
        return MeshRenderer::WorldBounds();
    // However the limbs move, they stay within the mesh's own length of the root.
    const float reach = Magnitude(MeshRenderer::WorldBounds().Size());
    // The diagonal is used because a limb may point anywhere. Bounds of 3 by 4 by 0 have a
    // diagonal of 5, which gives a box 10 wide around the root.
    return {RootBone->Position(), Vector3(reach * 2.0f)};
}

const Mesh* SkinnedMeshRenderer::PrepareMesh(const Camera&, Matrix4& matrix)
{
    const Mesh* rest = GetMesh().Get();
    // A mesh without skin is drawn as it is, with the transform's matrix left in place.
    if (!rest || rest->Skin.empty())
        return rest;

    // Joints start with the object's own matrix, so a missing bone leaves its vertices where an
    // unskinned mesh would have them.
    _boneMatrices.assign(rest->Joints.size(), matrix);
    // The bones and the joints may differ in number, and the shorter list sets the end.
    for (std::size_t joint = 0; joint < std::min(Bones.size(), _boneMatrices.size()); ++joint)
        if (Bones[joint])
            _boneMatrices[joint] = Bones[joint]->LocalToWorld() * rest->Joints[joint].InverseBind;

    // Copied afresh from the rest mesh, so poses do not build up from one call to the next.
    _posed.Positions = rest->Positions;
    _posed.Normals = rest->Normals;
    _posed.Colors = rest->Colors;
    _posed.Uv = rest->Uv;
    _posed.Indices = rest->Indices;
    _posed.Parts = rest->Parts;
    // Skin must not have more entries than Positions, nor than Normals when there are any, as
    // these are indexed unchecked.
    for (std::size_t vertex = 0; vertex < rest->Skin.size(); ++vertex)
    {
        const SkinWeights& skin = rest->Skin[vertex];
        // Sums the joint matrices by weight: 0.75 of one and 0.25 of another put the vertex a
        // quarter of the way between the two poses. Joints without weight are skipped, so their
        // indices need not be valid.
        Matrix4 blend(0.0f);
        for (int i = 0; i < 4; ++i)
            if (skin.Weights[i] > 0.0f)
                blend += _boneMatrices.at(skin.Joints[static_cast<std::size_t>(i)]) * skin.Weights[i];
        _posed.Positions[vertex] = TransformPoint(blend, rest->Positions[vertex]);
        if (!rest->Normals.empty())
            _posed.Normals[vertex] = TransformVector(blend, rest->Normals[vertex]);
    }
    _posed.Commit();
    // The bones have already taken the vertices to world space.
    matrix = Matrix4(1.0f);
    return &_posed;
}
}
