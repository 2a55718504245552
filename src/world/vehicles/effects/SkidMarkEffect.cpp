/*
 * Builds one strip of tyre marks as a flat ribbon in a mesh of fixed size. AddMark filters the
 * points and UpdateMesh rewrites the vertices from the newest point on, while the index list made
 * in OnCreated stays as it is. The object is moved to the first point of a strip, and later points
 * are stored relative to it.
 */
#include "world/vehicles/effects/SkidMarkEffect.h"

#include "platform/base/Describe.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(SkidEffectMaterial)
{
    type.Field("PhysicMat", &SkidEffectMaterial::PhysicMat)
        .Field("SkidMaterial", &SkidEffectMaterial::SkidMaterial)
        .Field("DriftOnly", &SkidEffectMaterial::DriftOnly);
}

AUTORYN_REGISTER(SkidMarkEffect, Component);

void SkidMarkEffect::OnCreated()
{
    // Point k owns vertices 2k and 2k + 1.
    _mesh = MakeRef<Mesh>();
    _mesh->Positions.resize(MaxSections * 2);
    _mesh->Uv.resize(MaxSections * 2);
    _mesh->Colors.resize(MaxSections * 2);
    // 20 points give 40 vertices and 19 quads; the loop stops after first = 36, because a quad
    // also needs the two vertices of the next point.
    for (std::uint32_t first = 0; first + 2 < MaxSections * 2; first += 2)
        _mesh->Indices.insert(_mesh->Indices.end(), {first + 2, first + 1, first, first + 3, first + 1, first + 2});
    _mesh->Commit();
    _positions.reserve(MaxSections);
    GetObject().GetOrAddComponent<MeshRenderer>()->SetMesh(_mesh);
}

// Letting go leaves the mesh untouched, and a new strip clears only the points: the old mark stays
// visible until the first AddMark overwrites it.
void SkidMarkEffect::SetInUse(bool inUse)
{
    _inUse = inUse;
    if (inUse)
        _positions.clear();
}

void SkidMarkEffect::Erase()
{
    _positions.clear();
    for (Color32& color : _mesh->Colors)
        color.A = 0;
    _mesh->Commit();
}

void SkidMarkEffect::SetMaterial(Ref<Material> material)
{
    GetComponent<MeshRenderer>()->SetMaterial(std::move(material));
}

bool SkidMarkEffect::AddMark(const Vector3& position, Vector3 normal, const Vector3& direction)
{
    if (normal.y < 0.0f)
        normal = -normal;
    if (_positions.empty())
        GetTransform().SetPosition(position);
    const Vector3 local = GetTransform().InverseTransformPoint(position + normal * Offset);
    // Distance is tested before fullness, so a full strip goes on accepting points that lie within
    // SectionLength of its last one.
    if (!_positions.empty() && SqrMagnitude(local - _positions.back()) < Square(SectionLength))
        return true;
    if (IsFull())
        return false;
    UpdateMesh(local, normal, direction);
    return true;
}

void SkidMarkEffect::UpdateMesh(const Vector3& position, const Vector3& normal, const Vector3& direction)
{
    const std::size_t newest = _positions.size() * 2;
    _positions.push_back(position);
    const Vector3 side = Cross(direction, normal) * (Width * 0.5f);
    // The third point gives newest = 4 and, with the default sizes, along = 0.4 / 0.2 * 3 * 1 = 6.
    const float along = Width > 0.0f ? SectionLength / Width * static_cast<float>(_positions.size()) * UVScale.y : 0.0f;

    Mesh& mesh = *_mesh;
    for (std::size_t vertex = 0; vertex < mesh.Positions.size(); vertex += 2)
    {
        // Both ends fade out, and the unused tail collapses onto the newest point.
        mesh.Colors[vertex] = mesh.Colors[vertex + 1] = Colors::White.WithAlpha(vertex > 0 && vertex < newest ? 1.0f : 0.0f);
        if (vertex < newest)
            continue;
        mesh.Positions[vertex] = position + side;
        mesh.Positions[vertex + 1] = position - side;
        mesh.Uv[vertex] = {0.0f, along};
        mesh.Uv[vertex + 1] = {UVScale.x, along};
    }
    mesh.Commit();
}
}
