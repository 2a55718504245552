#pragma once

#include "economy/core/Capabilities.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/items/IItemStorage.h"

namespace Autoryn::Economy
{
/// Pays item quantities into a storage, or without one into the player's inventory.
class ItemsAward : public AbstractAward, public IChangable
{
public:
    AUTORYN_REFLECTED(ItemsAward);

    ItemsAward() = default;
    explicit ItemsAward(ItemQuantities items, bool isExtra = false);
    ItemsAward(AwardType type, const Ref<IItemStorage>& storage, ItemQuantities items, bool isExtra = false);
    /// One quantity for the player's inventory.
    ItemsAward(AwardType type, ItemType itemType, int64_t count, bool isExtra = false);

    ItemQuantities& AwardItems() { return _awardItems; }
    const ItemQuantities& AwardItems() const { return _awardItems; }

    void Clear() override;
    bool Equals(const IAward& other) const override;

protected:
    void ApplyAwardOnce() override;
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

    ItemQuantities _awardItems;
    WeakRef<IItemStorage> _storage;
};

/// An items award whose counts follow those of a base award, entry by entry.
class LayeredItemsAward : public ItemsAward
{
public:
    const Ref<ItemsAward>& BaseAward() const { return _baseAward; }

    virtual void RecalculateAward() = 0;
    void Clear() override;

protected:
    LayeredItemsAward() = default;
    LayeredItemsAward(AwardType type, Ref<ItemsAward> baseAward, bool isExtra);

    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;

    Ref<ItemsAward> _baseAward;
};

/// Adds the player's luxury bonus, and follows it while initialised.
class LuxuryItemsAward final : public LayeredItemsAward
{
public:
    AUTORYN_REFLECTED(LuxuryItemsAward);

    LuxuryItemsAward() = default;
    LuxuryItemsAward(AwardType type, const Ref<ItemsAward>& baseAward, bool isExtra = false);
    explicit LuxuryItemsAward(const Ref<ItemsAward>& baseAward, bool isExtra = false);

    /// The bonus alone.
    const Ref<ItemsAward>& ExtraAward() const { return _extraAward; }
    float BonusMultiplier() const { return _bonusMultiplier; }

    void RecalculateAward() override;
    void Clear() override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;

private:
    Ref<ItemsAward> _extraAward;
    float _bonusMultiplier = 0.0f;
};

/// Passes money and experience through the configuration's rounding formulas.
class RoundedItemsAward final : public LayeredItemsAward
{
public:
    AUTORYN_REFLECTED(RoundedItemsAward);

    static constexpr const char* ValueKey = "value";

    RoundedItemsAward() = default;
    RoundedItemsAward(AwardType type, const Ref<ItemsAward>& baseAward, bool isExtra = false);
    explicit RoundedItemsAward(const Ref<ItemsAward>& baseAward, bool isExtra = false);

    static int64_t Round(const ItemQuantity& quantity);
    void RecalculateAward() override;
};
}
