/*
 * Keeps a flat sprite over a followed object: Attach readies it, Follow has to be repeated as the
 * target moves, and Detach hides it so that the same marker can serve another target.
 */
#include "ui/root/maps/MissionMarker.h"

#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/graphics/SpriteRenderer.h"
#include "platform/scene/Transform.h"

namespace Autoryn::Ui
{
MissionMarker::MissionMarker(Transform& parent)
{
    const Handle<SceneObject> object = SceneObject::Create("Marker", parent);
    object->SetLayer(parent.GetObject().Layer());
    object->GetTransform().SetEulerAngles({90.0f, 0.0f, 0.0f});
    _marker = object->AddComponent<SpriteRenderer>();
    _marker->SetEnabled(false);
}

void MissionMarker::Attach(const Handle<SceneObject>& target, Ref<Sprite> smallSprite, Ref<Sprite> bigSprite, bool isBig,
                           int sortingOrder)
{
    _target = target;
    _smallSprite = std::move(smallSprite);
    _bigSprite = std::move(bigSprite);
    _marker->SortingOrder = sortingOrder;
    SetSize(isBig);
    Follow();
}

void MissionMarker::Detach()
{
    _target.Reset();
    _marker->SetSprite(nullptr);
    _marker->SetEnabled(false);
}

void MissionMarker::SetSize(bool isBig) const
{
    _marker->SetSprite(isBig ? _bigSprite : _smallSprite);
    // The two scales even out the sprites: 50 units of a small one and 100 of a big one both cover
    // 30 metres.
    _marker->GetTransform().SetLocalScale(Vector3(isBig ? BigScale : SmallScale));
}

// The target must still exist; WorldMapRender drops the markers of vanished ones first.
void MissionMarker::Follow() const
{
    _marker->SetEnabled(_target->IsActiveInHierarchy());
    // Height carries the sorting order, so order 5 lies at y = 5, above order 2.
    _marker->GetTransform().SetLocalPosition(
        WithY(_target->GetTransform().Position(), static_cast<float>(_marker->SortingOrder)));
}
}
