#include "MapGame.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/ParkingPlace.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "ui/root/maps/MapElementWidget.h"

namespace Autoryn::Presentation
{
namespace
{
using MiniMap = Testing::MapGame;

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
