/*
 * Draws the minimap's markers from what their presenters pass in. The marker type selects an icon
 * and an arrow colour from MapMarkerSettings, and a bar shows the time left. The player's marker
 * also reads the vehicle in the world directly in its OnUpdate. PlayerMiniMapMarkersView only
 * sorts finished markers under their roots.
 */
#include "presentation/markers/MiniMapMarkerViews.h"

#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "platform/canvas/graphics/Image.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MapMarkerSettings.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractMiniMapMarkerView, AbstractMapMarkerView)
{
    type.Field("ArrowImage", &AbstractMiniMapMarkerView::_arrowImage)
        .Field("ExpireTimeBar", &AbstractMiniMapMarkerView::_expireTimeBar);
}

AUTORYN_REGISTER(ItemQuantityMiniMapMarkerView, AbstractMiniMapMarkerView);
AUTORYN_REGISTER(ParkingPlaceMiniMapMarkerView, AbstractMiniMapMarkerView);
AUTORYN_REGISTER(ObjectTargetParkingPlaceMiniMapMarkerView, ParkingPlaceMiniMapMarkerView);
AUTORYN_REGISTER(SimpleWorldObjectMiniMapMarkerView, AbstractMiniMapMarkerView);
AUTORYN_REGISTER(PlayerMiniMapMarkerView, AbstractMiniMapMarkerView);

AUTORYN_DESCRIBE(CampaignParkingPlaceMiniMapMarkerView, ParkingPlaceMiniMapMarkerView)
{
    type.Field("MissionIconImage", &CampaignParkingPlaceMiniMapMarkerView::_missionIconImage);
}

AUTORYN_DESCRIBE(PlayerMiniMapMarkersView, AbstractView)
{
    using Self = PlayerMiniMapMarkersView;
    type.Field("ParkingPlaceMapMarkerViewsRoot", &Self::_parkingPlaceMapMarkerViewsRoot)
        .Field("ItemQuantityMapMarkerViewsRoot", &Self::_itemQuantityMapMarkerViewsRoot)
        .Field("PlayerMapMarkerViewRoot", &Self::_playerMapMarkerViewRoot);
}

void AbstractMiniMapMarkerView::SetType(const std::string& type)
{
    const MarkerRenderSettings settings = MapMarkerSettings::Instance()->GetMarkerRenderSettings(type);
    _iconImage->SetSprite(settings.SmallIcon);
    // The arrow is optional in a template; the icon above is not.
    if (_arrowImage)
        _arrowImage->SetColor(settings.ArrowColor);
}

void AbstractMiniMapMarkerView::SetExpireTime(float time, float limit) const
{
    // The share of time left, so 15 of 60 seconds gives 0.25. A limit of zero or less gives an
    // empty bar instead of a division by zero.
    _expireTimeBar->SetValue(limit > 0.0f ? Clamp01(time / limit) : 0.0f);
    // An infinite time or limit means that nothing expires, so the bar is hidden whatever value it
    // was given.
    _expireTimeBar->GetObject().SetActive(time != Infinity && limit != Infinity);
}

void ParkingPlaceMiniMapMarkerView::SetViewState(ParkingPlaceMapMarkerViewState state)
{
    // The old trigger is cleared before the new one is set. If the state has not changed, both are
    // the same trigger, and the reverse order would leave it cleared.
    Saver().ResetTrigger(AnimatorId(EnumName(std::exchange(_state, state))));
    Saver().SetTrigger(AnimatorId(EnumName(state)));
}

void CampaignParkingPlaceMiniMapMarkerView::SetMissionTag(const std::string& tag) const
{
    _missionIconImage->SetSprite(SpriteManager::GetCharacterIcon(tag, "teacher"));
}

void PlayerMiniMapMarkerView::OnEnabled()
{
    AbstractMiniMapMarkerView::OnEnabled();
    // Places the marker at once, so that it does not show at an old position until the next
    // update.
    OnUpdate();
}

void PlayerMiniMapMarkerView::OnUpdate()
{
    // Without a vehicle in the world the marker keeps its last position and angle.
    if (const Handle<World::Vehicle> vehicle = World::CurrentPlayerVehicle())
    {
        _mapMarkerWidget->SetWorldPosition(vehicle->GetTransform().Position());
        _mapMarkerWidget->SetAngle(vehicle->GetTransform().EulerAngles().y);
    }
}

void PlayerMiniMapMarkersView::SetParkingPlaceMapMarkerViews(
    const std::vector<Handle<ParkingPlaceMiniMapMarkerView>>& views) const
{
    UiTools::AddChilds(_parkingPlaceMapMarkerViewsRoot, views);
}

void PlayerMiniMapMarkersView::SetItemQuantityMapMarkerViews(
    const std::vector<Handle<ItemQuantityMiniMapMarkerView>>& views) const
{
    UiTools::AddChilds(_itemQuantityMapMarkerViewsRoot, views);
}

void PlayerMiniMapMarkersView::SetPlayerMapMarkerView(const Handle<PlayerMiniMapMarkerView>& view) const
{
    UiTools::AddChild(_playerMapMarkerViewRoot, view);
}

void PlayerMiniMapMarkersView::AddSimpleWorldObjectMapMarkerView(const Handle<SimpleWorldObjectMiniMapMarkerView>& view) const
{
    // Marks made by scripts share the root of the parking places.
    UiTools::AddChild(_parkingPlaceMapMarkerViewsRoot, view);
}
}
