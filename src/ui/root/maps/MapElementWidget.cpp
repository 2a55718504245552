/*
 * Keeps a marker at the point of its map that stands for a world position, and turned to match.
 * Enabling or reparenting looks up the nearest map above it and registers there; disabling leaves
 * it. The setters store their value at any time but touch the transform only while on a map, so
 * joining one applies whatever was set before.
 */
#include "ui/root/maps/MapElementWidget.h"

#include "platform/base/Describe.h"
#include "ui/root/maps/AbstractMapWidget.h"
#include "ui/root/maps/WorldMapRender.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(MapElementWidget, BaseWidget)
{
    using Self = MapElementWidget;
    type.Field("MovedRectTransform", &Self::_movedRectTransform)
        .Field("RotatedRectTransform", &Self::_rotatedRectTransform)
        .Field("Rotated", &Self::_rotated)
        .Field("CanBeClamped", &Self::_canBeClamped);
}

void MapElementWidget::SetWorldPosition(const Vector3& position)
{
    if (std::exchange(_worldPosition, position) != position && _parent)
        UpdatePosition();
}

void MapElementWidget::SetAngle(float angle)
{
    if (std::exchange(_angle, angle) != angle && _parent)
        UpdateRotation();
}

void MapElementWidget::UpdateTransform()
{
    if (!_parent)
        return;
    UpdatePosition();
    UpdateRotation();
}

void MapElementWidget::UpdatePosition()
{
    const Handle<WorldMapRender> render = WorldMapRender::Instance();
    if (!render)
        return;
    // The holder's scale relative to the map is divided out: at 2 units per metre in a holder
    // twice the map's scale, 10 m from the camera becomes 20 / 2 = 10 local units. A zero scale
    // yields infinity or NaN, replaced by 0 below.
    const Vector2 holderScale = Vector2(GetTransform().Parent()->WorldScale()) / Vector2(_parent->GetTransform().WorldScale());
    const Vector2 place = ToXZ(_worldPosition - render->CameraPosition()) * _parent->UnitsPerMetre() / holderScale;
    const auto finite = [](float value) { return std::isfinite(value) ? value : 0.0f; };
    Moved().SetLocalPosition({finite(place.x), finite(place.y), 0.0f});
}

void MapElementWidget::UpdateRotation() const
{
    Transform& turned = _rotatedRectTransform ? _rotatedRectTransform->GetTransform() : GetTransform();
    // An upright marker has its rotation reset each time, as the turning map would otherwise carry
    // it round.
    turned.SetRotation(_rotated ? _parent->GetTransform().Rotation() * AngleAxis(_angle, Axis::Back) : Quaternion());
}

void MapElementWidget::SetParent(const Handle<AbstractMapWidget>& map)
{
    if (map == _parent)
        return;
    if (_parent)
        _parent->UnregisterChild(*this);
    // Replaced only after the old map has let go, and before the new one registers it.
    _parent = map;
    if (_parent)
        _parent->RegisterChild(*this);
    UpdateTransform();
}

void MapElementWidget::OnEnabled()
{
    BaseWidget::OnEnabled();
    SetParent(GetComponentInParent<AbstractMapWidget>());
}

void MapElementWidget::OnDisabled()
{
    SetParent(nullptr);
    BaseWidget::OnDisabled();
}

void MapElementWidget::OnParentChanged()
{
    if (IsActiveAndEnabled())
        SetParent(GetComponentInParent<AbstractMapWidget>());
}
}
