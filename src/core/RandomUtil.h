#pragma once

#include "platform/base/Random.h"

#include <type_traits>

namespace Autoryn::Core::RandomUtil
{
/// The generator of draws that are not given their own.
Random& DefaultGenerator();

/// The key whose share of the total weight covers `draw`, which is in [0, 1). A border belongs to the earlier key.
/// Without any weight the result is the default value.
template <class Weights>
auto GetItemAt(const Weights& items, double draw)
{
    using Key = std::remove_const_t<typename Weights::value_type::first_type>;
    float total = 0.0f;
    for (const auto& item : items)
        total += item.second;

    float sum = 0.0f;
    for (const auto& item : items)
    {
        sum += item.second;
        if (draw <= static_cast<double>(sum / total))
            return Key(item.first);
    }
    return Key();
}

/// A weighted draw from a map, or a list of pairs, of candidates and float weights.
template <class Weights>
auto GetRandomItem(const Weights& items, Random& random = DefaultGenerator())
{
    return GetItemAt(items, random.NextDouble());
}
}
