/*
 * Bakes the content folder into the output folder, with all steps or just those named after the
 * two folders. It exits with 0 on success, 1 when a step failed and 2 when a folder is missing
 * from the command line. A step's listed inputs alone decide which content changes make it run
 * again.
 */
#include "baker/Bakery.h"
#include "baker/Steps.h"

#include <fmt/format.h>

using namespace Autoryn::Baker;

int main(int argc, char** argv)
{
    if (argc < 3)
    {
        fmt::print(stderr, "Usage: baker CONTENT_DIR OUTPUT_DIR [STEP...]\n");
        return 2;
    }

    // Each entry: {name, {inputs}, function}.
    std::vector<Step> steps = {
        {"town", {"art/town", "art/shapes", RoadsPrefab}, BakeTown},
        {"vehicles", {"art/vehicles", "art/shapes", "art/textures"}, BakeVehicles},
        {"props", {"art/shapes"}, BakeProps},
        {"textures", {"art/textures"}, BakeTextures},
        {"sprites", {"ui/sprites"}, BakeSprites},
        {"sounds", {"art/sounds"}, BakeSounds},
    };

    const std::vector<std::string> wanted(argv + 3, argv + argc);
    if (!wanted.empty())
        std::erase_if(steps, [&](const Step& step) { return std::ranges::find(wanted, step.Name) == wanted.end(); });
    return RunSteps(steps, argv[1], argv[2]) ? 0 : 1;
}
