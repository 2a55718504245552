#pragma once

#include "presentation/markers/MapMarkerView.h"

namespace Autoryn::Ui
{
class ProgressBar;
}

namespace Autoryn::Presentation
{
class AbstractMiniMapMarkerView : public AbstractMapMarkerView
{
public:
    AUTORYN_REFLECTED(AbstractMiniMapMarkerView);

    void SetType(const std::string& type) override;
    /// A ring that empties, unless one of the two is infinite. Seconds.
    void SetExpireTime(float time, float limit) const;

private:
    Handle<Image> _arrowImage;
    Handle<ProgressBar> _expireTimeBar;
};

class ItemQuantityMiniMapMarkerView final : public AbstractMiniMapMarkerView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Whether the selected mission starts at the place; `None` while none is selected. Each is a trigger of the animator.
AUTORYN_ENUM(ParkingPlaceMapMarkerViewState, None, Selected, Deselected);

class ParkingPlaceMiniMapMarkerView : public AbstractMiniMapMarkerView
{
public:
    void SetViewState(ParkingPlaceMapMarkerViewState state);

private:
    Ref<IPresenter> CreatePresenter() override;

    ParkingPlaceMapMarkerViewState _state = ParkingPlaceMapMarkerViewState::None;
};

class CampaignParkingPlaceMiniMapMarkerView final : public ParkingPlaceMiniMapMarkerView
{
public:
    AUTORYN_REFLECTED(CampaignParkingPlaceMiniMapMarkerView);

    void SetMissionTag(const std::string& tag) const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Image> _missionIconImage;
};

class ObjectTargetParkingPlaceMiniMapMarkerView final : public ParkingPlaceMiniMapMarkerView
{
};

/// Something that a mission's script has marked.
class SimpleWorldObjectMiniMapMarkerView final : public AbstractMiniMapMarkerView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Follows the driven vehicle in every frame.
class PlayerMiniMapMarkerView final : public AbstractMiniMapMarkerView
{
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;
    void OnUpdate() override;
};

/// All the markers of the minimap.
class PlayerMiniMapMarkersView final : public AbstractView
{
public:
    AUTORYN_REFLECTED(PlayerMiniMapMarkersView);

    void SetParkingPlaceMapMarkerViews(const std::vector<Handle<ParkingPlaceMiniMapMarkerView>>& views) const;
    void SetItemQuantityMapMarkerViews(const std::vector<Handle<ItemQuantityMiniMapMarkerView>>& views) const;
    void SetPlayerMapMarkerView(const Handle<PlayerMiniMapMarkerView>& view) const;
    void AddSimpleWorldObjectMapMarkerView(const Handle<SimpleWorldObjectMiniMapMarkerView>& view) const;

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<Transform> _parkingPlaceMapMarkerViewsRoot;
    Handle<Transform> _itemQuantityMapMarkerViewsRoot;
    Handle<Transform> _playerMapMarkerViewRoot;
};
}
