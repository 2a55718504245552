#pragma once

#include "economy/player/awards/ComplexAward.h"
#include "economy/player/items/ItemType.h"

#include <typeindex>

namespace Autoryn::Economy
{
class ItemsAward;

/// Queries over award trees. An empty reference counts as an award of nothing.
class AwardExtention
{
public:
    /// The awards of a class, children before their parent. The base of a layered award is not visited.
    template <class T>
    static std::vector<Ref<T>> GetAwards(const Ref<IAward>& award)
    {
        std::vector<Ref<T>> found;
        for (const Ref<IAward>& node : Flatten(award))
            if (Ref<T> match = As<T>(node))
                found.push_back(std::move(match));
        return found;
    }

    /// The award under all luxury and rounding layers.
    static Ref<ItemsAward> GetBaseAward(Ref<ItemsAward> award);
    /// What the tree pays of a type before bonus and rounding.
    static int64_t GetItemAwardQuantity(const Ref<IAward>& award, ItemType type);
    static int64_t GetBaseExperienceAwardQuantity(const Ref<IAward>& award)
    {
        return GetItemAwardQuantity(award, ItemType::Experience);
    }
    static int64_t GetBaseMoneyAwardQuantity(const Ref<IAward>& award) { return GetItemAwardQuantity(award, ItemType::Money); }

private:
    static std::vector<Ref<IAward>> Flatten(const Ref<IAward>& award);
};

class AwardUtils
{
public:
    /// One figure by which awards can be compared.
    static float GetAwardWeight(const Ref<IAward>& award);

    /// Takes the matching awards out of the tree, deepest first. A matching root is replaced by an empty award.
    static std::vector<Ref<IAward>> ExtractAndRemoveSuitcaseAwards(Ref<IAward>& award,
                                                                   FunctionRef<bool(const Ref<IAward>&)> matches);
    /// The same for awards of exactly one of the classes.
    static std::vector<Ref<IAward>> ExtractAndRemoveAwardsOf(Ref<IAward>& award, const std::vector<std::type_index>& classes);
};
}
