// The models that templates show on their own, chosen by how their names begin.

#include "baker/Steps.h"
#include "baker/kit/Library.h"
#include "baker/kit/ModelFile.h"

namespace Autoryn::Baker
{
namespace
{
/// Bakes the light of one lamp over the middle of a room, which the sun could not give to all four walls.
Mesh LitFromWithin(Mesh mesh)
{
    const Vector3 lamp(1.5f, 6.0f, -1.0f);
    for (Vertex& vertex : mesh.Vertices)
        if (vertex.Surface.Material == Finish::Plain)
        {
            const Vector3 toLamp = lamp - vertex.Position;
            const float falloff = Lerp(1.0f, 0.8f, (Magnitude(toLamp) - 7.0f) / 10.0f);
            vertex.Surface.Rgb *= Vector3(1.0f, 0.98f, 0.95f) * falloff * (0.76f + 0.3f * Dot(vertex.Normal, Normalized(toLamp)));
        }
    return mesh;
}

/// Bakes a key light from above, in front and to the left into a model that a camera of its own films far from the town, so
/// that it looks the same whatever the town's light.
Mesh LitInStudio(Mesh mesh)
{
    const Vector3 key = Normalized(Vector3(-0.45f, 1.0f, -0.75f));
    for (Vertex& vertex : mesh.Vertices)
        if (vertex.Surface.Material == Finish::Plain)
            vertex.Surface.Rgb *= 0.62f + 0.46f * std::max(0.0f, Dot(vertex.Normal, key));
    return mesh;
}
}

void BakeProps(Bakery& bakery)
{
    const Library library(bakery);
    ModelFile props("models/props");
    std::map<std::string, std::vector<std::pair<std::string, Mesh>>> clothes;
    for (const auto& [name, model] : library.Models())
    {
        Mesh mesh = model.Whole();
        if (name.starts_with("garage_"))
            props.Add(name, LitFromWithin(mesh), Finish::Unlit);
        else if (name.starts_with("studio_"))
            props.Add(name, LitInStudio(mesh), Finish::Unlit);
        else if (name.starts_with("prop_") || name.starts_with("cargo_"))
            props.Add(name, mesh);
        else if (name.starts_with("towed_"))
            props.Add(name, mesh, Finish::CarPaint);
        else if (const size_t dot = name.find('.'); name.starts_with("wear_") && dot != std::string::npos)
            clothes[name.substr(0, dot)].emplace_back(name.substr(dot + 1), mesh);
    }
    for (const auto& [name, pieces] : clothes)
        props.AddSkinned(name, pieces);
    props.Write(bakery);
}
}
