#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

#include <functional>
#include <vector>

namespace Autoryn
{
/// A run of a mesh's indices that is drawn with one material.
struct MeshPart
{
    std::uint32_t FirstIndex = 0;
    std::uint32_t IndexCount = 0;
    std::string Material; // The resource used when the renderer names none
};

struct MeshJoint
{
    std::string Name;
    Matrix4 InverseBind;
};

struct SkinWeights
{
    std::array<std::uint16_t, 4> Joints{};
    Vector4 Weights;
};

/// Triangles for drawing and for collision. Their fronts run clockwise: Cross(b - a, c - a) points outwards.
/// Every vertex list is empty or as long as Positions. Call Commit after changing any of them.
/// A mesh read from a file may give its lists up once the device holds them (see Releasable); after that only its name,
/// parts, joints, bounds and counts are left, and whatever needs the lists themselves throws. One whose file can give them
/// again holds none at all until they are needed (see ReadFromFileWhenNeeded).
class Mesh final : public virtual Object
{
public:
    /// A 1 m square in the xy plane that faces -z, with uv (0, 0) at its top left.
    static Ref<Mesh> MakeQuad();
    /// The same lying flat, facing up, with its top towards +z.
    static Ref<Mesh> MakePlane();
    static Ref<Mesh> MakeCube();

    /// Recomputes the bounds and has the change drawn. Throws when the lists do not fit each other.
    void Commit();
    /// Empties the lists, keeping their memory.
    void Clear();
    void RecalculateNormals();
    /// Merges a placed copy of another mesh into this one, so that both are drawn at once. Parts and skin are not taken.
    void Append(const Mesh& other, const Matrix4& placement);
    /// Adds four corners, clockwise from the top left, with their uv and colour.
    void AddQuad(const std::array<Vector3, 4>& corners, Color32 color = {}, const Rect& uv = {0.0f, 0.0f, 1.0f, 1.0f});
    /// Throws when the lists have been given up.
    Ref<Mesh> Clone() const;

    /// Frees the lists, keeping the counts and bounds, and clears Releasable. Only the renderer calls this, once the
    /// device has its own copy.
    void ReleaseData();
    bool IsReleased() const { return _released; }
    /// For a reader that needs the lists now and later (collision, a copy): throws when they are gone, and otherwise
    /// keeps them from ever being released.
    void RequireData(std::string_view reader) const;
    /// For a loader whose file still holds the lists: frees them now, as ReleaseData does, and has `read` fill them again
    /// whenever the device or a reader needs them. The mesh stays releasable after each upload. `read` throws for a file
    /// that can no longer give them.
    void ReadFromFileWhenNeeded(std::function<void(Mesh&)> read);
    /// For a loader whose file still holds the lists of a mesh that readers only copy (one for collision): keeps them
    /// until a reader says it has copied them (see Copied), then frees them, and has `read` fill them again whenever
    /// they are needed after that.
    void ReadFromFileWhenCopied(std::function<void(Mesh&)> read);
    /// Said by a reader once it has copied the lists; frees them for a mesh whose loader asked for that.
    void Copied() const;
    /// Brings released lists back from the file; false when the mesh has no file to read them from. Throws, keeping them
    /// released, when what the file gives is not what was released.
    bool ReadAgain() const;
    /// Whether the lists are here or can be read again from the file.
    bool CanReadAgain() const { return !_released || static_cast<bool>(_readAgain); }
    std::size_t VertexCount() const { return _released ? _vertexCount : Positions.size(); }
    std::size_t IndexCount() const { return _released ? _indexCount : Indices.size(); }

    const Bounds& GetBounds() const { return _bounds; }
    /// Grows with each Commit.
    std::uint32_t Version() const { return _version; }
    /// While a user watches it, each Commit of this mesh also counts in WatchedChanges: for a user that keeps what its
    /// bounds were and would rather not ask for them again. Each call to start watching needs one to stop.
    void WatchBounds(bool watch) const { _boundsWatchers += watch ? 1 : -1; }
    /// Grows with each Commit of a mesh whose bounds are watched.
    static std::uint64_t WatchedChanges();

    std::string Name;
    std::vector<Vector3> Positions;
    std::vector<Vector3> Normals;
    std::vector<Color32> Colors;
    std::vector<Vector2> Uv;
    std::vector<Vector2> Uv2;
    std::vector<SkinWeights> Skin;
    std::vector<std::uint32_t> Indices;
    std::vector<MeshPart> Parts; // None means one part that holds everything
    std::vector<MeshJoint> Joints;

    /// Where the renderer keeps the mesh's buffers.
    mutable std::shared_ptr<void> DeviceData;
    /// Set by a loader for meshes that nothing edits or reads on the CPU: the renderer frees the lists once uploaded (for
    /// the ride's peak memory, `tools/figures drive`); a skinned mesh never is, as it is posed from its lists every frame.
    mutable bool Releasable = false;

private:
    Bounds _bounds;
    std::uint32_t _version = 0;
    bool _released = false;
    mutable int _boundsWatchers = 0;
    std::size_t _vertexCount = 0; // Kept once released
    std::size_t _indexCount = 0;
    std::function<void(Mesh&)> _readAgain; // Empty for lists that are gone for good
    bool _freeWhenCopied = false;
};
}
