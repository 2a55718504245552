/*
 * Checks the campaign's configuration against the LevelLogic template: it gathers the missions of
 * the template's groups by the names of their objects, then looks up every configured mission_id
 * among them and expects a mission whose name isn't empty.
 */
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"
#include "world/missionlogic/LevelLogic.h"
#include "world/missionlogic/Mission.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
TEST(Campaign, EveryConfiguredMissionHasATemplateAndAName)
{
    std::map<std::string, Handle<Mission>> templates;
    for (const auto& group : Resources::RequireTemplate("Prefabs/LevelLogic")->GetComponent<LevelLogic>()->MissionParkPrefabs)
        for (const Transform* child : group->GetTransform().Children())
            templates[child->GetObject().Name()] = child->GetComponent<Mission>();

    const Json rows = Json::ParseContent(*Resources::ReadFile("config/missions.json"), "missions");
    for (const Json& row : rows.Items())
    {
        // For an id that no template has, the map's operator[] adds an empty handle, which the
        // check below reports with the id.
        const Handle<Mission> mission = templates[row.GetString("mission_id")];
        EXPECT_TRUE(mission && !mission->MissionName().empty()) << row.GetString("mission_id");
    }
}
}
