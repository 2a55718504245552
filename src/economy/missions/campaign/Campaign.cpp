/*
 * Holds the configured missions with their packs and ties them into the entity lifecycle. Both
 * lists are reported as children, but initialising, uninitialising and time updates go to the
 * packs alone. A mission that belongs to no pack therefore gets none of these calls from here.
 */
#include "economy/missions/campaign/Campaign.h"

#include "economy/missions/IMissionPack.h"
#include "platform/base/Describe.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(Campaign, AbstractEntity)
{
    type.FullName("Autoryn.MissionLogic.Campaign.Campaign")
        .Saved("0", "Missions", &Campaign::_missions)
        .Saved("1", "Id", &Campaign::_id);
}

// The tag's total count and the index in the group are not saved, so a loaded description holds
// their defaults until they are set again.
AUTORYN_DESCRIBE(Campaign::MissionInfo)
{
    type.FullName("Autoryn.MissionLogic.Campaign.Campaign+MissionInfo")
        .Saved("0", "RequiredVehicle", &MissionInfo::RequiredVehicle)
        .Saved("2", "Name", &MissionInfo::Name)
        .Saved("3", "ShortDescription", &MissionInfo::ShortDescription)
        .Saved("5", "VehicleKind", &MissionInfo::VehicleKind)
        .Saved("7", "ParentMissionId", &MissionInfo::ParentMissionId)
        .Saved("8", "Tag", &MissionInfo::Tag);
}

Campaign::MissionInfo::MissionInfo(std::string_view requiredVehicle, std::string name, std::string shortDescription,
                                   Economy::VehicleKind vehicleKind, std::string parentMissionId, std::string tag)
    : RequiredVehicle(ToLower(requiredVehicle)), Name(std::move(name)), ShortDescription(std::move(shortDescription)),
      VehicleKind(vehicleKind), ParentMissionId(std::move(parentMissionId)), Tag(std::move(tag))
{
}

void Campaign::CollectChildren(EntityList& children) const
{
    children.Add(_missionPacks, _missions);
}

void Campaign::OnInitialize()
{
    // The missions are left out because their packs initialise them; adding them here would do it
    // twice.
    EntityList().Add(_missionPacks).Initialize();
}

void Campaign::OnUninitialize()
{
    EntityList().Add(_missionPacks).Uninitialize();
}

void Campaign::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void Campaign::UpdateTime(float deltaTime)
{
    // Walks a copy, so a pack's update may change the list without breaking the loop, and each
    // pack stays alive until its turn is over.
    for (const Ref<IMissionPack>& pack : std::vector(_missionPacks))
        pack->UpdateTime(deltaTime);
}
}
