// The templates of the town and its vehicles, most of which are baked.

#include "platform/scene/Resources.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
TEST(TownTemplates, AllLoad)
{
    const std::vector<std::string> paths = Resources::ListTemplates("Prefabs");
    ASSERT_GT(paths.size(), 300u);
    for (const std::string& path : paths)
        EXPECT_NO_THROW(Resources::RequireTemplate(path)) << path;
    for (int chunk = 0; chunk < 25; chunk++)
        EXPECT_NO_THROW(Resources::RequireTemplate(fmt::format("Scenes/RudIraz_{}", chunk)));
}
}
}
