/*
 * Implements the type check and the search shared by formula nodes, and the numeric ordering
 * behind comparisons in conditions.
 */
#include "core/formula/Expression.h"

#include "platform/base/Error.h"

#include <cmath>

namespace Autoryn::Core
{
void IExpression::Require(ResultType type) const
{
    if (GetResultType() != type)
        Fail("Formula: expected a {} but found a {}", type, GetResultType());
}

Ref<IExpression> IExpression::FindExpression(FunctionRef<bool(const IExpression&)> condition)
{
    if (condition(*this))
        return this;
    for (const Ref<IExpression>& child : GetChildren())
        if (Ref<IExpression> found = child->FindExpression(condition))
            return found;
    return nullptr;
}

Expressions ExpessionList::ItemsOf(const Ref<IExpression>& node)
{
    return node->GetResultType() == ResultType::List ? node->GetChildren() : Expressions{node};
}

int ComparableExpression::CompareTo(const ComparableExpression& other) const
{
    // A node equals itself without being evaluated, even if its value would change between two
    // reads.
    if (this == &other)
        return 0;
    const long double value = ComparedValue();
    return CompareNumbers(value, other.ComparedValue());
}

int CompareNumbers(long double first, long double second)
{
    // A lone NaN in first gives 0 - 1 = -1, a lone NaN in second gives 1 - 0 = 1, and two give 0.
    if (std::isnan(first) || std::isnan(second))
        return int(std::isnan(second)) - int(std::isnan(first));
    return int(first > second) - int(first < second);
}
}
