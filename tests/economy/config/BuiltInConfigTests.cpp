/*
 * Starts a player on an in-memory save storage and checks the opening state that the settings
 * produce: level 1, six vehicles for sale with "pico" selected, and 24 campaign missions.
 */
#include "economy/config/Config.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/support/TinyConfig.h"

namespace Autoryn::Economy
{
TEST(BuiltInConfig, StartsANewPlayerWithEveryRow)
{
    EntityContainer::Instance().SetPersistanceStorage(MakeRef<MemoryPersistanceStorage>());
    PlayerManager::LoadSettings();
    Player& player = CurrentPlayer();
    EXPECT_EQ(player.GetLevel(), 1);
    EXPECT_EQ(player.GetGarage()->VehiclesSaleInfos().size(), 6u);
    EXPECT_EQ(player.GetGarage()->SelectedVehicleInfo()->Id(), "pico");
    EXPECT_EQ(player.GetCampaign()->Missions().size(), 24u);
}
}
