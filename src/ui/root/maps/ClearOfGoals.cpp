#include "ui/root/maps/ClearOfGoals.h"

#include "platform/base/Describe.h"
#include "platform/canvas/layout/UprightPlace.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneObject.h"
#include "ui/root/maps/MapElementWidget.h"
#include "ui/root/maps/MiniMapWidget.h"
#include "world/engine/objects/Decorations.h"

#include <algorithm>

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(ClearOfGoals, CanvasComponent)
{
    type.Property("Place", &ClearOfGoals::Place, &ClearOfGoals::SetPlace)
        .Property("UprightPlace", &ClearOfGoals::UprightPlace, &ClearOfGoals::SetUprightPlace);
}

/// Whether something that the minimap marks, or a sign painted on the road, lies on the screen within this box, widened by
/// half its height on every side, since a goal is larger than the point at its middle. The player's own marker, which turns
/// with the car, does not count.
bool ClearOfGoals::CoversGoal(Vector2 min, Vector2 max)
{
    const Handle<Camera> camera = Camera::Main();
    if (!camera)
        return false;
    const float margin = (max.y - min.y) * 0.5f;
    const auto covers = [&](const Vector3& worldPoint) {
        const Vector3 point = camera->WorldToScreenPoint(worldPoint);
        return point.z > 0.0f && min.x - margin <= point.x && point.x <= max.x + margin && min.y - margin <= point.y &&
               point.y <= max.y + margin;
    };
    if (std::ranges::any_of(World::WayMark::All(),
                            [&](const Handle<World::WayMark>& mark) { return mark && covers(mark->GetTransform().Position()); }))
        return true;

    if (!_miniMap)
        _miniMap = Scene::Instance().FindComponent<MiniMapWidget>();
    if (!_miniMap || !_miniMap->IsActiveAndEnabled())
        return false;
    return std::ranges::any_of(_miniMap->Markers(), [&](const Handle<MapElementWidget>& marker) {
        return marker && marker->IsActiveAndEnabled() && !marker->Rotated() && covers(marker->WorldPosition());
    });
}

void ClearOfGoals::OnEnabled()
{
    _isAside = false;
    _clearSince = FrameTime::UnscaledNow();
}

void ClearOfGoals::OnDisabled()
{
    MoveAside(false);
}

void ClearOfGoals::OnUpdate()
{
    if (!_isAside)
    {
        _homeMin = Vector2(1e9f);
        _homeMax = Vector2(-1e9f);
        for (const Vector3& corner : GetRect().WorldCorners())
        {
            _homeMin = Vector2(std::min(_homeMin.x, corner.x), std::min(_homeMin.y, corner.y));
            _homeMax = Vector2(std::max(_homeMax.x, corner.x), std::max(_homeMax.y, corner.y));
        }
    }
    const double now = FrameTime::UnscaledNow();
    if (CoversGoal(_homeMin, _homeMax))
    {
        _clearSince = now;
        MoveAside(true);
    }
    else if (now - _clearSince >= ReturnDelay)
        MoveAside(false);
}

/// Its own place is read as it goes, since another component may have changed it for the screen's shape since it was made.
void ClearOfGoals::MoveAside(bool aside)
{
    if (aside == _isAside)
        return;
    RectTransform& rect = GetRect();
    const std::string& place =
        !_uprightPlace.empty() && Autoryn::UprightPlace::IsUpright(Screen::Size()) ? _uprightPlace : _place;
    if (aside && (place.empty() || rect.Place().empty()))
        return;
    _isAside = aside;
    if (aside)
        _home = rect.Place();
    rect.SetPlace(aside ? place : _home);
}
}
