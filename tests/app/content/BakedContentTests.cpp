// Whether the game can read what the baker writes.

#include "platform/audio/AudioClip.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Resources.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace Autoryn
{
namespace
{
std::filesystem::path Sources()
{
    return std::filesystem::canonical(Resources::FindFile("layers.json").value()).parent_path() / "../src";
}

TEST(TownTemplates, AllLoad)
{
    const std::vector<std::string> paths = Resources::ListTemplates("Prefabs");
    ASSERT_GT(paths.size(), 300u);
    for (const std::string& path : paths)
        EXPECT_NO_THROW(Resources::RequireTemplate(path)) << path;
    for (int chunk = 0; chunk < 25; chunk++)
        EXPECT_NO_THROW(Resources::RequireTemplate(fmt::format("Scenes/RudIraz_{}", chunk)));
}

TEST(TownTemplates, ThoseThatTheCodeNamesExist)
{
    const std::regex named(R"#("(Prefabs/[\w/]*\w)")#");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sources()))
    {
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; entry.is_regular_file() && std::getline(file, line);)
            if (line.find("Prefabs/") < line.find("//") && std::regex_search(line, match, named))
            {
                found++;
                EXPECT_TRUE(Resources::LoadTemplate(match.str(1))) << match[1] << " in " << entry.path();
            }
    }
    EXPECT_GT(found, 0);
}

TEST(Layers, ThoseThatTheCodeNamesExist)
{
    const std::regex call(R"#((LayerTable::Find\(|LayerMask::Named\(\{)"[^)]*)#"), name(R"#("(\w+)")#");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sources()))
    {
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; entry.is_regular_file() && std::getline(file, line);)
            if (line.find("Layer") != line.npos && std::regex_search(line, match, call))
            {
                for (std::sregex_iterator layer(match[0].first, match[0].second, name), end; layer != end; ++layer, found++)
                    EXPECT_GE(LayerTable::Find(layer->str(1)), 0) << layer->str(1) << " in " << entry.path();
            }
    }
    EXPECT_GE(found, 18);
}

TEST(BakedMusic, DecodesWithoutClipping)
{
    for (const std::string file : {"sounds/Promenade", "sounds/Workshop"})
    {
        const Ref<AudioClip> clip = Resources::Require<AudioClip>(file);
        const int peak = std::ranges::max(clip->Samples());
        EXPECT_GT(clip->Length(), 10.0f) << file;
        EXPECT_TRUE(peak > 8000 && peak < 32767) << file << " peaks at " << peak;
    }
}
}
}
