// The templates of the town and its vehicles, most of which are baked.

#include "platform/scene/Resources.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace Autoryn
{
namespace
{
TEST(TownTemplates, AllLoad)
{
    const std::vector<std::string> paths = Resources::ListTemplates("Prefabs");
    // Without this, an empty list would let the loop below pass.
    ASSERT_GT(paths.size(), 300u);
    for (const std::string& path : paths)
        EXPECT_NO_THROW(Resources::RequireTemplate(path)) << path;
    for (int chunk = 0; chunk < 25; chunk++)
        EXPECT_NO_THROW(Resources::RequireTemplate(fmt::format("Scenes/RudIraz_{}", chunk)));
}

TEST(TownTemplates, ThoseThatTheCodeNamesExist)
{
    const std::filesystem::path sources = std::filesystem::canonical(Resources::FindFile("layers.json").value()).parent_path() / "../src";
    // Captures a whole quoted path that ends in a word character, so a prefix such as
    // "Prefabs/Town/" or a format string with braces is not taken for a template.
    const std::regex named(R"#("(Prefabs/[\w/]*\w)")#");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources))
    {
        std::ifstream file(entry.path());
        std::smatch match;
        // A path after "//" is skipped. On a line without a comment the second find gives npos,
        // the largest value, so the path still counts.
        for (std::string line; entry.is_regular_file() && std::getline(file, line);)
            if (line.find("Prefabs/") < line.find("//") && std::regex_search(line, match, named))
            {
                found++;
                EXPECT_TRUE(Resources::LoadTemplate(match.str(1))) << match[1] << " in " << entry.path();
            }
    }
    // Fails if the scan matched nothing, when no template would have been checked.
    EXPECT_GT(found, 0);
}
}
}
