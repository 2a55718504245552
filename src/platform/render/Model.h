#pragma once

#include "platform/scene/Mesh.h"

#include <filesystem>
#include <functional>

namespace Autoryn
{
struct ModelNode
{
    std::string Name;
    Vector3 Position;
    Quaternion Rotation;
    Vector3 Scale{1.0f};
    Ref<Mesh> Geometry;
    std::vector<std::size_t> Children;
    std::vector<std::size_t> Bones; // The nodes of a skinned mesh's joints
};

/// The meshes and nodes of a glTF file, turned into our left-handed space. As resources, "PATH#NAME" is one of its
/// meshes and "PATH" a template of its nodes.
class Model final : public virtual Object
{
public:
    /// Throws an error that names the file.
    static Ref<Model> Read(const std::filesystem::path& file) { return Parse(file)(); }
    /// The first half of `Read`, which touches nothing but the file and may run on any thread. It returns the second,
    /// which makes the model and runs on the main thread, so that what lasts is not made on a worker.
    static std::function<Ref<Model>()> Parse(const std::filesystem::path& file);

    /// The first one for an empty name; none for an unknown one.
    Ref<Mesh> FindMesh(std::string_view name) const;

    std::vector<Ref<Mesh>> Meshes;
    std::vector<ModelNode> Nodes; // No node has two parents
    std::vector<std::size_t> Roots;
};
}
