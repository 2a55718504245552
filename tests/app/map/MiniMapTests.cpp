#include "MapGame.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/ParkingPlace.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Scene.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "ui/root/maps/WorldMapRender.h"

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
}
}
