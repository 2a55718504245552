#pragma once

#include "platform/base/Random.h"
#include "platform/base/Ref.h"

#include <limits>
#include <vector>

namespace Autoryn::Economy
{
/// Picks an unlocked upgrade or colour other than the present one: the lowest-ranked of those not yet seen, or else any.
template <class T, class Rank>
Ref<T> PickRandomLook(const std::vector<Ref<T>>& looks, const Ref<T>& present, Rank rank, Random& random)
{
    Ref<T> best;
    int64_t bestKey = 0;
    for (const Ref<T>& look : looks)
    {
        if (look->IsLocked() || (present && look->Equals(*present)))
            continue;
        const int64_t key = look->IsShowed() ? random.Next() : int64_t{std::numeric_limits<int>::min()} + std::invoke(rank, look);
        if (!best || key < bestKey)
        {
            best = look;
            bestKey = key;
        }
    }
    return best;
}
}
