/*
 * Queries and edits trees of awards, where a ComplexAward holds the children. The queries filter
 * the list that Flatten makes, while the extraction functions walk the tree themselves and change
 * it. Both treat a layered award as a leaf; GetBaseAward is what goes down through its layers.
 */
#include "economy/player/awards/AwardUtils.h"

#include "economy/player/awards/EmptyAward.h"
#include "economy/player/awards/ItemsAward.h"

#include <algorithm>

namespace Autoryn::Economy
{
namespace
{
float WeightOf(ItemType type)
{
    switch (type)
    {
    case ItemType::Money: return 1.0f;
    case ItemType::Experience: return 2.0f;
    case ItemType::Crystal: return 5.0f;
    default: return 0.0f;
    }
}
}

std::vector<Ref<IAward>> AwardExtention::Flatten(const Ref<IAward>& award)
{
    std::vector<Ref<IAward>> nodes;
    if (const auto complex = As<ComplexAward>(award))
        for (const auto& child : complex->Awards())
            std::ranges::move(Flatten(child), std::back_inserter(nodes));
    nodes.push_back(award);
    return nodes;
}

Ref<ItemsAward> AwardExtention::GetBaseAward(Ref<ItemsAward> award)
{
    while (const auto layered = As<LayeredItemsAward>(award))
        award = layered->BaseAward();
    return award;
}

int64_t AwardExtention::GetItemAwardQuantity(const Ref<IAward>& award, ItemType type)
{
    int64_t total = 0;
    // Counts the base of a layered award: with a base of 100 money and a bonus of 20, this adds
    // 100, while GetAwardWeight uses the 120 of the top layer.
    for (const auto& itemsAward : GetAwards<ItemsAward>(award))
        for (const auto& item : GetBaseAward(itemsAward)->AwardItems())
            if (item->GetItemType() == type)
                total += item->Quantity();
    return total;
}

// For example, 100 money, 10 experience and 2 crystals weigh 100 + 20 + 10 = 130. Item types
// without a weight add nothing.
float AwardUtils::GetAwardWeight(const Ref<IAward>& award)
{
    float weight = 0.0f;
    for (const auto& itemsAward : AwardExtention::GetAwards<ItemsAward>(award))
        for (const auto& item : itemsAward->AwardItems())
            weight += static_cast<float>(item->Quantity()) * WeightOf(item->GetItemType());
    return weight;
}

std::vector<Ref<IAward>> AwardUtils::ExtractAndRemoveSuitcaseAwards(Ref<IAward>& award,
                                                                    FunctionRef<bool(const Ref<IAward>&)> matches)
{
    std::vector<Ref<IAward>> extracted;
    if (const auto complex = As<ComplexAward>(award))
    {
        // Each child is passed as a copy: a matching one is removed from the list, not replaced.
        for (Ref<IAward> child : complex->Awards())
            std::ranges::move(ExtractAndRemoveSuitcaseAwards(child, matches), std::back_inserter(extracted));
        // Runs after the loop, so the list does not change while it is walked. Awards from deeper
        // levels are in the result too, but have already left their own parents' lists.
        for (const auto& gone : extracted)
            std::erase(complex->Awards(), gone);
    }
    // Tested after the children, so a matching parent is handed out without the children that
    // matched. A null award is passed over and stays null.
    if (award && matches(award))
        extracted.push_back(std::exchange(award, MakeRef<EmptyAward>()));
    return extracted;
}

std::vector<Ref<IAward>> AwardUtils::ExtractAndRemoveAwardsOf(Ref<IAward>& award, const std::vector<std::type_index>& classes)
{
    return ExtractAndRemoveSuitcaseAwards(award, [&](const Ref<IAward>& candidate) {
        // Dereferencing gives typeid the object's dynamic class, so listing ItemsAward does not
        // match a LuxuryItemsAward.
        const IAward& object = *candidate;
        return std::ranges::find(classes, std::type_index(typeid(object))) != classes.end();
    });
}
}
