#pragma once

#include "baker/kit/Mesh.h"

#include <memory>
#include <string>

namespace tinygltf
{
class Model;
}

namespace Autoryn::Baker
{
class Bakery;

/// Which shader a mesh is meant for. It decides what the vertices hold, and what their alpha means.
enum class Shading
{
    Town,     // alpha is the glow at night
    Vehicle,  // alpha is the gloss; has texture coordinates
    Unlit,    // alpha is the opacity; has texture coordinates
    Collider, // positions only
};

/// Collects named meshes for one binary glTF file.
class ModelFile
{
public:
    explicit ModelFile(std::string path);
    ~ModelFile();

    /// Returns the name by which templates refer to the mesh.
    std::string Add(const std::string& name, const Mesh& mesh, Shading shading);
    void Write(Bakery& bakery) const;

private:
    std::string _path;
    std::unique_ptr<tinygltf::Model> _model;
};
}
