#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/city/JobMissionContainer.h"
#include "economy/config/GlobalVariables.h"
#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "platform/base/OrderedMap.h"

#include <optional>
#include <unordered_map>

namespace Autoryn::Economy
{
class CityState;
class IFreerideMission;
class IItemQuantityHolder;
class IMissionPack;
class ItemQuantity;
class ItemQuantityWorldObject;
class ParkingPlace;
class TaxiMission;
class VehicleSaleInfo;
struct ItemQuantityWorldObjectInfo;

/// The freeride world: parking places, loose items, navigation targets, the mission packs on offer and the current job.
/// Only its id survives a save; the rest comes from the configuration and the campaign.
class City : public AbstractEntity, public virtual ITimeDependent, public virtual IConfigurable, public virtual IChangable
{
public:
    AUTORYN_REFLECTED(City);

    using ItemObjects = std::vector<Ref<ItemQuantityWorldObject>>;

    /// The points at which garbage may appear, read from the content while the list is empty.
    static std::vector<ItemQuantityWorldObjectInfo>& GarbageInfos();

    City();
    ~City() override;

    void Unregister(EntityContainer& container) override;
    void ApplyConfig(IConfig& config) override;
    void UpdateTime(float deltaTime) override;

    const GlobalVariables& GetGlobalVariables() const { return _globalVariables; }
    void SetGlobalVariables(const GlobalVariables& variables) { _globalVariables = variables; }

    // States and packs
    const OrderedMap<VehicleKind, Ref<CityState>>& States() const { return _states; }
    /// Leaves one new state for all kinds of vehicle, as a new city has. A loaded city needs this, as states are not saved.
    void ResetStates();
    const Ref<CityState>& ActiveState() const { return _activeState; }
    std::vector<Ref<IMissionPack>> GetMissionPacks() const;
    Ref<IMissionPack> GetSelectedMissionPack() const;
    /// Also selects the pack's vehicle (below) if the player owns it. False without an active state.
    bool SetSelectedMissionPack(Ref<IMissionPack> pack);
    /// The vehicle that the pack's missions and jobs are driven in: the one it requires, unless it is finished and the chosen
    /// vehicle is an owned one that the pack admits and that has jobs of its kind. None when the garage has no such vehicle.
    Ref<VehicleSaleInfo> GetMissionPackVehicle(const IMissionPack& pack) const;

    // Jobs
    JobMissionContainer& GetJobMissionContainer() { return _jobMissionContainer; }
    void AddMissions(const std::vector<Ref<IMission>>& missions);
    void RemoveMission(const Ref<IFreerideMission>& mission);

    // Parking places
    std::vector<Ref<ParkingPlace>>& ParkingPlaces() { return _parkingPlaces; }
    void AddParkingPlace(const Ref<ParkingPlace>& place);
    void RemoveParkingPlace(Ref<ParkingPlace> place);

    // Items in the streets, on parking places and on vehicles
    const ItemObjects& ItemQuantityObjects() const { return _itemQuantityObjects; }
    /// Ordered by item type.
    ItemObjects GetItemsByOwner(const Ref<IItemQuantityHolder>& owner) const;
    ItemObjects GetGarbage() const;
    void AddItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item);
    void RemoveItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item);
    /// Ignores an item that already has a holder.
    void AttachItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, Ref<IItemQuantityHolder> owner, bool raiseEvent = true);
    void DetachItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, bool raiseEvent = true);
    /// Detaches, then attaches.
    void MoveItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, Ref<IItemQuantityHolder> owner);
    /// Detaches, then removes.
    void DiscardItemQuantityWorldObject(Ref<ItemQuantityWorldObject> item, bool raiseEvent = true);
    /// Seconds. Each item may lie free for one to two times this long.
    float WorldObjectExpireTimeLimit() const { return _worldObjectExpireTimeLimit; }
    void SetWorldObjectExpireTimeLimit(float limit) { _worldObjectExpireTimeLimit = limit; }

    // Navigation
    /// Where the player is being guided.
    const std::optional<Vector3g>& PlayerNavigationTarget() const { return _playerNavigationTarget; }
    void SetPlayerNavigationTarget(std::optional<Vector3g> target);
    /// What the running mission suggests. Every write raises the event, changed or not.
    const std::vector<Vector3g>& PossibleNavigationTargets() const { return _possibleNavigationTargets; }
    void SetPossibleNavigationTargets(std::vector<Vector3g> targets);
    void SetPossibleNavigationTarget(std::optional<Vector3g> target);
    void ClearNavigationTargetForce() { SetPossibleNavigationTargets({}); }

    Event<Ref<CityState>, Ref<CityState>> ActiveCityStateSwitched;          // New, old
    Event<Ref<IMissionPack>, Ref<IMissionPack>> SelectedMissionPackChanged; // New, old
    Event<> SelectedMissionPackCompleted;
    Event<Ref<IMissionPack>> MissionPackAdded;
    Event<Ref<IMissionPack>> MissionPackRemoved;
    Event<Ref<IMission>> MissionStarted;
    Event<Ref<IMission>, bool> MissionFinished; // True on success
    Event<Ref<TaxiMission>> TaxiMissionAdded;
    Event<Ref<TaxiMission>> TaxiMissionRemoved;
    Event<Ref<ParkingPlace>> ParkingPlaceAdded;
    Event<Ref<ParkingPlace>> ParkingPlaceRemoved;
    Event<Ref<ItemQuantityWorldObject>> ItemQuantityWorldObjectAdded;
    Event<Ref<ItemQuantityWorldObject>> ItemQuantityWorldObjectRemoved;
    Event<std::vector<Vector3g>> PossibleNavigationTargetsChanged;
    Event<std::optional<Vector3g>> PlayerNavigationTargetChanged;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void SetActiveState(Ref<CityState> state);
    void UpdateState();
    void OnMissionStarted(const Ref<IMission>& mission);
    void OnMissionFinished(const Ref<IMission>& mission, bool completed);

    void GenerateGarbage(const IMission& mission);
    void WatchExpiry(const Ref<ItemQuantityWorldObject>& item);
    void WatchCargo(const Ref<VehicleSaleInfo>& vehicle);
    void DiscardVehicleItems();

    GlobalVariables _globalVariables;
    OrderedMap<VehicleKind, Ref<CityState>> _states;
    Ref<CityState> _activeState;
    Connections _activeStateRelays;
    JobMissionContainer _jobMissionContainer;
    std::vector<Ref<ParkingPlace>> _parkingPlaces;
    ItemObjects _itemQuantityObjects;
    std::unordered_map<const ItemQuantityWorldObject*, Connection> _expiryWatches;
    float _worldObjectExpireTimeLimit = 0;
    std::optional<Vector3g> _playerNavigationTarget;
    std::vector<Vector3g> _possibleNavigationTargets;
};
}
