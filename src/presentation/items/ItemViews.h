#pragma once

#include "economy/player/items/ItemType.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Presentation
{
/// An item's icon and capacity. A template leaves out what it does not show.
class ItemView : public AbstractView
{
public:
    AUTORYN_REFLECTED(ItemView);

    void SetItemType(ItemType type);
    void SetCapacity(std::uint64_t capacity);

private:
    Handle<Image> _iconImage;
    Handle<Label> _capacityLabel;
};

/// Shows an `ItemQuantity`, with its count as "x5".
class ItemQuantityView : public ItemView
{
public:
    AUTORYN_REFLECTED(ItemQuantityView);

    void SetQuantity(std::int64_t quantity);

private:
    virtual std::string QuantityText(std::int64_t quantity) const { return "x" + std::to_string(quantity); }
    Ref<IPresenter> CreatePresenter() override;

    Handle<Label> _quantityLabel;
};

// The rows of a mission's award show the bare number.
class MissionAwardItemView final : public ItemQuantityView
{
    std::string QuantityText(std::int64_t quantity) const override { return std::to_string(quantity); }
};

class MissionInfoAwardItemView final : public ItemQuantityView
{
    std::string QuantityText(std::int64_t quantity) const override { return std::to_string(quantity); }
};
}
