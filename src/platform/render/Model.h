#pragma once

#include "platform/scene/Mesh.h"

#include <filesystem>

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
    static Ref<Model> Read(const std::filesystem::path& file);

    /// The first one for an empty name; none for an unknown one.
    Ref<Mesh> FindMesh(std::string_view name) const;

    std::vector<Ref<Mesh>> Meshes;
    std::vector<ModelNode> Nodes; // No node has two parents
    std::vector<std::size_t> Roots;
};
}
