/*
 * Turns comparisons and their and/or combinations into command data that remembers what was
 * compared. A comparison records its operands, and the logic operator passes on the side that
 * decides, wrapping the two in a combination only if both failed. Keys are assembled from the
 * leaves up, and the first failing leaf can be found again from the combination.
 */
#include "core/formula/Conditions.h"

namespace Autoryn::Core
{
namespace
{
constexpr const char* NoKey = "None";

std::string_view SymbolOf(CompareOperation operation)
{
    // Indexed by the enum's numeric value, so the entries must stay in the order of
    // CompareOperation.
    constexpr std::string_view symbols[] = {">", ">=", "<", "<=", "=", "!="};
    return symbols[static_cast<int>(operation)];
}

std::string KeyOf(const Ref<ICommandData>& data)
{
    const auto keyed = As<ICommandDataWithKey>(data);
    return keyed ? keyed->Key() : NoKey;
}
}

CompareCommandData::CompareCommandData(CommandStatus status, CompareOperation operation, Ref<IExpression> first,
                                       Ref<IExpression> second)
    : CommandData(status), Operation(operation), First(std::move(first)), Second(std::move(second))
{
    // With a constant on the left, 5 <= level is stored as level >= 5. The status was worked out
    // before this swap and stays as it is.
    if (First->IsConstant())
    {
        Operation = ReverseOperation(Operation);
        std::swap(First, Second);
    }
}

CompareOperation CompareCommandData::ReverseOperation(CompareOperation operation)
{
    switch (operation)
    {
    case CompareOperation::GREATER: return CompareOperation::LOWER;
    case CompareOperation::GREATER_OR_EQUAL: return CompareOperation::LOWER_OR_EQUAL;
    case CompareOperation::LOWER: return CompareOperation::GREATER;
    case CompareOperation::LOWER_OR_EQUAL: return CompareOperation::GREATER_OR_EQUAL;
    default: return operation;
    }
}

std::string CompareCommandData::Key() const
{
    for (const Ref<IExpression>& operand : {First, Second})
        if (const auto named = As<IExpressionWithName>(operand))
            return named->Name().append(SymbolOf(Operation));
    return NoKey;
}

bool CompareCommandData::Equals(const ICommandData& other) const
{
    const auto* same = As<CompareCommandData>(&other);
    return same && CommandData::Equals(other) && same->First == First && same->Second == Second && same->Operation == Operation;
}

BooleadCommandData::BooleadCommandData(BooleanOperation operation, Ref<ICommandData> first, Ref<ICommandData> second)
    : First(std::move(first)), Second(std::move(second)), _operation(operation)
{
}

Ref<ICommandData> BooleadCommandData::GetFirstNotOkCommandData(const Ref<ICommandData>& data)
{
    if (const auto combined = As<BooleadCommandData>(data))
        for (const Ref<ICommandData>& side : {combined->First, combined->Second})
            if (Ref<ICommandData> leaf = GetFirstNotOkCommandData(side); !leaf->IsOk())
                return leaf;
    // Reached by plain data and by a combination with no failing leaf, so what comes back may be
    // ok.
    return data;
}

std::string BooleadCommandData::Key() const
{
    return fmt::format("{}_{}_{}", KeyOf(First), _operation, KeyOf(Second));
}

bool BooleadCommandData::IsOk() const
{
    // Asks the sides anew, since their status can change after the combination is made. An "or"
    // can thus be ok while GetCommandStatus still gives the first side's failure.
    return _operation == BooleanOperation::OR ? First->IsOk() || Second->IsOk() : First->IsOk() && Second->IsOk();
}

Ref<ICommandData> CompareCommandDataOperator::Apply(const Ref<IExpression>& first, const Ref<IExpression>& second) const
{
    const auto* left = As<ComparableExpression>(first.Get());
    if (!left)
        return CommandData::Ok();
    const auto* right = As<ComparableExpression>(second.Get());
    // A right side that is not comparable counts as lower than the left, hence the 1.
    const bool holds = Holds(_operation, right ? left->CompareTo(*right) : 1);
    return MakeRef<CompareCommandData>(holds ? CommandStatus::RequiredOk : CommandStatus::ConditionIsFalse, _operation, first,
                                       second);
}

Ref<ICommandData> BooleanCommandDataOperator::Apply(const Ref<ICommandData>& first, const Ref<ICommandData>& second) const
{
    const bool isOr = _operation == BooleanOperation::OR;
    // An "or" is settled by an ok first side, while an "and" then depends wholly on the second,
    // whether that is ok or not.
    if (first->IsOk())
        return isOr ? first : second;
    if (second->IsOk())
        return isOr ? second : first;
    return MakeRef<BooleadCommandData>(_operation, first, second);
}
}
