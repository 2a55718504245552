/*
 * Passes payment and clearing on to the awards in a list. ApplyAwardOnce runs through the base
 * class's ApplyAward, which keeps the whole from paying twice.
 */
#include "economy/player/awards/ComplexAward.h"

#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(ComplexAward, AbstractAward, IAward, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Award.ComplexAward")
        .Saved("4", "IsExtra", &ComplexAward::_isExtra)
        .Saved("0", "Awards", &ComplexAward::_awards)
        .Saved("2", "AwardType", &ComplexAward::_awardType)
        .Saved("3", "IsApplied", &ComplexAward::_isApplied)
        .Saved("1", "Id", &ComplexAward::_id);
}

ComplexAward::ComplexAward(AwardType type, std::vector<Ref<IAward>> awards, bool isExtra)
    : AbstractAward(type, isExtra), _awards(std::move(awards))
{
    // The loops below call entries without a null check, so none may be put in through Awards()
    // either.
    std::erase(_awards, nullptr);
}

void ComplexAward::ApplyAwardOnce()
{
    // Walks a copy, since paying raises events whose listeners may change the list.
    for (const auto& award : std::vector(_awards))
        award->ApplyAward();
}

void ComplexAward::Clear()
{
    for (const auto& award : std::vector(_awards))
        award->Clear();
}

void ComplexAward::CollectChildren(EntityList& children) const
{
    children.Add(_awards);
}
}
