#include "MapGame.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/ParkingPlace.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Scene.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "ui/root/maps/WorldMapRender.h"
#include "world/navigation/NavigationSystem.h"
#include "world/navigation/drawing/NavigationVisualizer.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Presentation
{
namespace
{
using MiniMap = Testing::MapGame;

// A corner 20 m ahead, where a driver who reads the minimap begins to turn, is drawn clear beyond the tip of the car's own
// arrow: half as near, it seemed to lie under the arrow while it was still a few seconds away.
TEST_F(MiniMap, ACorner20MetresAheadShowsClearOfTheCarsOwnArrow)
{
    OpenMap();
    Play("click Mission1/MissionButton\nclick Actions/StartButton\nuntil mission == school_1\nwait 1");
    const std::vector<Handle<Ui::MiniMapWidget>> maps = Scene::Instance().FindComponents<Ui::MiniMapWidget>();
    ASSERT_EQ(maps.size(), 1u);
    const auto car = Ui::ViewFactory::GetView<PlayerMiniMapMarkerView>(ThePlayer().GetGarage()->SelectedVehicleInfo());
    ASSERT_TRUE(car);
    const float unitsPerMetre =
        maps.front()->GetComponent<RectTransform>()->Size().y / 2.0f / Ui::WorldMapRender::Instance()->Zoom();
    const float arrow = car->GetComponentsInChildren<Ui::MapElementWidget>().at(0)->GetComponent<RectTransform>()->Size().y;
    EXPECT_GE(20.0f * unitsPerMetre, arrow) << "its tip lies half that far from the middle";
}

// A campaign may mark its target with an object's icon: the place gets a marker of its own, which stays inside the map.
TEST_F(MiniMap, ACampaignTargetWithAnObjectsIconGetsItsOwnMarker)
{
    OpenMap();
    Play("click Mission1/MissionButton\nclick Actions/StartButton\nuntil mission == school_1\nwait 1");
    const std::vector<Ref<IMission>> missions = ThePlayer().GetGarage()->SelectedVehicleInfo()->ActiveMissions();
    ASSERT_EQ(missions.size(), 1u);

    for (const ParkingPlaceVisibility icon : {ParkingPlaceVisibility::ObjectTarget, ParkingPlaceVisibility::ObjectKey})
    {
        const auto place = MakeRef<ParkingPlace>(Vector3g(), 0.0f, EnumName(icon));
        place->SetId(std::string(ParkingPlace::CampaignParkingPrefix) + EnumName(icon));
        place->Register(EntityContainer::Instance());
        place->Initialize();
        place->AddMission(missions.front());
        ThePlayer().GetCity()->AddParkingPlace(place);
        place->Change();
        Play("wait 0.5");
        ASSERT_EQ(place->Visiblity(), icon);

        const auto marker = Ui::ViewFactory::GetView<ObjectTargetParkingPlaceMiniMapMarkerView>(place);
        ASSERT_TRUE(marker) << EnumName(icon);
        EXPECT_TRUE(marker->GetObject().IsActiveInHierarchy());
        EXPECT_FALSE(marker->GetComponentsInChildren<Ui::MapElementWidget>().at(0)->CanBeClamped());
        ThePlayer().GetCity()->RemoveParkingPlace(place);
    }
}

// In the second lesson, once the car is through the car park's way in, the arrow points straight across the tarmac at the
// bay on the left: led on to a point on the aisle before the bay, the line followed the one-way aisle towards the painted P
// in the middle first.
TEST_F(MiniMap, TheSecondLessonsLineLeadsFromTheWayInToTheBay)
{
    Pass("school", 1);
    OpenMap();
    Play(R"(click Mission4/MissionButton
            click Actions/StartButton
            until mission == school_2
            until dialog None
            pace 20
            follow 479.7 -14 479.7 -8 479.1 4 478.6 16 479.1 28 479.7 40 478.5 80 478.5 92 470 96 463 95.5
            wait 2)");
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator);
    EXPECT_TRUE(navigator->IsLeadingAcrossGround()) << "through the way in, the arrow points across the tarmac";
    const std::optional<Vector3> target = World::NavigationSystem::NavigatorTarget();
    ASSERT_TRUE(target);
    EXPECT_NEAR(target->x, 455.4f, 0.5f) << "at the bay, not at a point on the aisle towards the painted P";
    EXPECT_NEAR(target->z, 78.0f, 0.5f);
}

// In the driving test, from where the instructor stops the car short of the car park's way in, and on through the way in,
// the line leads along the driveway's arrows: pointed straight at the box from the pavement, it crossed the grass verge into
// the corner of the car park's fence, and a newcomer who followed it was pinned on the fence's end post.
TEST_F(MiniMap, TheDrivingTestsLineLeadsAlongTheDrivewayNotAcrossTheVerge)
{
    Pass("school", 3);
    OpenMap();
    Play(R"(click Actions/StartButton
            until mission == school_4
            until dialog None
            wait 2
            pace 20
            follow 440 61.7 412 61.7
            key Down down
            until vehicle.speed < 0.3
            key Down up
            until texts has Green
            follow 392 62.5 391 72 391.5 86 391.5 116 391.5 172 389.7 181
            key Down down
            until vehicle.speed < 0.3
            key Down up
            wait 2)");
    const Handle<World::NavigationVisualizer> navigator = World::NavigationVisualizer::Instance();
    ASSERT_TRUE(navigator);
    int frames = 0;
    int across = 0;
    _session.AfterEachFrame = [&] {
        const Handle<World::Vehicle> car = World::CurrentPlayerVehicle();
        if (!car || !navigator->GetObject().IsActiveInHierarchy())
            return;
        ++frames;
        // Short of the way in, on the pavement and the driveway's mouth, a straight arrow to the box crosses the verge.
        if (car->GetTransform().Position().x > 381.0f && navigator->IsLeadingAcrossGround())
            ++across;
    };
    Play("follow 389.7 184 384.5 190.5 378 190 369 190\nkey Down down\nuntil vehicle.speed < 0.3\nkey Down up\nwait 1");
    _session.AfterEachFrame = nullptr;
    EXPECT_GT(frames, 60);
    EXPECT_EQ(across, 0) << "frames in which the line pointed across the verge at the box";
    EXPECT_TRUE(navigator->IsLeadingAcrossGround()) << "on the car park's tarmac, the arrow points straight at the box";
}
}
}
