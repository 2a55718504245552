/*
 * Builds and edits triangle lists, and lets a mesh give up their memory and fetch them again.
 * Edits change the public lists directly; Commit then checks that they fit, renews the bounds and
 * raises the version. A released mesh keeps its counts, and ReadAgain refills it through the
 * loader's function if it has one. Methods that need the lists go through RequireData, which
 * fetches them or throws.
 */
#include "platform/scene/Mesh.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"

namespace Autoryn
{
namespace
{
Global<std::uint64_t> watchedChanges;

// Joins two vertex lists and keeps the result as long as the positions, filling gaps with default
// values. If four vertices without colours get four with colours, the list becomes four defaults
// and then the four colours. When neither side has the list, it stays empty.
template <class T>
void AppendList(std::vector<T>& to, std::size_t toCount, const std::vector<T>& from, std::size_t fromCount)
{
    if (to.empty() && from.empty())
        return;
    to.resize(toCount);
    to.insert(to.end(), from.begin(), from.end());
    to.resize(toCount + fromCount);
}

// Makes a shape from one square that faces -z at the given distance from the centre, turned once
// for each set of angles.
Ref<Mesh> Assemble(std::string name, std::initializer_list<Vector3> faceAngles, float distance)
{
    Mesh face;
    face.AddQuad({{{-0.5f, 0.5f, -distance}, {0.5f, 0.5f, -distance}, {0.5f, -0.5f, -distance}, {-0.5f, -0.5f, -distance}}});
    face.RecalculateNormals();
    Ref<Mesh> mesh = MakeRef<Mesh>();
    mesh->Name = std::move(name);
    for (const Vector3& angles : faceAngles)
        mesh->Append(face, Compose({}, FromEuler(angles)));
    mesh->Commit();
    return mesh;
}
}

Ref<Mesh> Mesh::MakeQuad()
{
    return Assemble("Quad", {{0, 0, 0}}, 0.0f);
}
Ref<Mesh> Mesh::MakePlane()
{
    return Assemble("Plane", {{90, 0, 0}}, 0.0f);
}
Ref<Mesh> Mesh::MakeCube()
{
    // Four turns about y make the sides and two about x the top and bottom. Corners are not
    // shared, so each face keeps its flat normals: 24 vertices and 36 indices.
    return Assemble("Cube", {{0, 0, 0}, {0, 90, 0}, {0, 180, 0}, {0, 270, 0}, {90, 0, 0}, {270, 0, 0}}, 0.5f);
}

void Mesh::Commit()
{
    // All checks come before the first change, so a Commit that throws leaves the bounds and the
    // version as they were.
    if (_released)
        Fail("Mesh '{}' gave its vertices to the device and cannot be changed", Name);
    for (std::size_t count : {Normals.size(), Colors.size(), Uv.size(), Uv2.size(), Skin.size()})
        if (count != 0 && count != Positions.size())
            Fail("Mesh '{}' has {} positions but a vertex list of {}", Name, Positions.size(), count);
    if (!Indices.empty() && std::ranges::max(Indices) >= Positions.size())
        Fail("Mesh '{}' has an index beyond its {} vertices", Name, Positions.size());
    for (const MeshPart& part : Parts)
        if (std::size_t(part.FirstIndex) + part.IndexCount > Indices.size())
            Fail("Mesh '{}' has a part beyond its indices", Name);

    // The bounds start from a real vertex, as starting from the origin would stretch them to
    // include it. A mesh without vertices gets bounds of no size at the origin.
    Vector3 min = Positions.empty() ? Vector3() : Positions.front();
    Vector3 max = min;
    for (const Vector3& position : Positions)
    {
        min = glm::min(min, position);
        max = glm::max(max, position);
    }
    _bounds = Bounds::FromMinMax(min, max);
    ++_version;
    if (_boundsWatchers > 0)
        ++*watchedChanges;
}

std::uint64_t Mesh::WatchedChanges()
{
    return *watchedChanges;
}

void Mesh::Clear()
{
    Positions.clear();
    Normals.clear();
    Colors.clear();
    Uv.clear();
    Uv2.clear();
    Skin.clear();
    Indices.clear();
    Parts.clear();
    Joints.clear();
    // An emptied mesh can be filled anew even if it was released. Its loader's function goes too,
    // so the old contents cannot come back. The bounds and the version stay until the next Commit.
    _released = false;
    _readAgain = nullptr;
}

void Mesh::RecalculateNormals()
{
    RequireData("recomputing normals");
    Normals.assign(Positions.size(), Vector3());
    for (std::size_t first = 0; first + 2 < Indices.size(); first += 3)
    {
        const Vector3& a = Positions.at(Indices[first]);
        // The length of the cross product is twice the triangle's area, so larger triangles count
        // for more in a shared vertex's normal. The checked reads here also guard the unchecked
        // writes below.
        const Vector3 weighted = Cross(Positions.at(Indices[first + 1]) - a, Positions.at(Indices[first + 2]) - a);
        for (std::size_t corner = 0; corner < 3; ++corner)
            Normals[Indices[first + corner]] += weighted;
    }
    // A vertex in no triangle, or one whose normals cancel out, has no direction to normalize and
    // gets Up.
    for (Vector3& normal : Normals)
        normal = normal == Vector3() ? Axis::Up : glm::normalize(normal);
}

void Mesh::Append(const Mesh& other, const Matrix4& placement)
{
    other.RequireData("merging");
    if (_released)
        Fail("Mesh '{}' gave its vertices to the device and cannot be changed", Name);
    // Taken before Positions grows: it is the padding length for the lists and the offset for the
    // new indices.
    const std::size_t first = Positions.size();
    const std::size_t added = other.Positions.size();
    AppendList(Normals, first, other.Normals, added);
    AppendList(Colors, first, other.Colors, added);
    AppendList(Uv, first, other.Uv, added);
    AppendList(Uv2, first, other.Uv2, added);
    for (const Vector3& position : other.Positions)
        Positions.push_back(TransformPoint(placement, position));
    // The inverse transpose keeps normals at right angles to their surface under uneven scale.
    // With x doubled, (1, 1, 0) becomes (0.5, 1, 0) before it is normalized.
    const Matrix4 normalMatrix = glm::transpose(Inverse(placement));
    for (std::size_t i = first; i < Normals.size(); ++i)
        Normals[i] = Normalized(TransformVector(normalMatrix, Normals[i]));

    const std::size_t firstIndex = Indices.size();
    for (std::uint32_t index : other.Indices)
        Indices.push_back(static_cast<std::uint32_t>(first) + index);
    // A mirroring placement would turn the triangles inside out. Reversing the added indices turns
    // 0 1 2 3 4 5 into 5 4 3 2 1 0, which flips each triangle.
    if (glm::determinant(placement) < 0.0f)
        std::reverse(Indices.begin() + static_cast<std::ptrdiff_t>(firstIndex), Indices.end());
}

void Mesh::AddQuad(const std::array<Vector3, 4>& corners, Color32 color, const Rect& uv)
{
    // Colors and Uv grow by four without padding, so earlier vertices must already have them.
    // Normals does not grow: a mesh that uses normals needs them recomputed before Commit.
    const auto first = static_cast<std::uint32_t>(Positions.size());
    Positions.insert(Positions.end(), corners.begin(), corners.end());
    Colors.insert(Colors.end(), 4, color);
    Uv.insert(Uv.end(), {uv.Min(), {uv.XMax(), uv.Y}, uv.Max(), {uv.X, uv.YMax()}});
    Indices.insert(Indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
}

Ref<Mesh> Mesh::Clone() const
{
    RequireData("copying");
    Ref<Mesh> copy = MakeRef<Mesh>(*this);
    // The copy will differ from the original, so it must not share its device buffers.
    copy->DeviceData.reset();
    // A copy is made to be changed, so the file no longer holds its lists.
    copy->_readAgain = nullptr;
    copy->_freeWhenCopied = false;
    // The watchers asked about the original, and their calls to stop will go there.
    copy->_boundsWatchers = 0;
    return copy;
}

void Mesh::ReleaseData()
{
    // A second pass would overwrite the kept counts with 0.
    if (_released)
        return;
    _vertexCount = Positions.size();
    _indexCount = Indices.size();
    _released = true;
    Releasable = false;
    // Swapping with an empty vector gives the memory back, whereas clear() would keep the
    // capacity.
    for (auto* list : {&Positions, &Normals})
        std::vector<Vector3>().swap(*list);
    std::vector<Color32>().swap(Colors);
    std::vector<Vector2>().swap(Uv);
    std::vector<Vector2>().swap(Uv2);
    std::vector<SkinWeights>().swap(Skin);
    std::vector<std::uint32_t>().swap(Indices);
}

void Mesh::ReadFromFileWhenNeeded(std::function<void(Mesh&)> read)
{
    // The counts kept by this release are what `read` must deliver later.
    ReleaseData();
    _readAgain = std::move(read);
}

void Mesh::ReadFromFileWhenCopied(std::function<void(Mesh&)> read)
{
    _readAgain = std::move(read);
    _freeWhenCopied = true;
}

void Mesh::Copied() const
{
    // Meshes are only ever made as shared objects, never as constants: the lists are the object's own to free.
    if (_freeWhenCopied && _readAgain)
        const_cast<Mesh&>(*this).ReleaseData();
}

bool Mesh::ReadAgain() const
{
    if (!_released)
        return true;
    if (!_readAgain)
        return false;
    // Meshes are only ever made as shared objects, never as constants: the lists come back to the object they left.
    Mesh& self = const_cast<Mesh&>(*this);
    // Local copies, because ReleaseData in the handler below overwrites both fields with the sizes
    // of whatever was read so far.
    const std::size_t vertices = _vertexCount;
    const std::size_t indices = _indexCount;
    // Cleared before the read, as Commit and Append refuse a released mesh.
    self._released = false;
    try
    {
        _readAgain(self);
        if (Positions.size() != vertices || Indices.size() != indices)
            Fail("it now has {} vertices and {} indices, not {} and {}", Positions.size(), Indices.size(), vertices, indices);
    }
    catch (const std::exception& error)
    {
        self.ReleaseData();
        self._vertexCount = vertices;
        self._indexCount = indices;
        Fail("Mesh '{}' cannot read its vertices again: {}", Name, error.what());
    }
    Releasable = true;
    return true;
}

void Mesh::RequireData(std::string_view reader) const
{
    if (_released && !ReadAgain())
        Fail("Mesh '{}' gave its vertices to the device and keeps none for {}", Name, reader);
    // This must follow ReadAgain, which sets Releasable to true.
    Releasable = false;
}
}
