/*
 * Reads glTF models in two halves: Parse loads and parses the file, and the function it returns
 * builds the meshes and then the nodes through Make. Everything with a direction or place is
 * mirrored along x on the way, and the winding of the triangles is turned to match. For a .glb
 * file, Make also notes where the lists of an unskinned mesh lie in the file, so that the mesh can
 * read them again later, through the same ReadMesh as at load. Errors leave either half with the
 * file's name in the message.
 */
#include "platform/render/Model.h"

#include "platform/base/Error.h"

#include <cstring>
#include <fstream>
#include <glm/gtx/matrix_decompose.hpp>
#include <limits>
#include <map>
#include <optional>
#include <tiny_gltf.h>

namespace Autoryn
{
namespace
{
// Turns glTF's right-handed space into a left-handed one by flipping x. It is its own inverse,
// which ReadSkin relies on.
const Vector3 Mirror(-1.0f, 1.0f, 1.0f);

template <class T>
const T& At(const std::vector<T>& list, int index)
{
    // The parser marks a missing reference with -1, so a reference that is needed but absent fails
    // here too.
    if (index < 0 || index >= std::ssize(list))
        Fail("it refers to an item that it does not hold");
    return list[static_cast<std::size_t>(index)];
}

/// Reads the elements of one accessor, of any component type, within the bounds of its buffer.
class Elements
{
public:
    // This keeps a reference to the accessor and a pointer into the buffer, so the file must
    // outlive it.
    Elements(const tinygltf::Model& file, int index) : _accessor(At(file.accessors, index))
    {
        const tinygltf::BufferView& view = At(file.bufferViews, _accessor.bufferView);
        const std::vector<unsigned char>& bytes = At(file.buffers, view.buffer).data;
        const int stride = _accessor.ByteStride(view);
        // The parser gives a stride of -1 for a layout that it cannot work out. Sparse accessors
        // keep some values elsewhere, which Component would not find.
        if (stride <= 0 || _accessor.sparse.isSparse)
            Fail("it has an accessor of an unknown layout");
        _stride = static_cast<std::size_t>(stride);
        _componentSize =
            static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(_accessor.componentType)));
        _components = tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(_accessor.type));
        const std::size_t start = view.byteOffset + _accessor.byteOffset;
        // The offsets and the count are first held against the buffer one by one, since huge
        // values from a file could wrap around in the sum below. The last element needs only its
        // own size, not a whole stride: 3 positions of 12 bytes at a stride of 16 take 2 * 16 + 12
        // = 44 bytes.
        if (std::max({view.byteOffset, _accessor.byteOffset, Count()}) > bytes.size() ||
            (Count() > 0 &&
             start + (Count() - 1) * _stride + _componentSize * static_cast<std::size_t>(_components) > bytes.size()))
            Fail("it has an accessor that reaches beyond its buffer");
        _first = bytes.data() + start;
    }

    std::size_t Count() const { return _accessor.count; }

    double Component(std::size_t element, int component) const
    {
        if (component >= _components)
            Fail("it has an accessor with too few components");
        const unsigned char* at = _first + element * _stride + static_cast<std::size_t>(component) * _componentSize;
        switch (_accessor.componentType)
        {
        case TINYGLTF_COMPONENT_TYPE_FLOAT: return Load<float>(at);
        case TINYGLTF_COMPONENT_TYPE_BYTE: return Load<std::int8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return Load<std::uint8_t>(at);
        case TINYGLTF_COMPONENT_TYPE_SHORT: return Load<std::int16_t>(at);
        case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return Load<std::uint16_t>(at);
        default: return Load<std::uint32_t>(at);
        }
    }

    /// Components that the element lacks read as 1.
    Vector4 Vector(std::size_t element) const
    {
        // A colour of three components thus gets an alpha of 1.
        Vector4 vector(1.0f);
        for (int i = 0; i < std::min(_components, 4); ++i)
            vector[i] = static_cast<float>(Component(element, i));
        return vector;
    }

private:
    template <class T>
    double Load(const unsigned char* at) const
    {
        T value;
        // An element may lie at an address that is not aligned for its type, so it is copied
        // rather than read through a cast pointer.
        std::memcpy(&value, at, sizeof value);
        // Normalized integers are scaled by the largest value of their type: an unsigned byte of
        // 51 gives 51 / 255 = 0.2.
        return std::is_integral_v<T> && _accessor.normalized ? static_cast<double>(value) / std::numeric_limits<T>::max() : value;
    }

    const tinygltf::Accessor& _accessor;
    const unsigned char* _first = nullptr;
    std::size_t _stride = 0;
    std::size_t _componentSize = 0;
    int _components = 0;
};

std::size_t VertexCount(const tinygltf::Model& file, const tinygltf::Primitive& primitive)
{
    const auto position = primitive.attributes.find("POSITION");
    // Without positions this counts 0 instead of failing; ReadVertices then fails with the mesh's
    // name.
    return position == primitive.attributes.end() ? 0 : Elements(file, position->second).Count();
}

std::size_t IndexCount(const tinygltf::Model& file, const tinygltf::Primitive& primitive)
{
    // Without an index list each vertex is used once, in order.
    return primitive.indices < 0 ? VertexCount(file, primitive) : Elements(file, primitive.indices).Count();
}

/// `vertices` is the whole mesh's count: each list is sized once, as the town's meshes are most of the game's memory.
void ReadVertices(const tinygltf::Model& file, const tinygltf::Primitive& primitive, std::size_t vertices, Mesh& mesh)
{
    const std::size_t first = mesh.Positions.size();
    const auto position = primitive.attributes.find("POSITION");
    if (position == primitive.attributes.end())
        Fail("mesh '{}' has no positions", mesh.Name);
    const std::size_t count = Elements(file, position->second).Count();

    // A list that only some primitives have is filled with defaults for the others.
    const auto read = [&](const char* name, auto& list, auto assign) {
        const auto attribute = primitive.attributes.find(name);
        // Say the first primitive has 100 vertices without normals and the second has 50 with
        // them: the list stays empty at first, then grows to 150, and entries 100 to 149 are
        // assigned. A third without normals would still lengthen it, so that it keeps pace with
        // Positions.
        if (attribute != primitive.attributes.end() || !list.empty())
        {
            list.reserve(vertices);
            list.resize(first + count);
        }
        if (attribute == primitive.attributes.end())
            return;
        const Elements elements(file, attribute->second);
        // The lists of a primitive run in parallel, one entry for each position, so a list of
        // another length cannot be matched to the vertices.
        if (elements.Count() != count)
            Fail("mesh '{}' has a {} list of another length", mesh.Name, name);
        for (std::size_t i = 0; i < count; ++i)
            assign(list[first + i], elements.Vector(i));
    };
    const auto mirrored = [](Vector3& to, const Vector4& from) { to = Vector3(from) * Mirror; };
    const auto planar = [](Vector2& to, const Vector4& from) { to = Vector2(from); };
    read("POSITION", mesh.Positions, mirrored);
    read("NORMAL", mesh.Normals, mirrored);
    read("TEXCOORD_0", mesh.Uv, planar);
    read("TEXCOORD_1", mesh.Uv2, planar);
    read("COLOR_0", mesh.Colors, [](Color32& to, const Vector4& from) { to = Color(from.x, from.y, from.z, from.w); });
    read("WEIGHTS_0", mesh.Skin, [](SkinWeights& to, const Vector4& from) { to.Weights = from; });
    // Weights and joints fill the same list. When both are present, this call finds it at its full
    // length already and sets only the Joints of each entry.
    read("JOINTS_0", mesh.Skin, [](SkinWeights& to, const Vector4& from) {
        for (int i = 0; i < 4; ++i)
            to.Joints[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(ToInt(from[i]));
    });
}

Ref<Mesh> ReadMesh(const tinygltf::Model& file, const tinygltf::Mesh& source)
{
    Ref<Mesh> result = MakeRef<Mesh>();
    Mesh& mesh = *result;
    mesh.Name = source.name;
    std::size_t vertices = 0;
    std::size_t indices = 0;
    // A first pass that only counts, so that the lists can be reserved at their full size before
    // the second pass fills them.
    for (const tinygltf::Primitive& primitive : source.primitives)
    {
        vertices += VertexCount(file, primitive);
        indices += IndexCount(file, primitive);
    }
    mesh.Indices.reserve(indices);
    for (const tinygltf::Primitive& primitive : source.primitives)
    {
        if (primitive.mode != TINYGLTF_MODE_TRIANGLES)
            Fail("mesh '{}' is not made of triangles", mesh.Name);
        const std::size_t firstVertex = mesh.Positions.size();
        const std::size_t firstIndex = mesh.Indices.size();
        ReadVertices(file, primitive, vertices, mesh);
        if (primitive.indices < 0)
        {
            for (std::size_t i = firstVertex; i < mesh.Positions.size(); ++i)
                mesh.Indices.push_back(static_cast<std::uint32_t>(i));
        }
        else
        {
            const Elements indices(file, primitive.indices);
            // The file counts indices from the primitive's own first vertex, the mesh from its
            // very first: after a primitive of 100 vertices, index 5 becomes 105.
            for (std::size_t i = 0; i < indices.Count(); ++i)
                mesh.Indices.push_back(
                    static_cast<std::uint32_t>(firstVertex + static_cast<std::size_t>(ToInt64(indices.Component(i, 0)))));
        }
        // Earlier primitives have passed this test, so a remainder can only come from the current
        // one.
        if (mesh.Indices.size() % 3 != 0)
            Fail("mesh '{}' has an incomplete triangle", mesh.Name);
        // Mirroring turns each triangle's front to the back. Swapping two corners, 0 1 2 to 0 2 1,
        // turns it round again. Starting at firstIndex keeps earlier primitives from being swapped
        // twice.
        for (std::size_t i = firstIndex; i < mesh.Indices.size(); i += 3)
            std::swap(mesh.Indices[i + 1], mesh.Indices[i + 2]);
        // Each primitive becomes one part: its range in the shared index list and the path of its
        // material, empty when it has none.
        mesh.Parts.push_back(
            {static_cast<std::uint32_t>(firstIndex), static_cast<std::uint32_t>(mesh.Indices.size() - firstIndex),
             primitive.material < 0 ? std::string() : "materials/" + At(file.materials, primitive.material).name});
    }
    mesh.Commit();
    // A mesh with no material anywhere is only for collision, which reads no normals; should one be drawn all the
    // same, the renderer computes them.
    if (mesh.Normals.empty() && std::ranges::any_of(mesh.Parts, [](const MeshPart& part) { return !part.Material.empty(); }))
        mesh.RecalculateNormals();
    // A skinned mesh is posed from its lists every frame; any other is only read by the device, unless collision or a
    // copy asks for the lists first.
    mesh.Releasable = mesh.Skin.empty();
    return result;
}

/// Where the binary chunk of a .glb file starts, or none when the file is of another kind.
std::optional<std::uint64_t> BinaryChunkStart(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::array<std::uint32_t, 5> header{}; // Magic, version, length, then the JSON chunk's length and type
    // A .gltf file, which is text, ends here, as does a file too short for the header.
    if (!in.read(reinterpret_cast<char*>(header.data()), sizeof header) || header[0] != 0x46546C67u)
        return std::nullopt;
    // The header read above takes 20 bytes. With a JSON chunk of 1000 bytes, the binary chunk
    // begins at 1020 and, after its own length and type, its data at 1028. The sum is made in 64
    // bits so that it cannot wrap.
    const std::uint64_t binary = sizeof header + std::uint64_t(header[3]);
    std::array<std::uint32_t, 2> chunk{};
    if (!in.seekg(static_cast<std::streamoff>(binary)) || !in.read(reinterpret_cast<char*>(chunk.data()), sizeof chunk) ||
        chunk[1] != 0x004E4942u)
        return std::nullopt;
    return binary + sizeof chunk;
}

/// Where one accessor's elements lie in a .glb file, and how they are laid out. A town holds thousands, so it is small:
/// a .glb file is shorter than 4 GB, and the codes of glTF's types and its strides fit 16 bits.
struct StoredList
{
    // Counted from the start of the file, not of the binary chunk.
    std::uint64_t Start = 0;
    // From the first byte of the first element to the last byte of the last, with whatever lies
    // between them when lists are interleaved.
    std::uint32_t Bytes = 0;
    std::uint32_t Count = 0;
    std::int16_t Stride = 0;
    std::int16_t ComponentType = 0;
    std::int16_t Type = 0;
    bool Normalized = false;
};

/// The vertex lists that reading takes, by their glTF names; a file's others are never read.
constexpr std::array<const char*, 7> ReadAttributes{"POSITION", "NORMAL",    "TEXCOORD_0", "TEXCOORD_1",
                                                    "COLOR_0",  "WEIGHTS_0", "JOINTS_0"};

struct StoredAttribute
{
    StoredList List;
    std::uint8_t Name = 0; // Index into ReadAttributes
};

struct StoredPrimitive
{
    std::vector<StoredAttribute> Attributes;
    std::optional<StoredList> Indices;
    std::string Material; // Empty for none
};

/// Enough of one mesh of a .glb file to read its lists again from the file's binary chunk, without the rest of the file.
struct StoredMesh
{
    std::shared_ptr<const std::filesystem::path> File; // Shared by the meshes of the file
    std::string Name;
    std::vector<StoredPrimitive> Primitives;

    void ReadInto(Mesh& mesh) const
    {
        // The same reading as at load, of a file that holds this mesh alone, each list in a buffer of its own.
        tinygltf::Model model;
        tinygltf::Mesh& source = model.meshes.emplace_back();
        source.name = Name;
        std::ifstream in(*File, std::ios::binary);
        const auto add = [&](const StoredList& list) {
            // Each list adds one buffer, one view and one accessor, so the same index fits all
            // three. The offsets stay 0, as the buffer begins with the list's first element.
            const int index = static_cast<int>(model.accessors.size());
            std::vector<unsigned char>& bytes = model.buffers.emplace_back().data;
            bytes.resize(list.Bytes);
            // A file that can no longer be opened ends here too, as seeking fails on a stream that
            // did not open.
            if (!in.seekg(static_cast<std::streamoff>(list.Start)) ||
                !in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
                Fail("the file '{}' has become shorter", File->string());
            tinygltf::BufferView& view = model.bufferViews.emplace_back();
            view.buffer = index;
            view.byteLength = list.Bytes;
            // The stride found at load is given outright, so interleaved lists are stepped through
            // as before, gaps included.
            view.byteStride = static_cast<std::size_t>(list.Stride);
            tinygltf::Accessor& accessor = model.accessors.emplace_back();
            accessor.bufferView = index;
            accessor.componentType = list.ComponentType;
            accessor.type = list.Type;
            accessor.normalized = list.Normalized;
            accessor.count = list.Count;
            return index;
        };
        for (const StoredPrimitive& stored : Primitives)
        {
            tinygltf::Primitive& primitive = source.primitives.emplace_back();
            primitive.mode = TINYGLTF_MODE_TRIANGLES;
            for (const StoredAttribute& attribute : stored.Attributes)
                primitive.attributes[ReadAttributes[attribute.Name]] = add(attribute.List);
            primitive.indices = stored.Indices ? add(*stored.Indices) : -1;
            // The material matters even though the parts are not read again: ReadMesh computes
            // missing normals only for a mesh that has one, and must decide as it did at load. The
            // name is stored bare, as ReadMesh puts "materials/" in front.
            if (!stored.Material.empty())
            {
                primitive.material = static_cast<int>(model.materials.size());
                model.materials.emplace_back().name = stored.Material;
            }
        }
        // Only the lists are taken over from the mesh read here. The target keeps its own name and
        // parts, which loading gave it and which releasing the lists leaves needed.
        Ref<Mesh> read = ReadMesh(model, source);
        mesh.Positions = std::move(read->Positions);
        mesh.Normals = std::move(read->Normals);
        mesh.Colors = std::move(read->Colors);
        mesh.Uv = std::move(read->Uv);
        mesh.Uv2 = std::move(read->Uv2);
        mesh.Skin = std::move(read->Skin);
        mesh.Indices = std::move(read->Indices);
    }
};

/// None when the mesh reads anything that is not plainly in the file's binary chunk.
std::optional<StoredMesh> Store(const std::shared_ptr<const std::filesystem::path>& path, std::uint64_t binary,
                                const tinygltf::Model& file, const tinygltf::Mesh& source)
{
    const auto list = [&](int index) -> std::optional<StoredList> {
        const tinygltf::Accessor& accessor = At(file.accessors, index);
        if (accessor.sparse.isSparse || accessor.bufferView < 0)
            return std::nullopt;
        const tinygltf::BufferView& view = At(file.bufferViews, accessor.bufferView);
        // In a .glb file, the first buffer is the binary chunk when it has no URI; any other
        // buffer lies elsewhere. An empty list is turned away because count - 1 would wrap below.
        if (view.buffer != 0 || !At(file.buffers, 0).uri.empty() || accessor.count == 0)
            return std::nullopt;
        const int stride = accessor.ByteStride(view);
        const auto element =
            static_cast<std::size_t>(tinygltf::GetComponentSizeInBytes(static_cast<std::uint32_t>(accessor.componentType)) *
                                     tinygltf::GetNumComponentsInType(static_cast<std::uint32_t>(accessor.type)));
        // For 24 positions of 12 bytes interleaved at a stride of 32, this is 23 * 32 + 12 = 748.
        const std::size_t bytes = (accessor.count - 1) * static_cast<std::size_t>(stride) + element;
        // These limits make the narrower fields of StoredList wide enough. The count needs no test
        // of its own, since at a stride of 1 or more it does not exceed the bytes.
        if (stride <= 0 || stride > std::numeric_limits<std::int16_t>::max() || bytes > std::numeric_limits<std::uint32_t>::max())
            return std::nullopt;
        // The view's offset counts from the start of the chunk's data and the accessor's from the
        // start of the view, so the three add up to a place in the file.
        return StoredList{binary + view.byteOffset + accessor.byteOffset,
                          static_cast<std::uint32_t>(bytes),
                          static_cast<std::uint32_t>(accessor.count),
                          static_cast<std::int16_t>(stride),
                          static_cast<std::int16_t>(accessor.componentType),
                          static_cast<std::int16_t>(accessor.type),
                          accessor.normalized};
    };

    StoredMesh stored{path, source.name, {}};
    stored.Primitives.reserve(source.primitives.size());
    for (const tinygltf::Primitive& primitive : source.primitives)
    {
        StoredPrimitive& kept = stored.Primitives.emplace_back();
        kept.Attributes.reserve(primitive.attributes.size());
        for (const auto& [name, accessor] : primitive.attributes)
        {
            const auto read = std::ranges::find(ReadAttributes, name);
            // Skipped before its list is looked at, so an attribute that is never read cannot keep
            // the mesh from being stored.
            if (read == ReadAttributes.end())
                continue;
            std::optional<StoredList> found = list(accessor);
            if (!found)
                return std::nullopt;
            kept.Attributes.push_back({*found, static_cast<std::uint8_t>(read - ReadAttributes.begin())});
        }
        // A negative index means that the primitive has no index list, which Indices then shows by
        // staying empty. A list that cannot be stored gives up the whole mesh.
        if (primitive.indices >= 0 && !(kept.Indices = list(primitive.indices)))
            return std::nullopt;
        if (primitive.material >= 0)
            kept.Material = At(file.materials, primitive.material).name;
    }
    return stored;
}

void ReadSkin(const tinygltf::Model& file, const tinygltf::Skin& skin, ModelNode& node)
{
    const Matrix4 mirror = Compose({}, {}, Mirror);
    std::vector<MeshJoint>& joints = node.Geometry->Joints;
    // The joints belong to the mesh, and several nodes may share one. Each comes here in turn, and
    // their joints must not add up.
    joints.clear();
    for (int joint : skin.joints)
    {
        joints.push_back({At(file.nodes, joint).name, Matrix4(1.0f)});
        // Bones are kept as indices, since a joint's node may come later in the file and not be
        // made yet. ReadNodes adds nodes in the file's order, so the file's index is also the
        // index into the model's Nodes.
        node.Bones.push_back(static_cast<std::size_t>(joint));
    }
    // Without matrices each joint keeps the identity set above, which is glTF's default.
    if (skin.inverseBindMatrices < 0)
        return;
    const Elements matrices(file, skin.inverseBindMatrices);
    for (std::size_t joint = 0; joint < std::min(joints.size(), matrices.Count()); ++joint)
    {
        Matrix4& matrix = joints[joint].InverseBind;
        // Both glTF and glm store matrices column by column: number 13 goes to column 3, row 1,
        // the move along y.
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = static_cast<float>(matrices.Component(joint, i));
        // The matrix now takes mirrored points to mirrored points: the first mirror undoes the
        // flip and the last restores it. A move of 2 along x becomes -2, while one along y stays
        // as it is.
        matrix = mirror * matrix * mirror;
    }
}

void ReadPose(const tinygltf::Node& source, ModelNode& node)
{
    const auto vector = [](const std::vector<double>& n) { return Vector3(n[0], n[1], n[2]); };
    // The parser leaves a list empty when the file does not give it, and the node then keeps its
    // default.
    if (source.translation.size() == 3)
        node.Position = vector(source.translation);
    if (source.scale.size() == 3)
        node.Scale = vector(source.scale);
    // glTF puts w last, while the constructor takes it first.
    if (source.rotation.size() == 4)
        node.Rotation = Quaternion(static_cast<float>(source.rotation[3]), vector(source.rotation));
    // A node may give one matrix instead of the three parts. It is split into them, and any skew
    // or perspective is dropped.
    if (source.matrix.size() == 16)
    {
        Matrix4 matrix;
        for (int i = 0; i < 16; ++i)
            matrix[i / 4][i % 4] = static_cast<float>(source.matrix[static_cast<std::size_t>(i)]);
        Vector3 skew;
        Vector4 perspective;
        glm::decompose(matrix, node.Scale, node.Rotation, node.Position, skew, perspective);
    }
    node.Position *= Mirror;
    // In the mirror, a turn about x stays the same and a turn about y or z runs the other way: 30
    // degrees about y become -30. The scale needs no change. This comes after both ways of reading
    // the pose, so it holds for either.
    node.Rotation = Quaternion(node.Rotation.w, node.Rotation.x, -node.Rotation.y, -node.Rotation.z);
}

void ReadNodes(const tinygltf::Model& file, Model& model)
{
    std::vector<bool> hasParent(file.nodes.size());
    for (const tinygltf::Node& source : file.nodes)
    {
        ModelNode& node = model.Nodes.emplace_back();
        node.Name = source.name;
        ReadPose(source, node);
        // The meshes must be in the model by now, in the file's order, for the file's index to
        // find the right one.
        if (source.mesh >= 0)
            node.Geometry = At(model.Meshes, source.mesh);
        if (source.skin >= 0 && node.Geometry)
            ReadSkin(file, At(file.skins, source.skin), node);
        for (int child : source.children)
        {
            // At also checks the child's index, which is used on hasParent right after.
            const std::string& name = At(file.nodes, child).name;
            const auto index = static_cast<std::size_t>(child);
            if (hasParent[index])
                Fail("node '{}' has two parents", name);
            hasParent[index] = true;
            node.Children.push_back(index);
        }
    }
    // Roots can only be told once all children have been seen, as a parent may come after its
    // child. The file's own list of scenes plays no part.
    for (std::size_t node = 0; node < hasParent.size(); ++node)
        if (!hasParent[node])
            model.Roots.push_back(node);
}

/// The second half of reading: the meshes and nodes of a parsed file.
Ref<Model> Make(const std::filesystem::path& file, const tinygltf::Model& source, std::optional<std::uint64_t> binary)
{
    try
    {
        Ref<Model> model = MakeRef<Model>();
        // A mesh that only the device reads holds no lists until it is first drawn: much of the town is loaded long before
        // the player comes near it. Collision meshes, with no material, are copied for collision as the level is built,
        // so they keep their lists until then.
        const auto path = std::make_shared<const std::filesystem::path>(file);
        for (const tinygltf::Mesh& mesh : source.meshes)
        {
            model->Meshes.push_back(ReadMesh(source, mesh));
            Mesh& read = *model->Meshes.back();
            // A mesh keeps its lists for good when there is no binary chunk to read them from, or
            // when it is skinned and needs them every frame.
            if (!binary || !read.Releasable)
                continue;
            std::optional<StoredMesh> stored = Store(path, *binary, source, mesh);
            if (!stored)
                continue;
            // Copies of this function share one StoredMesh through the pointer instead of each
            // holding its lists.
            auto readAgain = [stored = std::make_shared<const StoredMesh>(std::move(*stored))](Mesh& into) {
                stored->ReadInto(into);
            };
            if (std::ranges::all_of(read.Parts, [](const MeshPart& part) { return part.Material.empty(); }))
                read.ReadFromFileWhenCopied(std::move(readAgain));
            else
                read.ReadFromFileWhenNeeded(std::move(readAgain));
        }
        // After the meshes, as nodes refer to them and ReadSkin writes joints into them.
        ReadNodes(source, *model);
        return model;
    }
    catch (const std::exception& error)
    {
        Fail("Cannot read the model '{}': {}", file.string(), error.what());
    }
}
}

// Malformed JSON or a missing file fails here, while errors in the meshes and nodes come only when
// the returned function is called.
std::function<Ref<Model>()> Model::Parse(const std::filesystem::path& file)
{
    try
    {
        tinygltf::TinyGLTF reader;
        auto source = std::make_shared<tinygltf::Model>();
        std::string error;
        std::string warning;
        if (!(file.extension() == ".glb" ? reader.LoadBinaryFromFile(source.get(), &error, &warning, file.string())
                                         : reader.LoadASCIIFromFile(source.get(), &error, &warning, file.string())))
            Fail("{}", error);
        // The function shares ownership of the parsed file, which thus stays in memory for as long
        // as the function or a copy of it is kept. The start of the binary chunk is looked up now,
        // not when the function is called.
        return [file, source, binary = BinaryChunkStart(file)] { return Make(file, *source, binary); };
    }
    catch (const std::exception& error)
    {
        Fail("Cannot read the model '{}': {}", file.string(), error.what());
    }
}

Ref<Mesh> Model::FindMesh(std::string_view name) const
{
    // An empty name gives the first mesh. Of several with the same name the first is found, and
    // with no match the result is null.
    for (const Ref<Mesh>& mesh : Meshes)
        if (name.empty() || mesh->Name == name)
            return mesh;
    return {};
}
}
