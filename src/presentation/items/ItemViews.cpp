/*
 * Shows an item as an icon, the capacity of one unit and a quantity. ItemQuantityPresenter
 * refreshes on the model's Changed event and writes the three fields anew. The setters skip an
 * image or label that is not set, so one class can serve templates that show less.
 */
#include "presentation/items/ItemViews.h"

#include "economy/player/items/ItemQuantity.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/SpriteManager.h"

namespace Autoryn::Presentation
{
namespace
{
class ItemQuantityPresenter final : public AbstractPresenter<ItemQuantity, ItemQuantityView>
{
    using AbstractPresenter::AbstractPresenter;

    void SubscribeEvents() override { RefreshOn(Model()->Changed); }

    void SetViewFields() override
    {
        View().SetItemType(Model()->GetItemType());
        View().SetCapacity(Model()->GetItem()->Capacity()); // Of one unit
        View().SetQuantity(Model()->Quantity());
    }
};
}

AUTORYN_DESCRIBE(ItemView, AbstractView)
{
    type.Field("IconImage", &ItemView::_iconImage).Field("CapacityLabel", &ItemView::_capacityLabel);
}

AUTORYN_DESCRIBE(ItemQuantityView, ItemView)
{
    type.Field("QuantityLabel", &ItemQuantityView::_quantityLabel);
}

// These two have no fields of their own to describe; they differ from their base in QuantityText
// alone.
AUTORYN_REGISTER(MissionAwardItemView, ItemQuantityView);
AUTORYN_REGISTER(MissionInfoAwardItemView, ItemQuantityView);

void ItemView::SetItemType(ItemType type)
{
    if (_iconImage)
        _iconImage->SetSprite(SpriteManager::GetItemIconSprite(type));
}

void ItemView::SetCapacity(std::uint64_t capacity)
{
    if (_capacityLabel)
        _capacityLabel->SetText(std::to_string(capacity));
}

void ItemQuantityView::SetQuantity(std::int64_t quantity)
{
    // QuantityText is virtual, so a quantity of 5 reads "x5" here and "5" in the mission award
    // rows.
    if (_quantityLabel)
        _quantityLabel->SetText(QuantityText(quantity));
}

Ref<IPresenter> ItemQuantityView::CreatePresenter()
{
    return MakeRef<ItemQuantityPresenter>(*this);
}
}
