#pragma once

#include "economy/player/awards/IAward.h"

namespace Autoryn::Economy
{
/// The award of whatever pays nothing.
class EmptyAward : public AbstractAward
{
public:
    AUTORYN_REFLECTED(EmptyAward);

    EmptyAward();

    /// Shared by many award trees.
    static const Ref<EmptyAward>& Instance();

    void Clear() override {}

protected:
    void ApplyAwardOnce() override {}
};
}
