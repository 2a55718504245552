#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/kit/Raster.h"

namespace Autoryn::Baker
{
void BakeTextures(Bakery& bakery)
{
    for (const std::string& path : bakery.List("art/textures", ".svg"))
        DrawSvg(bakery.ReadText(path)).Write(bakery, std::filesystem::path(path).lexically_relative("art").replace_extension(".png").generic_string());
}
}
