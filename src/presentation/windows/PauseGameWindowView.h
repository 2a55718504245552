#pragma once

#include "core/geometry/Vector3g.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Ui
{
class WorldMapWidget;
}

namespace Autoryn::Presentation
{
class MissionPackMissionsMenuView;

/// The map of the town, with the menu of the selected mission pack along its lower edge.
class PauseGameWindowView final : public AbstractWindowView
{
public:
    AUTORYN_REFLECTED(PauseGameWindowView);

    void SetMissionPackMissionMenuViews(const std::vector<Handle<MissionPackMissionsMenuView>>& views);
    void SetBottomPanelVisible(bool visible);
    /// Centres the map on that point of the town.
    void SetAutoMovingTarget(const Core::Vector3g& position, bool immediate);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;
    void OnDisabled() override;

    Handle<Transform> _missionPackMissionMenuViewsRoot;
    Handle<WorldMapWidget> _worldMapWidget;
};
}
