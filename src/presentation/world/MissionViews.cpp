/*
 * Answers the mission code's requests for views by passing them to the world container or to views
 * found through the view factory. The component makes itself the current implementation when it is
 * created, so requests can reach it only from then on. It keeps no state of its own: each call
 * looks its view up afresh.
 */
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/SimpleWorldObject.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "presentation/hud/VehicleSaleInfoHudView.h"
#include "presentation/markers/MiniMapMarkerViews.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "presentation/world/WorldContainer.h"
#include "ui/kit/views/ViewFactory.h"
#include "world/interface/IMissionViews.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Presentation
{
namespace
{
/// Sits on the world's root, and lends missions the views that they cannot name.
class MissionViews final : public Component, public World::IMissionViews
{
    void OnCreated() override { SetCurrent(this); }

    Handle<SceneObject> WorldRoot() const override { return &GetObject(); }
    void SetPlayerVehicle(const Handle<World::Vehicle>& vehicle) const override
    {
        WorldContainer::Instance().SetPlayerVehicle(vehicle);
    }

    Handle<World::Vehicle> FindVehicleObject(const Ref<VehicleSaleInfo>& vehicle) const override
    {
        const auto view = ViewFactory::GetView<VehicleObjectGameView>(vehicle);
        // A vehicle without a view gives none, so the caller must check the handle.
        return view ? view->VehicleObject() : nullptr;
    }

    void SetHealthWidgetActive(const Ref<VehicleSaleInfo>& vehicle, bool active) const override
    {
        // With no view to show it, the request is dropped, not kept for a view made later.
        if (const auto view = ViewFactory::GetView<VehicleSaleInfoHudView>(vehicle))
            view->SetHealthWidgetActive(active);
    }

    void AddMiniMapMarker(const Ref<SimpleWorldObject>& object) const override
    {
        // A mission may start before the minimap has; that then finds the list made.
        const auto markers = ViewFactory::GetOrCreateView<PlayerMiniMapMarkersView>(RefOf(&CurrentPlayer()));
        markers->AddSimpleWorldObjectMapMarkerView(ViewFactory::GetOrCreateView<SimpleWorldObjectMiniMapMarkerView>(object));
    }
};
}

AUTORYN_REGISTER(MissionViews, Component);
}
