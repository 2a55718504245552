/*
 * Turns the meshes that one pass takes into few instanced draw calls. Begin sets the camera, tag
 * and replacement, Add appends items and matrices, and End sorts the items and sends their
 * matrices, in the same order, to the device's instance buffer. Item i and matrix i line up from
 * then on, so Draw can merge neighbouring items into one call. End replaces the contents of a
 * buffer that the device owns, so a list has to be drawn before another one ends. A mesh's own
 * buffers are made when it is first drawn and sent again when its version changes.
 */
#include "platform/render/detail/DrawList.h"

#include "platform/base/Error.h"
#include "platform/base/Residency.h"
#include "platform/render/Camera.h"
#include "platform/render/Shader.h"
#include "platform/render/detail/Device.h"
#include "platform/render/detail/ShaderProgram.h"

#include <glm/gtc/type_precision.hpp>

namespace Autoryn
{
namespace
{
/// Drawn frames after which a mesh whose file can give its lists again lets its buffers go: some 10 s. For the peak
/// memory of the ride, `tools/figures drive`.
constexpr int IdleFramesKept = 600;

// Hangs on the mesh as its DeviceData. A set Layout tells BindMesh that the buffers exist. The
// callback that BindMesh registers refers to this object by address, so it must stay where it was
// made.
struct MeshBuffers
{
    GpuName Layout;
    GpuName Vertices;
    GpuName Indices;
    GLenum IndexType = GL_UNSIGNED_INT;
    std::uint32_t Version = 0;
    Residency::Handle Resident; // Only for a mesh that its file can give again

    /// Returns whether the device had them.
    bool LetGo()
    {
        const bool had = static_cast<bool>(Layout);
        Layout.Reset();
        Vertices.Reset();
        Indices.Reset();
        Version = 0;
        return had;
    }
};

// Draw turns an item's FirstIndex into a byte offset with this: index 300 lies at byte 600 with
// 16-bit indices and at byte 1200 with 32-bit ones.
std::size_t IndexSize(GLenum type)
{
    return type == GL_UNSIGNED_SHORT ? sizeof(std::uint16_t) : sizeof(std::uint32_t);
}

/// A mesh drawn with none of its parts given a material was read for collision, which needs no normals.
bool LacksNormals(const Mesh& mesh)
{
    // The test for parts is needed because all_of is true of an empty list.
    return mesh.Normals.empty() && !mesh.Parts.empty() &&
           std::ranges::all_of(mesh.Parts, [](const MeshPart& part) { return part.Material.empty(); });
}

template <class T>
GLsizeiptr BytesOf(const std::vector<T>& list)
{
    return static_cast<GLsizeiptr>(list.size() * sizeof(T));
}

/// Normals read from a baked file are whole 127ths, as bytes take a third of the room and read the same; none when any
/// normal is finer than that or longer than 1, as the shader scales them to length 1.
std::vector<glm::i8vec4> NormalBytes(const std::vector<Vector3>& normals)
{
    std::vector<glm::i8vec4> bytes;
    bytes.reserve(normals.size());
    for (const Vector3& normal : normals)
    {
        // A component of 0.5 gives 63.5 steps, and neither 63 nor 64 comes back to 0.5 within
        // 1e-6, so that one normal keeps the whole mesh in floats.
        const Vector3 steps = glm::round(normal * 127.0f);
        if (glm::any(glm::greaterThan(glm::abs(steps / 127.0f - normal), Vector3(1e-6f))) ||
            glm::any(glm::greaterThan(glm::abs(steps), Vector3(127.0f))))
            return {};
        // The fourth byte is padding that keeps each normal on a 4-byte boundary; the attribute
        // reads three.
        bytes.emplace_back(steps, 0.0f);
    }
    return bytes;
}

// The mesh's vertex array must be bound on entry: the index buffer and the attribute pointers set
// here are recorded in it, which is why a later draw need not set them again.
void Upload(const Mesh& mesh, MeshBuffers& buffers)
{
    if (!mesh.ReadAgain())
        Fail("Mesh '{}' gave its vertices to the device once and has none to send again", mesh.Name);
    const GLenum usage = mesh.Version() > 1 ? GL_DYNAMIC_DRAW : GL_STATIC_DRAW;
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers.Indices.Get());
    // The device keeps its own copy of every buffer: indices of a mesh that small go in half the room.
    if (mesh.Positions.size() <= std::size_t(std::numeric_limits<std::uint16_t>::max()) + 1)
    {
        // At the limit of 65536 positions the highest index is 65535, which still fits 16 bits.
        const std::vector<std::uint16_t> narrow(mesh.Indices.begin(), mesh.Indices.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, BytesOf(narrow), narrow.data(), usage);
        buffers.IndexType = GL_UNSIGNED_SHORT;
    }
    else
    {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, BytesOf(mesh.Indices), mesh.Indices.data(), usage);
        buffers.IndexType = GL_UNSIGNED_INT;
    }
    std::vector<Vector3> computed;
    if (LacksNormals(mesh))
    {
        // The normals are worked out on a scratch copy, as the mesh is const here; another upload
        // computes them anew.
        Mesh lit;
        lit.Positions = mesh.Positions;
        lit.Indices = mesh.Indices;
        lit.RecalculateNormals();
        computed = std::move(lit.Normals);
    }
    const std::vector<Vector3>& normals = computed.empty() ? mesh.Normals : computed;
    const std::vector<glm::i8vec4> normalBytes = NormalBytes(normals);
    glBindBuffer(GL_ARRAY_BUFFER, buffers.Vertices.Get());
    // Reserves room for all the lists before any is sent. The sum must count the same lists, in
    // the same formats, as the calls of `input` below, or the last ones would run past the end.
    glBufferData(GL_ARRAY_BUFFER,
                 BytesOf(mesh.Positions) + (normalBytes.empty() ? BytesOf(normals) : BytesOf(normalBytes)) +
                     BytesOf(mesh.Colors) + BytesOf(mesh.Uv) + BytesOf(mesh.Uv2),
                 nullptr, usage);

    GLintptr offset = 0;
    // The lists lie one after another: with 100 vertices, positions take bytes 0 to 1199 and byte
    // normals start at 1200. An empty list turns its slot off, since an earlier upload may have
    // left it on in this vertex array.
    const auto input = [&offset](VertexSlot slot, GLint count, GLenum type, const auto& list) {
        if (list.empty())
            return glDisableVertexAttribArray(slot);
        glBufferSubData(GL_ARRAY_BUFFER, offset, BytesOf(list), list.data());
        glEnableVertexAttribArray(slot);
        // Byte types are normalized, so 127 in a normal and 255 in a colour both reach the shader
        // as 1.
        glVertexAttribPointer(slot, count, type, type != GL_FLOAT, sizeof list[0], reinterpret_cast<const void*>(offset));
        offset += BytesOf(list);
    };
    input(PositionSlot, 3, GL_FLOAT, mesh.Positions);
    if (normalBytes.empty())
        input(NormalSlot, 3, GL_FLOAT, normals);
    else
        input(NormalSlot, 3, GL_BYTE, normalBytes);
    input(ColorSlot, 4, GL_UNSIGNED_BYTE, mesh.Colors);
    input(UvSlot, 2, GL_FLOAT, mesh.Uv);
    input(Uv2Slot, 2, GL_FLOAT, mesh.Uv2);
    buffers.Version = mesh.Version();
    // Meshes are only ever made as shared objects, never as constants, so the renderer may free what it was lent.
    if (mesh.Releasable)
        const_cast<Mesh&>(mesh).ReleaseData();
}

/// Returns the type of the mesh's indices on the device.
GLenum BindMesh(const Mesh& mesh)
{
    if (!mesh.DeviceData)
        mesh.DeviceData = std::make_shared<MeshBuffers>();
    MeshBuffers& buffers = *static_cast<MeshBuffers*>(mesh.DeviceData.get());
    if (buffers.Layout)
    {
        glBindVertexArray(buffers.Layout.Get());
        if (buffers.Version != mesh.Version())
            Upload(mesh, buffers);
        buffers.Resident.Drawn();
        return buffers.IndexType;
    }
    // Also reached again after LetGo, which clears Layout. The array is bound before anything
    // else, so that the settings below land in it.
    glBindVertexArray(buffers.Layout.Create(GpuName::Kind::VertexArray));
    buffers.Vertices.Create(GpuName::Kind::Buffer);
    buffers.Indices.Create(GpuName::Kind::Buffer);
    // The matrix rows advance once per instance rather than per vertex. Their pointers are left to
    // Draw, as they depend on where a run starts.
    for (GLuint row = 0; row < 3; ++row)
    {
        glEnableVertexAttribArray(ModelRowSlot + row);
        glVertexAttribDivisor(ModelRowSlot + row, 1);
    }
    Upload(mesh, buffers);
    // Much of the town is drawn once on the way past and not again for long: its file can give it back when it is.
    if (mesh.IsReleased() && mesh.CanReadAgain() && !buffers.Resident)
        buffers.Resident = Residency::Register({IdleFramesKept, [&buffers] { return buffers.LetGo(); }});
    buffers.Resident.Drawn();
    return buffers.IndexType;
}
}

bool DrawList::Item::DrawsBefore(const Item& other) const
{
    // The queue leads, so that End can split opaque from transparent items at a single index.
    if (Look->Queue != other.Look->Queue)
        return Look->Queue < other.Look->Queue;
    // The depths are swapped between the sides to put the farthest first: depth 20 draws before
    // depth 5. Ties fall back to the order of adding, then to the part's place in the mesh.
    if (Look->Queue >= Material::TransparentQueue)
        return std::tie(SortingOrder, other.Depth, Matrix, FirstIndex) <
               std::tie(other.SortingOrder, Depth, other.Matrix, other.FirstIndex);
    // The first five keys are those that SharesDrawWith compares, which brings items that can
    // share a draw side by side; within such a run the nearest comes first.
    return std::tie(Look, Geometry, FirstIndex, Values, Mirrored, Depth, Matrix) <
           std::tie(other.Look, other.Geometry, other.FirstIndex, other.Values, other.Mirrored, other.Depth, other.Matrix);
}

bool DrawList::Item::SharesDrawWith(const Item& other) const
{
    // Values are compared by address, so two blocks with equal contents still split a run, while
    // items without values can join.
    return Look == other.Look && Geometry == other.Geometry && FirstIndex == other.FirstIndex && Values == other.Values &&
           Mirrored == other.Mirrored;
}

void DrawList::Begin(const Camera& camera, std::string_view tag, const Material* replacement)
{
    // The camera, the tag's text and the replacement are referred to, not copied, and must outlive
    // their use by Add and Draw.
    _camera = &camera;
    // Depth is measured along the view direction, not from the eye: a point 4 ahead and 3 to the
    // side has depth 4, not 5.
    _eye = Plane(camera.GetTransform().Forward(), camera.GetTransform().Position());
    _tag = tag;
    _replacement = replacement;
    _items.clear();
    _matrices.clear();
}

void DrawList::Add(Renderer& renderer, const Bounds& bounds)
{
    const std::vector<Ref<Material>>& materials = renderer.Materials();
    if (!_tag.empty() &&
        std::ranges::none_of(materials, [this](const Ref<Material>& look) { return look && look->HasTag(_tag); }))
        return;
    Matrix4 matrix = renderer.GetTransform().LocalToWorld();
    if (const Mesh* mesh = renderer.PrepareMesh(*_camera, matrix))
        Add(*mesh, matrix, materials, renderer.Properties(), bounds, renderer.SortingOrder);
}

void DrawList::Add(const Mesh& mesh, const Matrix4& matrix, std::span<const Ref<Material>> materials, const PropertyBlock& values,
                   const Bounds& bounds, int sortingOrder)
{
    // Without this test, `materials.size() - 1` below would wrap around for an empty list.
    if (materials.empty() || mesh.IndexCount() == 0)
        return;
    const float depth = _eye.SignedDistance(bounds.Center);
    // A depth that is not a number would break the strict order that the sort relies on.
    if (!std::isfinite(depth))
        return;
    // The sign of the determinant: a scale of (-1, 1, 1) gives -1. Such a matrix reverses the
    // winding of the triangles, which Draw makes up for.
    const bool mirrored = Dot(Cross(Vector3(matrix[0]), Vector3(matrix[1])), Vector3(matrix[2])) < 0.0f;

    for (std::size_t part = 0; part < std::max<std::size_t>(mesh.Parts.size(), 1); ++part)
    {
        // Parts beyond the last material reuse it: three parts with two materials take 0, 1 and 1.
        const Material* look = materials[std::min(part, materials.size() - 1)].Get();
        if (!look || (_replacement && !look->IsOpaque()))
            continue;
        const int pass = _tag.empty() ? 0 : look->HasTag(_tag) ? look->GetShader()->FindPass(_tag) : -1;
        if (pass < 0)
            continue;
        const std::uint32_t first = mesh.Parts.empty() ? 0 : mesh.Parts[part].FirstIndex;
        const auto count = mesh.Parts.empty() ? static_cast<std::uint32_t>(mesh.IndexCount()) : mesh.Parts[part].IndexCount;
        // The matrix index is that of the entry appended after the loop, which all parts of the
        // mesh share. Mesh and values are kept by address, so they must live until the list is
        // drawn.
        _items.push_back({&mesh, _replacement ? _replacement : look, values.IsEmpty() || _replacement ? nullptr : &values, first,
                          count, static_cast<std::uint32_t>(_matrices.size()), pass, sortingOrder, depth, mirrored});
    }
    // Transposed, the first three columns hold the rows of the matrix; the constant last row is
    // dropped, which leaves 48 bytes instead of 64.
    _matrices.emplace_back(glm::transpose(matrix));
}

void DrawList::End()
{
    std::ranges::sort(_items, &Item::DrawsBefore);
    _firstTransparent = 0;
    _sortedMatrices.clear();
    for (const Item& item : _items)
    {
        // Adds 1 for each opaque item. As those sort first, the count is also the index of the
        // first transparent one.
        _firstTransparent += item.Look->Queue < Material::TransparentQueue;
        _sortedMatrices.push_back(_matrices[item.Matrix]);
    }
    Device& device = *Device::Current();
    if (device.Notes())
        device.Note(_sortedMatrices.data(), BytesOf(_sortedMatrices));
    // The matrices have been noted by now, so a dry run still counts them in the fingerprint but
    // leaves the instance buffer alone.
    if (device.DryRun)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, device.InstanceBuffer.Get());
    glBufferData(GL_ARRAY_BUFFER, BytesOf(_sortedMatrices), _sortedMatrices.data(), GL_STREAM_DRAW);
}

void DrawList::Draw(std::size_t first, std::size_t end) const
{
    Device& device = *Device::Current();
    const Item* current = nullptr; // The item whose material and values are in use
    for (std::size_t next = first; first < end; first = next)
    {
        const Item& item = _items[first];
        // An item shares a draw with itself, so a run has at least one item and the outer loop
        // moves on.
        while (next < end && _items[next].SharesDrawWith(item))
            ++next;

        if (!current || current->Look != item.Look || current->Values != item.Values)
        {
            if (!ShaderProgram::Use(*item.Look, item.Pass, item.Values))
                continue;
            device.Apply(item.Look->State);
            current = &item;
        }
        if (device.Notes())
        {
            device.Note(item.Geometry), device.Note(item.Geometry->Version()), device.Note(item.FirstIndex);
            device.Note(item.IndexCount), device.Note(next - first), device.Note(item.Mirrored);
            if (device.DryRun)
                continue;
        }

        const GLenum indexType = BindMesh(*item.Geometry);
        // An upload in BindMesh may have left the mesh's vertex buffer bound, and the pointers
        // below take whichever buffer is bound. They carry the start of the run: for first = 10,
        // row 1 begins at byte 10 * 48 + 16 = 496.
        glBindBuffer(GL_ARRAY_BUFFER, device.InstanceBuffer.Get());
        for (GLuint row = 0; row < 3; ++row)
            glVertexAttribPointer(ModelRowSlot + row, 4, GL_FLOAT, GL_FALSE, sizeof(glm::mat3x4),
                                  reinterpret_cast<const void*>(first * sizeof(glm::mat3x4) + row * sizeof(Vector4)));
        if (item.Mirrored)
            glFrontFace(GL_CCW);
        glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(item.IndexCount), indexType,
                                reinterpret_cast<const void*>(item.FirstIndex * IndexSize(indexType)),
                                static_cast<GLsizei>(next - first));
        // Put back at once, as the next run expects clockwise fronts.
        if (item.Mirrored)
            glFrontFace(GL_CW);
        // Counts triangles: 300 indices drawn for 4 instances make 400.
        device.CountDraw(item.IndexCount / 3 * (next - first));
    }
}
}
