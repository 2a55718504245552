/*
 * Holds the calculations of the operators, the joining of argument lists and the reports of bad
 * operands. Bind and ReportWrongOperands run while a formula is parsed, whereas Apply and
 * ArgumentAt serve the evaluation of the finished tree.
 */
#include "core/formula/Operators.h"

#include "core/KestrovLogger.h"
#include "platform/base/Error.h"

#include <cmath>

namespace Autoryn::Core
{
bool Holds(CompareOperation operation, int comparison)
{
    // Only the sign of the comparison counts, not its size.
    switch (operation)
    {
    case CompareOperation::GREATER: return comparison > 0;
    case CompareOperation::GREATER_OR_EQUAL: return comparison >= 0;
    case CompareOperation::LOWER: return comparison < 0;
    case CompareOperation::LOWER_OR_EQUAL: return comparison <= 0;
    case CompareOperation::EQUAL: return comparison == 0;
    case CompareOperation::NOT_EQUAL: return comparison != 0;
    }
    return false;
}

Ref<IExpression> Bracket::Bind(const Ref<IExpression>&, const Ref<IExpression>&) const
{
    Fail("ProcessOperator: Unknown operator type");
}

Ref<IExpression> ConcatinationOperator::Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const
{
    // The list grows flat: a; b; c joins a and b, then adds c as the third item. A list on the
    // right is added as one item.
    Expressions items = ExpessionList::ItemsOf(left);
    items.push_back(right);
    return MakeRef<ExpessionList>(std::move(items));
}

void ReportWrongOperands(const IExpression& left, const IExpression& right, ResultType type)
{
    // This only logs, so the caller goes on to bind the operands.
    for (const auto& [operand, side] : {std::pair(&right, "right"), std::pair(&left, "left")})
        if (operand->GetResultType() != type)
            KestrovLogger::ErrorFormat("Expression parsing error: Check the Token Trie {} argument has type {}", side,
                                       ClassName(*operand));
}

int ArithmeticOperator::Priority() const
{
    // Sums bind looser than products, and both tighter than comparisons, which have 3.
    return _operation == ArithmeticOperation::ADD || _operation == ArithmeticOperation::SUBTRACT ? 6 : 8;
}

float ArithmeticOperator::Apply(const float& first, const float& second) const
{
    switch (_operation)
    {
    case ArithmeticOperation::ADD: return first + second;
    case ArithmeticOperation::SUBTRACT: return first - second;
    case ArithmeticOperation::MULTIPLY: return first * second;
    case ArithmeticOperation::DIVIDE: return first / second;
    // The remainder takes the sign of the first operand: -7 and 3 give -1.
    case ArithmeticOperation::MOD: return std::fmod(first, second);
    }
    return 0.0f;
}

bool BooleanOperator::Apply(const bool& first, const bool& second) const
{
    switch (_operation)
    {
    case BooleanOperation::AND: return first && second;
    case BooleanOperation::OR: return first || second;
    case BooleanOperation::XOR: return first != second;
    }
    return first;
}

const IExpression& ArgumentAt(const Expressions& arguments, std::size_t index)
{
    // Positions count from 0 but the message from 1, so index 1 reports argument 2.
    if (index >= arguments.size())
        Fail("Formula: a function is missing argument {}; arguments are separated by \";\"", index + 1);
    return *arguments[index];
}
}
