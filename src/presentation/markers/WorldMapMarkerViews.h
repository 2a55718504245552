#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/views/AbstractView.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Core
{
class ICommandData;
}

namespace Autoryn::Ui
{
class LocalizedText;
class NotificationButton;
class ProgressBar;
class WorldMapMarkerWidget;
}

namespace Autoryn::Presentation
{
/// A mission pack's pin on the world map, with its name and either its progress or what keeps it locked.
/// Its animator's first layer follows how far the pin is pushed against the map's edge, and its fourth shows and hides it.
class MissionPackWorldMapMarkerView final : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(MissionPackWorldMapMarkerView);

    IButton& SelectButton() const;

    /// Picks the pin and the name.
    void SetMissionPackTag(const std::string& tag) const;
    void SetPosition(const Vector3& position) const;
    void SetCanBeClamped(bool canBeClamped) const;
    void SetNotificationActive(bool active, std::uint64_t count) const;
    void SetMissionCounts(int completed, int total);
    /// Empty for none.
    void SetRequiredVehicleId(const std::string& vehicleId) const;
    void SetViewState(MissionPackMapMarkerViewState state);
    void SetCanUnlock(const Ref<Core::ICommandData>& data) const;

    void SetActive(bool active) override;
    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

    const Handle<WorldMapMarkerWidget>& MapMarkerWidget() const { return _mapMarkerWidget; }
    const Handle<Image>& RequiredVehicleImage() const { return _requiredVehicleImage; }
    /// The world rectangle that the pin and the texts under it take up.
    Rect ShownArea() const;

private:
    Ref<IPresenter> CreatePresenter() override;
    /// Takes the clamp look at once, not one frame late.
    void OnEnabled() override;
    void OnAfterFrame() override;
    void OnStateMachineExit();
    void UpdatePanels() const;

    Handle<WorldMapMarkerWidget> _mapMarkerWidget;
    Handle<NotificationButton> _markerButton;
    Handle<Image> _iconImage;
    Handle<Image> _completedIconImage;
    Handle<Image> _requiredVehicleImage;
    Handle<SceneObject> _nameRoot;
    Handle<LocalizedText> _missionPackNameLabel;
    Handle<ProgressBar> _missionProgressBar;
    Handle<Label> _missionProgressLabel;
    Handle<LocalizedText> _requirementsLabel;
    Handle<SceneObject> _requirementsRoot;

    MissionPackMapMarkerViewState _state = MissionPackMapMarkerViewState::None;
    int _totalMissionCount = 0;
};

/// The pins of all the city's mission packs; the selected one is on top.
class PlayerWorldMapMarkersView final : public AbstractView
{
public:
    void SetMissionPackMapMarkerViews(const std::vector<Handle<MissionPackWorldMapMarkerView>>& views);

private:
    Ref<IPresenter> CreatePresenter() override;
};
}
