#pragma once

#include "baker/kit/Mesh.h"

#include <map>
#include <memory>
#include <string>

namespace tinygltf
{
class Model;
}

namespace Autoryn::Baker
{
class Bakery;

// Two spots of every paint mask: one that is never painted, and one that always takes the first colour.
inline const Vector2 UnpaintedUv{0.25f, 0.5f};
inline const Vector2 PaintedUv{0.75f, 0.5f};

/// Collects named meshes for one binary glTF file.
class ModelFile
{
public:
    /// The path has no extension.
    explicit ModelFile(std::string path);
    ~ModelFile();

    /// One primitive for each finish. Returns the name by which templates refer to the mesh.
    std::string Add(const std::string& name, const Mesh& mesh, Finish plain = Finish::Town);
    /// Positions only.
    std::string AddCollider(const std::string& name, const Mesh& mesh);
    /// Each piece is modelled in the space of the joint that it is named after, and moves with that joint alone.
    void AddSkinned(const std::string& name, const std::vector<std::pair<std::string, Mesh>>& pieces);
    std::string Reference(const std::string& name) const { return _path + "#" + name; }
    void Write(Bakery& bakery) const;

private:
    std::string AddMesh(const std::string& name, const std::map<Finish, Mesh>& primitives);

    std::string _path;
    std::unique_ptr<tinygltf::Model> _model;
};
}
