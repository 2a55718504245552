#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/VehicleKind.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace Autoryn::Economy
{
class AbstractMissionSlot;
class IMission;
class IMissionPack;
class MissionPack;

/// The mission slots and the campaign's packs for one kind of vehicle, and which pack is selected.
class CityState : public AbstractEntity, public virtual IChangable, public virtual IConfigurable
{
public:
    AUTORYN_REFLECTED(CityState);

    static int RequiredCampaignMissions();

    explicit CityState(VehicleKind vehicleKind = VehicleKind::None) : _vehicleKind(vehicleKind) {}

    void ApplyConfig(IConfig& config) override;

    VehicleKind GetVehicleKind() const { return _vehicleKind; }
    bool IsActive() const { return _isActive; }
    void SetIsActive(bool isActive);
    std::vector<Ref<AbstractMissionSlot>>& MissionSlots() { return _missionSlots; }

    const std::vector<Ref<IMissionPack>>& MissionPacks() const { return _missionPacks; }
    void AddMissionPack(const Ref<IMissionPack>& pack);
    void RemoveMissionPack(Ref<IMissionPack> pack);
    const Ref<IMissionPack>& SelectedMissionPack() const { return _selectedMissionPack; }
    void SetSelectedMissionPack(Ref<IMissionPack> pack);

    Event<Ref<IMission>, float> MissionStarted;
    Event<Ref<IMission>, bool> MissionFinished;
    Event<Ref<IMissionPack>, Ref<IMissionPack>> SelectedMissionPackChanged; // New, old
    /// Raised when any pack is completed, and twice for the selected one.
    Event<> SelectedMissionPackCompleted;
    Event<Ref<IMissionPack>> MissionPackAdded;
    Event<Ref<IMissionPack>> MissionPackRemoved;

protected:
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void OnPackIsSelectedChanged(const Ref<IMissionPack>& pack, bool isSelected);

    VehicleKind _vehicleKind;
    bool _isActive = false;
    std::vector<Ref<AbstractMissionSlot>> _missionSlots;
    std::vector<Ref<IMissionPack>> _missionPacks;
    std::unordered_map<const IMissionPack*, Connections> _packConnections;
    Ref<IMissionPack> _selectedMissionPack;
    Connection _selectedPackCompleted;
    /// Carries the selection over a change of configuration. A new state looks for a pack without a place on the map.
    std::optional<std::string> _selectedMissionPackTag = "";
    Ref<MissionPack> _missionPack; // Only old saves carry one
};
}
