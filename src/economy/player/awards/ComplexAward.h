/*
 * Declares an award made of other awards, which it pays and clears together. Each child keeps its
 * own award type, extra flag and applied state; the constructors do not copy the parent's to them.
 */
#pragma once

#include "economy/player/awards/IAward.h"

#include <vector>

namespace Autoryn::Economy
{
/// Several awards that are applied together.
class ComplexAward : public AbstractAward
{
public:
    AUTORYN_REFLECTED(ComplexAward);

    ComplexAward() = default;
    /// Empty entries are dropped.
    ComplexAward(AwardType type, std::vector<Ref<IAward>> awards, bool isExtra = false);
    explicit ComplexAward(std::vector<Ref<IAward>> awards) : ComplexAward(AwardType::None, std::move(awards)) {}

    // Gives access to the list itself, which AwardUtils uses to take awards out of the tree.
    std::vector<Ref<IAward>>& Awards() { return _awards; }
    const std::vector<Ref<IAward>>& Awards() const { return _awards; }

    void Clear() override;

protected:
    void ApplyAwardOnce() override;
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override { Children().Initialize(); }
    void OnUninitialize() override { Children().Uninitialize(); }

private:
    std::vector<Ref<IAward>> _awards;
};
}
