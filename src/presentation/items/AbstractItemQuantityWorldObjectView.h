#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/player/items/ItemType.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Presentation
{
/// A piece of cargo in the world, as its presenter sees it. The class that derives from it is the physical thing.
class AbstractItemQuantityWorldObjectView : public AbstractView
{
public:
    virtual void SetItemType(ItemType type) = 0;
    /// Whether the button may show while the player's vehicle is near.
    virtual void SetAttachButtonActive(bool active) = 0;
    virtual void SetIsKinematic(bool isKinematic) = 0;
    virtual void SetPosition(Vector3g position, float angle) = 0;

    Event<> Attached; // Its button was pressed
    Event<> Detached; // It has fallen off the platform that carried it
    Event<Vector3g, float> PositionChanged;

private:
    Ref<IPresenter> CreatePresenter() override;
};
}
