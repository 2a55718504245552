#pragma once

#include "platform/base/Ref.h"

#include <algorithm>
#include <vector>

namespace Autoryn::Economy
{
/// The first element that passes the test, or empty.
template <class T, class Test>
Ref<T> FirstOrNone(const std::vector<Ref<T>>& list, Test test)
{
    const auto found = std::ranges::find_if(list, test);
    return found != list.end() ? *found : nullptr;
}

/// The sum of one whole-number figure over the elements.
template <class T, class Figure>
int SumOf(const std::vector<Ref<T>>& list, Figure figure)
{
    int sum = 0;
    for (const Ref<T>& element : list)
        sum += std::invoke(figure, element);
    return sum;
}
}
