// The models that templates show on their own, chosen by how their names begin.

#include "baker/Steps.h"
#include "baker/kit/Library.h"
#include "baker/kit/ModelFile.h"

namespace Autoryn::Baker
{
void BakeProps(Bakery& bakery)
{
    const Library library(bakery);
    ModelFile props("models/props");
    std::map<std::string, std::vector<std::pair<std::string, Mesh>>> clothes;
    for (const auto& [name, model] : library.Models())
    {
        Mesh mesh = model.Whole();
        if (name.starts_with("garage_"))
            mesh.Ground(1.6f, 0.78f);
        if (name.starts_with("prop_") || name.starts_with("cargo_") || name.starts_with("garage_"))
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
