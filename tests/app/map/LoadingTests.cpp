/*
 * Gives one arrow to the campaign mission parking_1 and another to school_1, starts school_1 from
 * the map, then looks in the loaded scene by object name: the first arrow must stand there and the
 * second must not.
 */
#include "MapGame.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "platform/scene/Scene.h"
#include "world/engine/placeholders/FreezingObject.h"

namespace Autoryn::Presentation
{
namespace
{
using Loading = Testing::MapGame;

// What finished campaign missions have left in the town stands there again when the town is loaded for a mission, but the
// mission that starts brings its own things.
TEST_F(Loading, TheTownGetsBackWhatOtherCampaignMissionsLeftThere)
{
    const auto mission = [](std::string_view id) {
        for (const Ref<IMission>& level : ThePlayer().GetCampaign()->Missions())
            if (level->Id() == id)
                return As<BaseCampaignMission>(level);
        // An unknown id ends the test here, so the callers can use the result without a null
        // check.
        throw std::runtime_error("no such mission");
    };
    const CampaignWorldObjectLink left{"Prefabs/Props/Arrow", {31.0f, 0.5f, -12.0f}, {0.0f, 90.0f, 0.0f}};
    // Same prefab as the other link, so the two names must still differ: were they equal, the last
    // check would find the other arrow.
    const CampaignWorldObjectLink own{"Prefabs/Props/Arrow", {40.0f, 0.5f, -12.0f}, {}};
    OpenMap();
    // Both links go in after the save and restart in OpenMap and before the click that loads the
    // town.
    mission("parking_1")->AddCampaignWorldObjectLink(left);
    mission("school_1")->AddCampaignWorldObjectLink(own);
    Play("click Mission1/MissionButton\nclick Actions/StartButton\nuntil mission == school_1\nuntil window HudMenu");
    const Handle<SceneObject> placed = Scene::Instance().FindObject("CampaignWorldObject_" + left.GetName());
    // Stops the test when nothing was found, as the lines below dereference the handle.
    ASSERT_TRUE(placed);
    EXPECT_TRUE(placed->GetComponent<World::FreezingObject>());
    EXPECT_LT(Distance(placed->GetTransform().Position(), {31.0f, 0.5f, -12.0f}), 0.01f);
    EXPECT_NEAR(placed->GetTransform().EulerAngles().y, 90.0f, 0.01f);
    EXPECT_FALSE(Scene::Instance().FindObject("CampaignWorldObject_" + own.GetName()));
}
}
}
