#pragma once

#include "economy/player/items/ItemType.h"
#include "presentation/cards/CardButtonView.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Presentation
{
class ItemsCardButtonView : public AbstractCardButtonView
{
public:
    AUTORYN_REFLECTED(ItemsCardButtonView);

    virtual void SetItemType(ItemType type);

private:
    Handle<Image> _iconImage;
};

/// An `ItemsCard` of money or crystals. The amount is in its text, so it has no badge.
class AbstractCurrencyItemsCardButtonView : public ItemsCardButtonView
{
public:
    void SetCardCount(std::int64_t count) override;
    void SetQuantity(std::int64_t quantity);

private:
    Ref<IPresenter> CreatePresenter() override;
};

/// An `ItemQuantity` of repair kits. Its text tells the health that one of them restores.
class AbstractRepairItemsCardButtonView : public ItemsCardButtonView
{
public:
    void SetItemType(ItemType type) override;
    void SetItemCapacity(std::int64_t capacity);

private:
    Ref<IPresenter> CreatePresenter() override;
};

// clang-format off
class CurrencyItemsCardButtonView final : public AbstractCurrencyItemsCardButtonView {};
class CurrencyItemsCardCloneButtonView final : public AbstractCurrencyItemsCardButtonView {};
class RepairItemsCardButtonView final : public AbstractRepairItemsCardButtonView {};
class RepairItemsCardCloneButtonView final : public AbstractRepairItemsCardButtonView {};
// clang-format on
}
