/*
 * Shows cargo items and award holders in the world and reports what the player does with them. An
 * item's view forwards the events of its button and cargo while it is enabled, and offers the
 * button only when attaching is allowed and the player's vehicle is near. Nearness is a list of
 * the vehicle's colliders inside the trigger, kept by the enter and exit handlers and emptied when
 * the view is disabled or destroyed.
 */
#include "presentation/objects/WorldItemViews.h"

#include "platform/base/Describe.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/engine/Layers.h"
#include "world/engine/objects/DestroyWhenInvisible.h"
#include "world/interface/IWorldButton.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/Cargo.h"

namespace Autoryn::Presentation
{
using namespace World;

AUTORYN_DESCRIBE(ItemQuantityWorldObjectView, AbstractItemQuantityWorldObjectView)
{
    type.Field("Cargo", &ItemQuantityWorldObjectView::_cargo)
        .Field("WorldObjectButton", &ItemQuantityWorldObjectView::_worldObjectButton)
        .Field("BoxTransform", &ItemQuantityWorldObjectView::_boxTransform)
        .Field("GarbageTransform", &ItemQuantityWorldObjectView::_garbageTransform);
}

AUTORYN_REGISTER(AwardWorldHolderView, AbstractAwardWorldHolderView);

// Exactly one of the two shapes is active after this call.
void ItemQuantityWorldObjectView::SetItemType(ItemType type)
{
    _boxTransform->SetActive(type != ItemType::Garbage);
    _garbageTransform->SetActive(type == ItemType::Garbage);
}

void ItemQuantityWorldObjectView::SetAttachButtonActive(bool active)
{
    _canBeAttached = active;
    UpdateButton();
}

void ItemQuantityWorldObjectView::SetIsKinematic(bool isKinematic)
{
    _cargo->Rigidbody()->SetKinematic(isKinematic);
}

void ItemQuantityWorldObjectView::SetPosition(Vector3g position, float)
{
    // On a platform, the seat says where it is.
    if (!_cargo->IsAttached())
        GetTransform().SetPosition({position.X, position.Y, position.Z});
}

void ItemQuantityWorldObjectView::DestroyView(bool andDisable)
{
    UnsubscribeAndHide();
    AbstractView::DestroyView(andDisable);
    // If the view is used again, it offers no button until SetAttachButtonActive allows it.
    _canBeAttached = false;
}

// False means that the object has no watcher, so the caller has to remove it another way.
bool ItemQuantityWorldObjectView::DestroyWhenOutOfSight()
{
    const auto watcher = GetComponent<DestroyWhenInvisible>();
    if (watcher)
        watcher->Activate(false);
    return static_cast<bool>(watcher);
}

void ItemQuantityWorldObjectView::OnEnabled()
{
    AbstractView::OnEnabled();
    _connections += _worldObjectButton->OnButtonClick.Connect(this, [this] { Attached.Raise(); });
    _connections += _cargo->Dropped.Connect(this, [this] { Detached.Raise(); });
    _connections +=
        _cargo->PositionChanged.Connect(this, [this](Vector3g position, float angle) { PositionChanged.Raise(position, angle); });
    // The body rests until something disturbs it, so a newly shown item does not begin to move by
    // itself.
    _cargo->Rigidbody()->Sleep();
}

void ItemQuantityWorldObjectView::OnDisabled()
{
    AbstractView::OnDisabled();
    UnsubscribeAndHide();
}

// Runs on disabling and on destruction, so it must bear being called twice and finding the cargo
// or its body already gone. With the list emptied, UpdateButton always hides the button, whatever
// _canBeAttached says.
void ItemQuantityWorldObjectView::UnsubscribeAndHide()
{
    _connections.Clear();
    _playerCollidersNear.clear();
    UpdateButton();
    if (_cargo && _cargo->Rigidbody())
        _cargo->Rigidbody()->Sleep();
}

void ItemQuantityWorldObjectView::OnTriggerEnter(Collider& other)
{
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    if (!player || other.GetObject().Layer() != Layers::Get().LayerVehicles || other.GetComponentInParent<Vehicle>() != player)
        return;
    // One entry per collider, as a vehicle may have several: with two inside and one leaving, the
    // other still keeps the button up.
    _playerCollidersNear.emplace_back(&other);
    UpdateButton();
}

void ItemQuantityWorldObjectView::OnTriggerExit(Collider& other)
{
    // Handles of destroyed colliders are dropped along the way, since they would otherwise keep
    // the list from becoming empty.
    if (std::erase_if(_playerCollidersNear, [&](const Handle<Collider>& near) { return !near || near.Get() == &other; }) > 0)
        UpdateButton();
}

void ItemQuantityWorldObjectView::UpdateButton() const
{
    if (!_worldObjectButton)
        return;
    if (_canBeAttached && !_playerCollidersNear.empty())
        _worldObjectButton->Show({});
    else
        _worldObjectButton->Hide();
}

std::vector<Handle<Cargo>> CargoOf(const std::vector<Handle<ItemQuantityWorldObjectView>>& views)
{
    std::vector<Handle<Cargo>> cargoes;
    // Null views are skipped, so the result can be shorter than the input; the order is kept.
    for (const Handle<ItemQuantityWorldObjectView>& view : views)
        if (view)
            cargoes.push_back(view->GetCargo());
    return cargoes;
}

void AwardWorldHolderView::SetPosition(Vector3g position, float angle)
{
    GetTransform().SetPosition({position.X, position.Y, position.Z});
    GetTransform().SetEulerAngles({0.0f, angle, 0.0f});
}

void AwardWorldHolderView::OnTriggerEnter(Collider& other)
{
    // Judged by the body the collider belongs to. The event is raised for each collider that
    // enters, so one arrival can raise it more than once.
    if (IsPlayerBody(other.AttachedBody()))
        PlayerEntered.Raise();
}
}
