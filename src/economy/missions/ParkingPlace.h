#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/missions/IMission.h"
#include "economy/player/items/ItemQuantityWorldObject.h"

#include <unordered_map>
#include <vector>

namespace Autoryn::Economy
{
/// A fixed spot where missions start and end. It chooses its marker from the missions that have listed themselves here.
class ParkingPlace : public AbstractEntity,
                     public IWorldObject,
                     public virtual IConfigurable,
                     public virtual IChangable,
                     public virtual ITimeDependent,
                     public virtual IExpiring,
                     public IItemQuantityHolder
{
public:
    AUTORYN_REFLECTED(ParkingPlace);

    /// Only places whose id begins with this are targets of a campaign mission.
    static constexpr std::string_view CampaignParkingPrefix = "CampaignParking";

    ParkingPlace() = default;
    ParkingPlace(float x, float y, float z, float angle = 0);
    explicit ParkingPlace(Vector3g position, float angle = 0, std::string iconName = {});

    void ApplyConfig(IConfig& config) override;

    /// Names the marker to show in place of CampaignTarget.
    const std::string& IconName() const { return _iconName; }
    void SetIconName(std::string name) { _iconName = std::move(name); }
    /// Seconds for which a vehicle must stand inside.
    float ParkingDelay() const;

    Vector3g CargoShift() const { return _cargoShift; }
    void SetCargoShift(Vector3g shift) { _cargoShift = shift; }
    float CargoLength() const { return _cargoLength; }
    void SetCargoLength(float length) { _cargoLength = length; }
    float CargoWidth() const { return _cargoWidth; }
    void SetCargoWidth(float width) { _cargoWidth = width; }
    void ArrangeItems(const std::vector<Ref<ItemQuantityWorldObject>>& items) override { ItemsArranged.Raise(items); }

    /// In the order in which they were added.
    std::vector<Ref<IMission>> Missions() const;
    void AddMission(const Ref<IMission>& mission);
    void RemoveMission(const Ref<IMission>& mission);

    /// Recomputes the marker, for the selected vehicle or the given one, and raises `Changed`.
    void Change() override;
    void Change(const Ref<VehicleSaleInfo>& vehicle);
    /// Refreshes the marker's countdown.
    void UpdateTime(float deltaTime) override;
    ParkingPlaceVisibility IsNeedToBeVisible(const Ref<VehicleSaleInfo>& vehicle) const;
    /// The mission behind the current `State`.
    Ref<IFreerideMission> GetActiveMission() const;

    /// The marker before `IconName` is considered.
    ParkingPlaceVisibility State() const { return _state; }
    /// The marker to show.
    ParkingPlaceVisibility Visiblity() const { return _visibility; }
    bool Visible() const { return _state != ParkingPlaceVisibility::None; }
    bool IsStartPlace() const;
    bool IsDestinationPlace() const;
    float ExpireRemainTime() const override { return _expireRemainTime; }
    float ExpireTimeLimit() const { return _expireTimeLimit; }

    Event<ParkingPlaceVisibility> VisibilityChanged;

protected:
    void OnInitialize() override;

private:
    struct Listing
    {
        WeakRef<IMission> Mission;
        Connections Listeners;
    };

    Ref<IMission> FindMission(ParkingPlaceVisibility marker, const Ref<VehicleSaleInfo>& vehicle) const;
    Ref<IMission> TimedMission() const;

    std::string _iconName;
    Vector3g _cargoShift; // From the place to its cargo platform
    float _cargoLength = 0;
    float _cargoWidth = 0;

    std::vector<Listing> _listings;
    ParkingPlaceVisibility _state = ParkingPlaceVisibility::None;
    ParkingPlaceVisibility _visibility = ParkingPlaceVisibility::None;
    float _expireRemainTime = 0;
    float _expireTimeLimit = 0;
};
}
