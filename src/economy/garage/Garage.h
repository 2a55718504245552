#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/VehicleParameters.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class VehicleSaleInfo;

/// All vehicles of the game, and the one that is selected.
class Garage : public AbstractEntity, public ITimeDependent, public IConfigurable, public IChangable
{
public:
    AUTORYN_REFLECTED(Garage);

    GuardedEvent<int> TotalAnyComponentUpgradedChanged;
    GuardedEvent<int> TotalLightweightComponentUpgradedChanged;
    GuardedEvent<int> TotalPickupComponentUpgradedChanged;

    // From any vehicle.
    Event<Ref<VehicleSaleInfo>, Vector3g, float> VehicleBeforePositionChanged;
    Event<Ref<VehicleSaleInfo>> VehiclePurchased;
    GuardedEvent<Ref<VehicleSaleInfo>> VehicleUnlocked;

    /// New vehicle, old vehicle.
    GuardedEvent<Ref<VehicleSaleInfo>, Ref<VehicleSaleInfo>> VehicleInfoSelectionChanged;

    // From whichever vehicle is selected.
    GuardedEvent<Ref<VehicleSaleInfo>> SelectedVehicleChanged;
    /// With the previous parameters.
    GuardedEvent<Ref<VehicleSaleInfo>, VehicleParameters> SelectedVehicleParamsChanged;
    GuardedEvent<Ref<VehicleSaleInfo>> SelectedVehicleIsBrokenChanged;
    Event<Ref<CommandResult>> CanStartFreerideChanged;
    /// The result of `CanUpgradeSelectedVehicle`.
    Event<Ref<CommandResult>> CanBuySelectedVehicleChanged;
    Event<Ref<CommandResult>> CanRepairSelectedVehicleChanged;

    /// In the configuration's order, owned or not.
    std::vector<Ref<VehicleSaleInfo>>& VehiclesSaleInfos() { return _vehiclesSaleInfos; }
    const std::vector<Ref<VehicleSaleInfo>>& VehiclesSaleInfos() const { return _vehiclesSaleInfos; }
    /// By its exact id.
    Ref<VehicleSaleInfo> FindVehicle(std::string_view vehicleId) const;
    /// Ignores letter case.
    Ref<VehicleSaleInfo> GetVehicleById(std::string_view vehicleId) const;
    /// Whether the player owns it and may drive it.
    bool HasVehicle(std::string_view vehicleId) const;

    /// Empty only in a garage without vehicles.
    Ref<VehicleSaleInfo> SelectedVehicleInfo() const { return _selectedVehicleInfo; }
    /// The player's own choice: changes the selection, with flags and events, and ends any loan.
    void SetSelectedVehicleInfo(Ref<VehicleSaleInfo> vehicleInfo);
    /// Selects the car that a mission is written for, laying the player's own choice aside until it is given back.
    /// Lending the car the player chose gives it back.
    void LendVehicle(Ref<VehicleSaleInfo> vehicleInfo);
    /// Selects the player's own choice again, if a mission had another car out.
    void GiveBackLentVehicle();
    /// The car the player chose: the selected one, or the one laid aside while a mission has another out.
    Ref<VehicleSaleInfo> ChosenVehicleInfo() const { return _chosenVehicleInfo ? _chosenVehicleInfo : _selectedVehicleInfo; }
    /// Only stores it: for the configuration, and for checking a mission against another vehicle.
    void SetSelectedVehicleInfoSilently(Ref<VehicleSaleInfo> vehicleInfo) { _selectedVehicleInfo = std::move(vehicleInfo); }

    /// The unselected vehicles that carry a badge or, if asked, have missions waiting.
    int GetNewCarsCount(bool withMissions) const;
    /// Sums over the parts of the given vehicle, or else of the selected one.
    int GetNewUpgradeCount(const Ref<VehicleSaleInfo>& vehicle = nullptr) const;
    int GetPossibleUpgradeCount(const Ref<VehicleSaleInfo>& vehicle = nullptr) const;
    int GetNewCustomizeCount(const Ref<VehicleSaleInfo>& vehicle = nullptr) const;
    int GetGarageNotificationCount() const;

    /// Sums of component levels by vehicle kind.
    int TotalAnyComponentUpgraded() const { return _totalAnyComponentUpgraded; }
    int TotalLightweightComponentUpgraded() const { return _totalLightweightComponentUpgraded; }
    int TotalPickupComponentUpgraded() const { return _totalPickupComponentUpgraded; }

    /// Each field's extreme over all vehicles.
    const VehicleParameters& MaxGarageVehicleParams() const { return _maxGarageVehicleParams; }
    const VehicleParameters& MinGarageVehicleParams() const { return _minGarageVehicleParams; }
    /// Also sets the display scale of luxury, and with it every luxury bonus.
    void CalculateAndSetMaxVehiclesParameters();

    // Commands that follow the selection, while initialised.
    Ref<CommandResult> CanStartFreeride() const;
    Ref<CommandResult> CanUpgradeSelectedVehicle() const;
    Ref<CommandResult> CanRepairSelectedVehicle() const;
    const Ref<ICommand>& StartFreerideCmd() const { return _startFreerideCmd; }
    const Ref<ICommand>& UpgradeSelectedVehicleCmd() const { return _upgradeSelectedVehicleCmd; }
    const Ref<ICommand>& RepairSelectedVehicleCmd() const { return _repairSelectedVehicleCmd; }

    void UpdateTime(float deltaTime) override;
    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void CreateCommands();
    void Select(Ref<VehicleSaleInfo> vehicleInfo);
    void Follow(VehicleSaleInfo& vehicle);
    void FollowSelected();
    void UpdateComponentCount(VehicleKind kind);

    std::vector<Ref<VehicleSaleInfo>> _vehiclesSaleInfos;
    Ref<VehicleSaleInfo> _selectedVehicleInfo;
    /// Empty unless a mission has lent another car.
    Ref<VehicleSaleInfo> _chosenVehicleInfo;

    VehicleParameters _maxGarageVehicleParams;
    VehicleParameters _minGarageVehicleParams;
    int _totalAnyComponentUpgraded = 0;
    int _totalLightweightComponentUpgraded = 0;
    int _totalPickupComponentUpgraded = 0;
    Connections _selectedConnections;
    Ref<ICommand> _startFreerideCmd;
    Ref<ICommand> _upgradeSelectedVehicleCmd;
    Ref<ICommand> _repairSelectedVehicleCmd;
};
}
