#include "presentation/garage/ClearOfGarageCar.h"

#include "control/FsmInfo.h"
#include "control/machine/State.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/input/Screen.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "presentation/dialogs/tutorial/TutorialDialogViews.h"
#include "presentation/garage/VehicleSaleInfoCustomizeMenuView.h"
#include "presentation/objects/VehicleObjectViews.h"
#include "ui/kit/views/ViewFactory.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

#include <algorithm>

namespace Autoryn::Presentation
{
namespace
{
/// In the garage's window, with no dialog over it but a tutorial's own.
bool IsGarageInSight(Transform& anywhere)
{
    // The garage's own window, or the same entered straight at its upgrades.
    const Control::FsmInfo& info = Control::FsmInfo::Instance();
    if (!info.IsBuilt() || !(info.GarageWindowState->IsActive() || info.GarageUpgradesWindowState->IsActive()))
        return false;
    for (const Handle<Ui::AbstractDialogView>& dialog : anywhere.Root().GetComponentsInChildren<Ui::AbstractDialogView>())
        if (!Is<AbstractTutorialDialogView>(dialog) && !Is<SkipTutorialDialogView>(dialog) &&
            !Is<ButtonClickTutorialDialogView>(dialog) && dialog->Visible())
            return false;
    return true;
}
}

AUTORYN_DESCRIBE(ClearOfGarageCar, CanvasComponent)
{
    type.Property("Place", &ClearOfGarageCar::Place, &ClearOfGarageCar::SetPlace)
        .Property("StylePlace", &ClearOfGarageCar::StylePlace, &ClearOfGarageCar::SetStylePlace);
}

void ClearOfGarageCar::OnEnabled()
{
    _home = GetRect().Place();
    _isAside = false;
}

void ClearOfGarageCar::OnDisabled()
{
    MoveAside(false);
}

void ClearOfGarageCar::OnAfterFrame()
{
    if (!_isAside)
        MoveAside(CoversCar());
    else
    {
        // Back home where the garage has changed, as a dialog over it stands its remark elsewhere.
        if (!IsGarageInSight(GetTransform()))
            MoveAside(false);
        else if (AsidePlace() != _asidePlace)
        {
            MoveAside(false);
            MoveAside(true);
        }
    }
    // After the animators, which may slide the place that it had.
    if (_isAside && GetRect().AnchoredPosition() != _asidePosition)
        GetRect().SetAnchoredPosition(_asidePosition);
}

/// Whether the selected car, as the garage's camera sees it, lies under this object's own place.
bool ClearOfGarageCar::CoversCar() const
{
    const Vector2 screen = Screen::Size();
    if (screen.y > screen.x || !Economy::PlayerManager::IsInited() || !IsGarageInSight(GetTransform()))
        return false;
    const auto view = Ui::ViewFactory::GetView<VehicleObjectGarageView>(Economy::PlayerManager::SelectedVehicleSaleInfo());
    const Handle<Camera> camera = Camera::Main();
    if (!view || !view->VehicleObject() || !view->VehicleObject()->GetObject().IsActiveInHierarchy() || !camera)
        return false;
    const Bounds body = view->VehicleObject()->VehiclePhysics()->GetBounds();
    Vector2 carMin(1e9f), carMax(-1e9f);
    for (int corner = 0; corner < 8; ++corner)
    {
        const Vector3 side((corner & 1) ? 1.0f : -1.0f, (corner & 2) ? 1.0f : -1.0f, (corner & 4) ? 1.0f : -1.0f);
        const Vector3 point = camera->WorldToScreenPoint(body.Center + body.Extents * side);
        if (point.z <= 0.0f)
            continue;
        carMin = Vector2(std::min(carMin.x, point.x), std::min(carMin.y, point.y));
        carMax = Vector2(std::max(carMax.x, point.x), std::max(carMax.y, point.y));
    }
    Vector2 min(1e9f), max(-1e9f);
    for (const Vector3& corner : GetRect().WorldCorners())
    {
        min = Vector2(std::min(min.x, corner.x), std::min(min.y, corner.y));
        max = Vector2(std::max(max.x, corner.x), std::max(max.y, corner.y));
    }
    return min.x < carMax.x && carMin.x < max.x && min.y < carMax.y && carMin.y < max.y;
}

const std::string& ClearOfGarageCar::AsidePlace() const
{
    // Over the looks' tiles the corner place stood him across a tile's name, cut in two. There he stands in front of one tile
    // whole, his bubble over the next ones, and leaves those before him whole in sight.
    if (_stylePlace.empty())
        return _place;
    for (const Handle<VehicleSaleInfoCustomizeMenuView>& looks :
         GetTransform().Root().GetComponentsInChildren<VehicleSaleInfoCustomizeMenuView>())
        if (looks->GetObject().IsActiveInHierarchy())
            return _stylePlace;
    return _place;
}

void ClearOfGarageCar::MoveAside(bool aside)
{
    if (aside == _isAside || _place.empty() || _home.empty())
        return;
    _isAside = aside;
    _asidePlace = aside ? AsidePlace() : std::string();
    GetRect().SetPlace(aside ? _asidePlace : _home);
    _asidePosition = GetRect().AnchoredPosition();
}
}
