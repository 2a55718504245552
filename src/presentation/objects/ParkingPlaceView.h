#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/missions/MissionEnums.h"
#include "presentation/runtime/LayerNames.h"
#include "world/interface/IParkingIndicator.h"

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
class ParkingPlaceView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(ParkingPlaceView);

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

    Handle<World::CargoPlatform> _cargoPlatform;
    Handle<SceneObject> _parkingObject; // The marker: parking is judged only while it is shown
    Handle<World::FreezingObject> _freezingObject;
    Handle<BoxCollider> _parkingCollider;
    Handle<Transform> _peopleRoot; // One figure for each passenger, in order
    Handle<SceneObject> _destinationMark;

    Ref<VehicleSaleInfo> _vehicle;
    World::IconEnum _iconEnum = World::IconEnum::None;
    float _parkingDelay = 3.0f; // Seconds
    float _currentDelay = 0.0f;
    bool _showed = false; // The shared indicator is up for this place
    bool _reported = false;
};
}
