#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/missions/MissionEnums.h"
#include "presentation/runtime/LayerNames.h"
#include "world/interface/IParkingIndicator.h"
#include "world/missionlogic/parking/ParkingFeedback.h"

namespace Autoryn
{
class BoxCollider;
}

namespace Autoryn::Economy
{
class VehicleSaleInfo;
}

namespace Autoryn::World
{
class CargoPlatform;
class FreezingObject;
}

namespace Autoryn::Presentation
{
class ItemQuantityWorldObjectView;

/// A job's marked box in the town. It carries the cargo that waits there, and judges the player's parking.
///
/// A box where a job ends is one of the running mission's parking places for the world while the player's vehicle is
/// near it, and as the vehicle slows by it the view from above takes over, as it does in the lessons' car parks: seen
/// from the chase view, which turns with the car and widens as it backs, the box lay level, then askew, then upright
/// from one look to the next, and a player moving about it could not line up.
class ParkingPlaceView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(ParkingPlaceView);

    // Metres from the box, across the ground, and metres per second.
    static constexpr float HandOverNear = 30.0f; // Within which it counts as a parking place of the running mission
    static constexpr float OverviewNear = 15.0f; // Within which a vehicle slower than OverviewSpeed is seen from above
    static constexpr float OverviewSpeed = 4.0f; // Faster, it is passing by
    static constexpr float OverviewFar = 25.0f;  // From which the chase view has it again

    void SetParkingDelay(float seconds) { _parkingDelay = seconds; }
    /// Nothing is judged without one.
    void SetVehicle(const Ref<VehicleSaleInfo>& vehicle);
    void SetPosition(Vector3g position, float angle);
    void SetCargoPlatformInfo(Vector3g shift, float length, float width);
    void SetVisibility(ParkingPlaceVisibility visibility);
    /// Packs them onto the platform anew, silently.
    void SetWorldObjectViews(const std::vector<Handle<ItemQuantityWorldObjectView>>& views) const;
    void RemoveWorldObjectView(const ItemQuantityWorldObjectView& view) const;
    /// The passengers who wait here stand on the pavement beside the box, as many as there are figures.
    void SetPeopleCount(int count) const;
    /// A box where its job ends has an arrow over it.
    void SetMissionInfo(FreerideMissionType type, bool isDestination) const;
    void DestroyView(bool andDisable) override;

    /// Once for each stay in the box.
    Event<Ref<VehicleSaleInfo>> PlayerParked;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    void HideIndicator();
    void EndStay();
    /// Hands the box to the world, and lets the view from above take over, while the player's vehicle is near and slow.
    void FollowApproach();
    void SetHandedOver(bool handedOver);
    void SetOverview(bool on);
    void PaintMarker(const Vector3& boxSize);

    Handle<World::CargoPlatform> _cargoPlatform;
    Handle<SceneObject> _parkingObject; // The marker: parking is judged only while it is shown
    Handle<World::FreezingObject> _freezingObject;
    Handle<BoxCollider> _parkingCollider;
    Handle<Transform> _peopleRoot; // One figure for each passenger, in order
    Handle<SceneObject> _destinationMark;
    Handle<SceneObject> _overview; // Carries the view from above, inactive until the vehicle is near

    Ref<VehicleSaleInfo> _vehicle;
    World::ParkingHint _hint; // What keeps a vehicle that stands over the box from being taken, as the lessons tell it
    World::IconEnum _iconEnum = World::IconEnum::None;
    float _parkingDelay = 3.0f; // Seconds
    float _currentDelay = 0.0f;
    bool _showed = false; // The shared indicator is up for this place
    bool _reported = false;
    bool _isDropBox = false;  // A job ends here, by parking
    bool _handedOver = false; // The world counts it among the mission's parking places
};
}
