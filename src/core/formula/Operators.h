/*
 * Defines the operators of formulas and the expression nodes they create. The parser reads Kind
 * and Priority to decide when to apply an operator, then calls Bind, which returns a node holding
 * the operator and its operands. Evaluating a binary node evaluates both operands and passes the
 * values to Apply, while a function receives its argument nodes and evaluates them itself.
 * Priorities rise from the bracket over lists, flags, comparisons and arithmetic to functions, and
 * the grouping of formulas rests on that order.
 */
#pragma once

#include "core/formula/Expression.h"

#include <tuple>

namespace Autoryn::Core
{
AUTORYN_ENUM(ArithmeticOperation, ADD, SUBTRACT, MULTIPLY, DIVIDE, MOD);
AUTORYN_ENUM(BooleanOperation, AND, OR, XOR);
AUTORYN_ENUM(CompareOperation, GREATER, GREATER_OR_EQUAL, LOWER, LOWER_OR_EQUAL, EQUAL, NOT_EQUAL);

/// Whether the operation holds for the outcome of a three-way comparison.
bool Holds(CompareOperation operation, int comparison);

// Tells the parser how many operands to take: two for Infix, and for Prefix just the one after it.
// Brackets take none.
enum class OperatorKind
{
    OpenBracket,
    CloseBracket,
    Prefix,
    Infix
};

class IOperator : public virtual Object
{
public:
    virtual OperatorKind Kind() const = 0;
    /// Higher binds tighter; equal priorities associate to the left.
    virtual int Priority() const = 0;
    /// Builds the node that applies this operator. A prefix operator has no left operand.
    virtual Ref<IExpression> Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const = 0;
};

class Bracket : public IOperator
{
public:
    explicit Bracket(OperatorKind kind) : _kind(kind) {}

    OperatorKind Kind() const override { return _kind; }
    // Lower than the other priorities, so an open bracket on the stack keeps the operators beneath
    // it from being applied before it closes.
    int Priority() const override { return -1; }
    /// Reached only by a bracket that was never closed, so it throws.
    Ref<IExpression> Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const override;

private:
    OperatorKind _kind;
};

/// ";" joins arguments into a list.
class ConcatinationOperator : public IOperator
{
public:
    OperatorKind Kind() const override { return OperatorKind::Infix; }
    // The lowest infix priority, so an argument is complete before it joins the list: (a + 1; b)
    // gives the items a + 1 and b.
    int Priority() const override { return 0; }
    Ref<IExpression> Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const override;
};

/// Logs each operand that is not of the type.
void ReportWrongOperands(const IExpression& left, const IExpression& right, ResultType type);

// Combines two operands of type Argument into a Result. Subclasses supply the priority and Apply,
// and share Kind and Bind.
template <class Result, class Argument>
class IBinaryOperator : public IOperator
{
public:
    OperatorKind Kind() const override { return OperatorKind::Infix; }
    Ref<IExpression> Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const override;

    virtual Result Apply(const Argument& first, const Argument& second) const = 0;
};

/// Evaluates both operands, left first: nothing short-circuits.
template <class Result, class Argument>
class BinaryOperatorExpression : public AbstractExpession<Result>
{
public:
    using Operand = Ref<AbstractExpession<Argument>>;

    BinaryOperatorExpression(Ref<const IBinaryOperator<Result, Argument>> op, Operand left, Operand right)
        : Operator(std::move(op)), LeftExpression(std::move(left)), RightExpression(std::move(right))
    {
    }

    Result Evaluate() const override
    {
        // Kept in a variable because C++ leaves the order of evaluating call arguments open. With
        // operands that draw random numbers, another order would change the result.
        const Argument first = LeftExpression->Evaluate();
        return Operator->Apply(first, RightExpression->Evaluate());
    }

    Expressions GetChildren() const override { return {LeftExpression, RightExpression}; }

    const Ref<const IBinaryOperator<Result, Argument>> Operator;
    const Operand LeftExpression;
    const Operand RightExpression;
};

// Stands below the node class because it creates one. The node holds a Ref to this operator, so a
// tree does not depend on the table keeping it.
template <class Result, class Argument>
Ref<IExpression> IBinaryOperator<Result, Argument>::Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const
{
    // A wrong type is logged but does not stop the binding; both operands still go through
    // WithResult.
    ReportWrongOperands(*left, *right, ResultTypeOf<Argument>());
    return MakeRef<BinaryOperatorExpression<Result, Argument>>(this, WithResult<Argument>(left), WithResult<Argument>(right));
}

class ArithmeticOperator : public IBinaryOperator<float, float>
{
public:
    explicit ArithmeticOperator(ArithmeticOperation operation) : _operation(operation) {}

    int Priority() const override;
    float Apply(const float& first, const float& second) const override;

private:
    ArithmeticOperation _operation;
};

class BooleanOperator : public IBinaryOperator<bool, bool>
{
public:
    explicit BooleanOperator(BooleanOperation operation) : _operation(operation) {}

    // OR has 1 and the others 2, so a OR b AND c reads as a OR (b AND c), while a XOR b AND c is
    // grouped from the left.
    int Priority() const override { return _operation == BooleanOperation::OR ? 1 : 2; }
    bool Apply(const bool& first, const bool& second) const override;

private:
    BooleanOperation _operation;
};

// Takes numbers and gives a flag. In a < b < c the second comparison therefore finds a flag on its
// left, which Bind logs.
class CompareOperator : public IBinaryOperator<bool, float>
{
public:
    explicit CompareOperator(CompareOperation operation) : _operation(operation) {}

    // Lies between flags and sums: a + 1 > b AND c compares a + 1 with b before AND joins c.
    int Priority() const override { return 3; }
    bool Apply(const float& first, const float& second) const override
    {
        return Holds(_operation, CompareNumbers(first, second));
    }

private:
    CompareOperation _operation;
};

/// A prefix operator over a list of unevaluated arguments. Their number and types are tested when it is evaluated.
template <class Result>
class Function : public IOperator
{
public:
    using Body = std::function<Result(const Expressions&)>;

    explicit Function(Body body) : _body(std::move(body)) {}

    OperatorKind Kind() const override { return OperatorKind::Prefix; }
    // Higher than the other priorities, so f 2 * 3 reads as (f 2) * 3.
    int Priority() const override { return 10; }
    Ref<IExpression> Bind(const Ref<IExpression>& left, const Ref<IExpression>& right) const override;

    Result Apply(const Expressions& arguments) const { return _body(arguments); }

private:
    Body _body;
};

// Keeps argument nodes instead of values, so the body decides at each evaluation which of them to
// evaluate.
template <class Result>
class FunctionExpression : public AbstractExpession<Result>
{
public:
    FunctionExpression(Ref<const Function<Result>> function, Expressions arguments)
        : _function(std::move(function)), _arguments(std::move(arguments))
    {
    }

    Result Evaluate() const override { return _function->Apply(_arguments); }
    Expressions GetChildren() const override { return _arguments; }

private:
    Ref<const Function<Result>> _function;
    Expressions _arguments;
};

template <class Result>
Ref<IExpression> Function<Result>::Bind(const Ref<IExpression>&, const Ref<IExpression>& right) const
{
    // A bracketed list is spread into separate arguments, so f(a; b) receives two.
    return MakeRef<FunctionExpression<Result>>(this, ExpessionList::ItemsOf(right));
}

/// Throws when the function was given too few arguments.
const IExpression& ArgumentAt(const Expressions& arguments, std::size_t index);

// Arguments are fetched and evaluated one by one. With two parameters and one argument, the first
// is evaluated before the second is found missing.
template <class... Parameters, std::size_t... Index>
std::tuple<Parameters...> EvaluateArguments([[maybe_unused]] const Expressions& arguments, std::index_sequence<Index...>)
{
    return {ArgumentAt(arguments, Index).template EvaluateAs<Parameters>()...}; // Braces fix the order
}

/// A function with typed parameters. It evaluates that many arguments in order and ignores the rest.
template <class Result, class... Parameters>
Ref<IOperator> CustomFunction(std::function<Result(Parameters...)> function)
{
    static_assert(std::is_same_v<Result, float> || std::is_same_v<Result, bool>, "Functions give a number or a flag");
    // Wraps the typed function into one that takes the argument list; std::apply spreads the tuple
    // of values over its parameters.
    return MakeRef<Function<Result>>([function = std::move(function)](const Expressions& arguments) {
        return std::apply(function, EvaluateArguments<Parameters...>(arguments, std::index_sequence_for<Parameters...>()));
    });
}
}
