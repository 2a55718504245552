#pragma once

#include "baker/kit/Raster.h"

#include <string>

namespace Autoryn::Baker
{
/// Gathers portraits and packs them into a page of the card atlas.
class Icons
{
public:
    /// The same picture under each of the names.
    void Add(std::vector<std::string> names, Mesh mesh, const Portrait& portrait);
    void Write(Bakery& bakery, const std::string& page);

private:
    struct Icon
    {
        std::vector<std::string> Names;
        Mesh Subject;
        Portrait Pose;
    };

    std::vector<Icon> _icons;
};
}
