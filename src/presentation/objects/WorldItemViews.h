/*
 * Declares views for objects lying in the world that listen for colliders entering a trigger. The
 * cargo view also listens for exits and keeps the colliders, a flag and its button as state
 * between callbacks, while the award holder only has an entry callback and an event that others
 * can connect to. CargoOf turns a list of cargo views into a list of cargo handles.
 */
#pragma once

#include "platform/physics/Collision.h"
#include "presentation/awards/AbstractAwardWorldHolderView.h"
#include "presentation/items/AbstractItemQuantityWorldObjectView.h"

namespace Autoryn::World
{
class Cargo;
class IWorldButton;
}

namespace Autoryn::Presentation
{
/// A box or a bag of garbage, with the button that loads it while the player's vehicle is near.
class ItemQuantityWorldObjectView final : public AbstractItemQuantityWorldObjectView, public ITriggerListener
{
public:
    AUTORYN_REFLECTED(ItemQuantityWorldObjectView);

    // The reference points at this view's own field, so copy the handle to keep it longer than the
    // view.
    const Handle<World::Cargo>& GetCargo() const { return _cargo; }

    void SetItemType(ItemType type) override;
    void SetAttachButtonActive(bool active) override;
    void SetIsKinematic(bool isKinematic) override;
    void SetPosition(Vector3g position, float angle) override;
    void DestroyView(bool andDisable) override;

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    bool DestroyWhenOutOfSight() override;
    void UpdateButton() const;
    void UnsubscribeAndHide();

    Handle<World::Cargo> _cargo;
    Handle<World::IWorldButton> _worldObjectButton;
    Handle<SceneObject> _boxTransform;
    Handle<SceneObject> _garbageTransform;

    bool _canBeAttached = false;
    // A list, not a flag, so that several colliders can be near at once and leave one by one.
    std::vector<Handle<Collider>> _playerCollidersNear;
    Connections _connections;
};

std::vector<Handle<World::Cargo>> CargoOf(const std::vector<Handle<ItemQuantityWorldObjectView>>& views);

class AwardWorldHolderView final : public AbstractAwardWorldHolderView, public ITriggerListener
{
public:
    void SetPosition(Vector3g position, float angle) override;

    Event<> PlayerEntered;

private:
    void OnTriggerEnter(Collider& other) override;
};
}
