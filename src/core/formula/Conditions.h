#pragma once

#include "core/formula/Operators.h"

// Conditions compute command data instead of flags, so that a refusal can say which requirement failed.
namespace Autoryn::Core
{
/// The outcome of one comparison, with a literal always on the right.
class CompareCommandData : public CommandData, public virtual ICommandDataWithKey
{
public:
    CompareCommandData(CommandStatus status, CompareOperation operation, Ref<IExpression> first, Ref<IExpression> second);

    /// The comparison that holds for swapped operands.
    static CompareOperation ReverseOperation(CompareOperation operation);

    /// The variable's name and the comparison, such as "PlayerLevel>=".
    std::string Key() const override;
    bool Equals(const ICommandData& other) const override;

    CompareOperation Operation;
    Ref<IExpression> First;
    Ref<IExpression> Second;
};

/// The outcome of an "and" or an "or" whose sides both failed. Its status is that of the first side.
class BooleadCommandData : public virtual ICommandDataWithKey
{
public:
    BooleadCommandData(BooleanOperation operation, Ref<ICommandData> first, Ref<ICommandData> second);

    /// The first failing leaf of a combination; any other data as it is.
    static Ref<ICommandData> GetFirstNotOkCommandData(const Ref<ICommandData>& data);
    Ref<ICommandData> GetFirstNotOkCommandData() { return GetFirstNotOkCommandData(this); }

    std::string Key() const override;
    CommandStatus GetCommandStatus() const override { return First->GetCommandStatus(); }
    void SetCommandStatus(CommandStatus status) override { First->SetCommandStatus(status); }
    bool IsOk() const override;

    const Ref<ICommandData> First;
    const Ref<ICommandData> Second;

private:
    BooleanOperation _operation;
};

class CompareCommandDataOperator : public IBinaryOperator<Ref<ICommandData>, Ref<IExpression>>
{
public:
    explicit CompareCommandDataOperator(CompareOperation operation) : _operation(operation) {}

    int Priority() const override { return 3; }
    Ref<ICommandData> Apply(const Ref<IExpression>& first, const Ref<IExpression>& second) const override;

private:
    CompareOperation _operation;
};

class BooleanCommandDataOperator : public IBinaryOperator<Ref<ICommandData>, Ref<ICommandData>>
{
public:
    explicit BooleanCommandDataOperator(BooleanOperation operation) : _operation(operation) {}

    int Priority() const override { return _operation == BooleanOperation::OR ? 1 : 2; }
    /// Gives the side that decides, unless both fail.
    Ref<ICommandData> Apply(const Ref<ICommandData>& first, const Ref<ICommandData>& second) const override;

private:
    BooleanOperation _operation;
};

/// A comparison inside a parsed condition.
using CompareExpression = BinaryOperatorExpression<Ref<ICommandData>, Ref<IExpression>>;
}
