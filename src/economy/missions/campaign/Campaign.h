#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/VehicleKind.h"

#include <vector>

namespace Autoryn::Economy
{
class IMission;
class IMissionPack;

/// Every mission that the configuration describes, and the packs that they form. Both lists are rebuilt by each configuration.
class Campaign : public AbstractEntity, public virtual IConfigurable, public virtual IChangable, public virtual ITimeDependent
{
public:
    AUTORYN_REFLECTED(Campaign);

    /// The description of a campaign mission.
    struct MissionInfo
    {
        AUTORYN_REFLECTED(MissionInfo);

        MissionInfo() = default;
        MissionInfo(std::string_view requiredVehicle, std::string name, std::string shortDescription,
                    Economy::VehicleKind vehicleKind, std::string parentMissionId, std::string tag);

        std::string RequiredVehicle; // In lower case
        std::string Name;
        std::string ShortDescription;
        Economy::VehicleKind VehicleKind = Economy::VehicleKind::None;
        std::string ParentMissionId;
        std::string Tag;
        int SequenceTotalCountWithTag = 0;
        int IndexInGroupTag = 0; // -1 while the configuration is still placing the mission
    };

    explicit Campaign(std::vector<Ref<IMission>> missions = {}) : _missions(std::move(missions)) {}

    void ApplyConfig(IConfig& config) override;
    void UpdateTime(float deltaTime) override;

    /// In table order.
    std::vector<Ref<IMission>>& Missions() { return _missions; }
    const std::vector<Ref<IMission>>& Missions() const { return _missions; }
    /// One for each tag. The packs initialise and advance the missions.
    std::vector<Ref<IMissionPack>>& MissionPacks() { return _missionPacks; }
    const std::vector<Ref<IMissionPack>>& MissionPacks() const { return _missionPacks; }

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    std::vector<Ref<IMission>> _missions;
    std::vector<Ref<IMissionPack>> _missionPacks;
};
}
