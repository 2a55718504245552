/*
 * Turns triangle meshes into an in-memory glTF model and encodes it as one binary file. Vertices
 * are grouped by finish, and each group becomes a primitive: its corners are welded into shared
 * streams, and each stream is appended to the model's single buffer behind a view and an accessor.
 * The parts of the model refer to each other by index, so several steps rely on the element they
 * need being the last one added.
 */
#include "baker/kit/ModelFile.h"

#include "baker/Bakery.h"
#include "platform/base/Color.h"
#include "platform/base/Error.h"

#include <glm/gtc/type_precision.hpp>
#include <sstream>
#include <tiny_gltf.h>

namespace Autoryn::Baker
{
namespace
{
struct Streams
{
    std::vector<Vector3> Positions;
    std::vector<glm::i8vec4> Normals; // the fourth byte is padding
    std::vector<Color32> Colors;
    std::vector<Vector2> Uvs;
    std::vector<std::array<uint16_t, 4>> Joints;
    std::vector<uint32_t> Indices;
};

// The primitive's finish decides what alpha holds. In Town a window keeps its own alpha and the
// rest get 0. In CarPaint alpha tells the surfaces apart: 0.9 for glass, even when it is also a
// coat, 0.5 for the coat and 0.05 for the rest.
Color32 ColorOf(const Paint& paint, Finish finish)
{
    float alpha = paint.Alpha;
    if (finish == Finish::Town && paint.Material != Finish::Window)
        alpha = 0.0f;
    if (finish == Finish::CarPaint)
        alpha = paint.Material == Finish::Glass ? 0.9f : paint.IsCoat ? 0.5f : 0.05f;
    return Color(Clamp01(paint.Rgb.r), Clamp01(paint.Rgb.g), Clamp01(paint.Rgb.b), alpha);
}

int MaterialIndex(tinygltf::Model& model, std::string_view name)
{
    const auto index = std::ranges::find(model.materials, name, &tinygltf::Material::name) - model.materials.begin();
    // When nothing is found, the index equals the old size, which is just where the new material
    // lands.
    if (index == std::ssize(model.materials))
        model.materials.emplace_back().name = name;
    return static_cast<int>(index);
}

/// Shares equal vertices. glTF is right-handed, so x is negated and each triangle turned over.
Streams Weld(const Mesh& mesh, Finish finish)
{
    Streams streams;
    std::map<std::array<float, 13>, uint32_t> known;
    const Vector3 flip(-1.0f, 1.0f, 1.0f);
    for (size_t i = 0; i < mesh.Vertices.size(); i++)
    {
        // Reads each triangle backwards: i = 3, 4, 5 fetches vertices 5, 4, 3. Negating x alone
        // would turn the faces inside out.
        Vertex vertex = mesh.Vertices[i / 3 * 3 + 2 - i % 3];
        // Keeps nothing but the position, so corners merge wherever they coincide: a box of 36
        // vertices comes down to 8.
        if (finish == Finish::Plain)
            vertex = {vertex.Position};
        if (finish == Finish::CarPaint && vertex.Uv == Vector2())
            vertex.Uv = vertex.Surface.IsCoat ? PaintedUv : UnpaintedUv;
        const Vector3 p = vertex.Position * flip, n = glm::round(vertex.Normal * 127.0f);
        const Color32 color = ColorOf(vertex.Surface, finish);
        const Color c = color.ToColor();
        // The key uses normals and colours already rounded to bytes, so differences that would not
        // survive storage don't keep vertices apart. A new entry maps to the index that its vertex
        // is about to get.
        const auto [entry, isNew] = known.try_emplace(
            {p.x, p.y, p.z, n.x, n.y, n.z, c.R, c.G, c.B, c.A, vertex.Uv.x, vertex.Uv.y, static_cast<float>(vertex.Bone)},
            static_cast<uint32_t>(streams.Positions.size()));
        if (isNew)
        {
            streams.Positions.push_back(p);
            streams.Normals.emplace_back(n * flip, 0);
            streams.Colors.push_back(color);
            streams.Uvs.push_back(vertex.Uv);
            streams.Joints.push_back({vertex.Bone});
        }
        streams.Indices.push_back(entry->second);
    }
    return streams;
}

template <class T>
int AddAccessor(tinygltf::Model& model, const std::vector<T>& items, int type, int componentType)
{
    std::vector<unsigned char>& data = model.buffers[0].data;
    tinygltf::BufferView& view = model.bufferViews.emplace_back();
    view.buffer = 0;
    view.byteOffset = data.size();
    view.byteLength = items.size() * sizeof(T);
    const auto* bytes = reinterpret_cast<const unsigned char*>(items.data());
    data.insert(data.end(), bytes, bytes + view.byteLength);
    // Pads the buffer so that the next view starts at a multiple of 4. Three 16-bit indices take 6
    // bytes and fill 8, while byteLength stays 6.
    data.resize((data.size() + 3) / 4 * 4);

    tinygltf::Accessor& accessor = model.accessors.emplace_back();
    accessor.bufferView = static_cast<int>(model.bufferViews.size()) - 1;
    accessor.count = items.size();
    accessor.type = type;
    accessor.componentType = componentType;
    // Byte components are read back as fractions, 127 as 1 for normals and 255 as 1 for colours.
    // Wider ones, such as joints and indices, keep their values.
    accessor.normalized = tinygltf::GetComponentSizeInBytes(static_cast<uint32_t>(componentType)) == 1;
    return static_cast<int>(model.accessors.size()) - 1;
}

/// A primitive that is left plain is not for drawing, and gets positions only.
tinygltf::Primitive AddPrimitive(tinygltf::Model& model, const Mesh& mesh, Finish finish)
{
    const Streams streams = Weld(mesh, finish);
    tinygltf::Primitive primitive;
    primitive.mode = TINYGLTF_MODE_TRIANGLES;
    primitive.attributes["POSITION"] = AddAccessor(model, streams.Positions, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // glTF requires bounds on positions. Negating x swaps its ends: 1 to 3 becomes -3 to -1. They
    // must be set before the next AddAccessor, while the last accessor is still this one.
    const Bounds bounds = mesh.GetBounds();
    model.accessors.back().minValues = {-bounds.Max().x, bounds.Min().y, bounds.Min().z};
    model.accessors.back().maxValues = {-bounds.Min().x, bounds.Max().y, bounds.Max().z};
    if (finish != Finish::Plain)
    {
        primitive.material = MaterialIndex(model, EnumName(finish));
        primitive.attributes["NORMAL"] = AddAccessor(model, streams.Normals, TINYGLTF_TYPE_VEC3, TINYGLTF_COMPONENT_TYPE_BYTE);
        // The accessor reads three bytes per normal, but the padding byte puts them four apart.
        model.bufferViews.back().byteStride = sizeof(glm::i8vec4);
        model.bufferViews.back().target = TINYGLTF_TARGET_ARRAY_BUFFER;
        primitive.attributes["COLOR_0"] =
            AddAccessor(model, streams.Colors, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE);
    }
    if (std::ranges::any_of(streams.Uvs, [](const Vector2& uv) { return uv != Vector2(); }))
        primitive.attributes["TEXCOORD_0"] = AddAccessor(model, streams.Uvs, TINYGLTF_TYPE_VEC2, TINYGLTF_COMPONENT_TYPE_FLOAT);
    // At most 65534 vertices get short indices, so 65535, which glTF reserves for restarting
    // primitives, never occurs as an index.
    if (streams.Positions.size() < std::numeric_limits<uint16_t>::max())
        primitive.indices = AddAccessor(model, std::vector<uint16_t>(streams.Indices.begin(), streams.Indices.end()),
                                        TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    else
        primitive.indices = AddAccessor(model, streams.Indices, TINYGLTF_TYPE_SCALAR, TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT);
    return primitive;
}
}

ModelFile::ModelFile(std::string path) : _path(std::move(path)), _model(std::make_unique<tinygltf::Model>())
{
    _model->asset.version = "2.0";
    _model->extensionsUsed = _model->extensionsRequired = {"KHR_mesh_quantization"}; // normals are bytes
    // AddAccessor and AddMesh count on this buffer and scene being number 0.
    _model->buffers.emplace_back();
    _model->scenes.emplace_back();
    _model->defaultScene = 0;
}

// Defined where tinygltf::Model is complete, because the header only declares it and unique_ptr
// needs the whole type to delete it.
ModelFile::~ModelFile() = default;

std::string ModelFile::Add(const std::string& name, const Mesh& mesh, Finish plain)
{
    std::map<Finish, Mesh> primitives;
    // Relies on Plain, Window and Glass coming first in Finish. Vertices are sorted one by one, so
    // the three corners of a triangle must share a group or the triangles get mixed up.
    for (const Vertex& vertex : mesh.Vertices)
        primitives[vertex.Surface.Material <= Finish::Glass ? plain : vertex.Surface.Material].Vertices.push_back(vertex);
    return AddMesh(name, primitives);
}

std::string ModelFile::AddCollider(const std::string& name, const Mesh& mesh)
{
    return AddMesh(name, {{Finish::Plain, mesh}});
}

std::string ModelFile::AddMesh(const std::string& name, const std::map<Finish, Mesh>& primitives)
{
    if (primitives.empty())
        Fail("The mesh {} of {} is empty", name, _path);
    tinygltf::Model& model = *_model;
    const int index = static_cast<int>(model.meshes.size());
    model.meshes.emplace_back().name = name;
    for (const auto& [finish, mesh] : primitives)
        model.meshes.back().primitives.push_back(AddPrimitive(model, mesh, finish));
    // The mesh's node must stay the last one added, since AddSkinned attaches the skin to it.
    model.nodes.emplace_back().name = name;
    model.nodes.back().mesh = index;
    model.scenes[0].nodes.push_back(static_cast<int>(model.nodes.size()) - 1);
    return Reference(name);
}

void ModelFile::AddSkinned(const std::string& name, const std::vector<std::pair<std::string, Mesh>>& pieces)
{
    tinygltf::Model& model = *_model;
    tinygltf::Skin skin;
    Mesh whole;
    for (const auto& [joint, piece] : pieces)
    {
        for (Vertex vertex : piece.Vertices)
        {
            // The bone is the piece's position in the joint list, not a node index. It is stored
            // in 8 bits, so pieces beyond 256 would wrap round to the first joints.
            vertex.Bone = static_cast<uint8_t>(skin.joints.size());
            whole.Vertices.push_back(vertex);
        }
        skin.joints.push_back(static_cast<int>(model.nodes.size()));
        model.scenes[0].nodes.push_back(skin.joints.back());
        model.nodes.emplace_back().name = joint;
    }
    AddMesh(name, {{Finish::Town, whole}});
    model.nodes.back().skin = static_cast<int>(model.skins.size());
    model.skins.push_back(skin);

    // Welding the same mesh with the same finish repeats the vertex order that AddPrimitive
    // produced, so joints and weights line up with its positions. Changing the mesh or finish in
    // just one place would break that.
    const Streams streams = Weld(whole, Finish::Town);
    // Full weight on the first of four joint slots; the other three are unused.
    const std::vector weights(streams.Joints.size(), Vector4(1.0f, 0.0f, 0.0f, 0.0f));
    std::map<std::string, int>& attributes = model.meshes.back().primitives[0].attributes;
    attributes["JOINTS_0"] = AddAccessor(model, streams.Joints, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT);
    attributes["WEIGHTS_0"] = AddAccessor(model, weights, TINYGLTF_TYPE_VEC4, TINYGLTF_COMPONENT_TYPE_FLOAT);
}

void ModelFile::Write(Bakery& bakery) const
{
    std::ostringstream bytes;
    if (!tinygltf::TinyGLTF().WriteGltfSceneToStream(_model.get(), bytes, false, true))
        Fail("Cannot encode {}", _path);
    bakery.Write(_path + ".glb", bytes.view());
}
}
