#pragma once

#include "core/commands/CommandData.h"
#include "platform/base/FunctionRef.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace Autoryn::Core
{
class IExpression;
using Expressions = std::vector<Ref<IExpression>>;

/// What a node evaluates to. Values are never converted implicitly.
AUTORYN_ENUM(ResultType, Number, WholeNumber, Flag, Condition, Comparable, List);

template <class T>
constexpr ResultType ResultTypeOf()
{
    if constexpr (std::is_same_v<T, float>)
        return ResultType::Number;
    else if constexpr (std::is_same_v<T, std::int64_t>)
        return ResultType::WholeNumber;
    else if constexpr (std::is_same_v<T, bool>)
        return ResultType::Flag;
    else if constexpr (std::is_same_v<T, Ref<ICommandData>>)
        return ResultType::Condition;
    else if constexpr (std::is_same_v<T, Ref<IExpression>>)
        return ResultType::Comparable;
    else
    {
        static_assert(std::is_same_v<T, Expressions>, "Formulas have no values of this type");
        return ResultType::List;
    }
}

/// A node of a parsed formula. Nodes never change and are shared between trees; nothing is cached between evaluations.
class IExpression : public virtual Object
{
public:
    virtual ResultType GetResultType() const = 0;
    virtual Expressions GetChildren() const { return {}; }
    /// True of literals and other plain values.
    virtual bool IsConstant() const { return false; }

    /// Throws unless the node's result is exactly of that type.
    void Require(ResultType type) const;

    template <class T>
    T EvaluateAs() const;

    /// The first match, visiting a node before its children; empty when there is none.
    Ref<IExpression> FindExpression(FunctionRef<bool(const IExpression&)> condition);
};

/// A variable whose name goes into the key of a failed requirement.
class IExpressionWithName : public virtual Object
{
public:
    virtual std::string Name() const = 0;
};

template <class T>
class AbstractExpession : public IExpression
{
public:
    ResultType GetResultType() const final { return ResultTypeOf<T>(); }
    virtual T Evaluate() const = 0;
};

using NumberExpression = AbstractExpession<float>;
using FlagExpression = AbstractExpession<bool>;
using ConditionExpression = AbstractExpession<Ref<ICommandData>>;

template <class T>
T IExpression::EvaluateAs() const
{
    Require(ResultTypeOf<T>());
    return static_cast<const AbstractExpession<T>*>(this)->Evaluate();
}

/// The same node with its result type known; throws when that is not T. Empty stays empty.
template <class T>
Ref<AbstractExpession<T>> WithResult(const Ref<IExpression>& node)
{
    if (node)
        node->Require(ResultTypeOf<T>());
    return Ref<AbstractExpession<T>>(std::static_pointer_cast<AbstractExpession<T>>(node.Shared()));
}

template <class T>
class ConstantExpression : public AbstractExpession<T>
{
public:
    explicit ConstantExpression(T value) : _value(std::move(value)) {}

    T Evaluate() const override { return _value; }
    bool IsConstant() const override { return true; }

private:
    T _value;
};

template <class T>
class FuncExpression : public AbstractExpession<T>
{
public:
    explicit FuncExpression(std::function<T()> func) : _func(std::move(func)) {}

    T Evaluate() const override { return _func(); }
    bool IsConstant() const override { return true; }

private:
    std::function<T()> _func;
};

/// The arguments of a function. It evaluates to its items, unevaluated.
class ExpessionList : public AbstractExpession<Expressions>
{
public:
    explicit ExpessionList(Expressions items) : _items(std::move(items)) {}

    /// The items of a list; any other node alone.
    static Expressions ItemsOf(const Ref<IExpression>& node);

    Expressions Evaluate() const override { return _items; }
    Expressions GetChildren() const override { return _items; }

private:
    Expressions _items;
};

/// An operand of a comparison in a condition. It evaluates to itself, so that a refusal can say what was compared.
class ComparableExpression : public AbstractExpession<Ref<IExpression>>
{
public:
    Ref<IExpression> Evaluate() const final { return const_cast<ComparableExpression*>(this); }

    /// Compares by value across number kinds, a flag counting as 0 or 1.
    int CompareTo(const ComparableExpression& other) const;

protected:
    virtual long double ComparedValue() const = 0;
};

template <class T>
class SelfExpression : public ComparableExpression
{
public:
    virtual T Value() const = 0;

protected:
    long double ComparedValue() const final { return static_cast<long double>(Value()); }
};

template <class T>
class ConstantSelfExpression : public SelfExpression<T>
{
public:
    explicit ConstantSelfExpression(T value) : _value(value) {}

    T Value() const override { return _value; }
    bool IsConstant() const override { return true; }

private:
    T _value;
};

/// Lets a variable of the condition language take part in arithmetic.
template <class Source, class Target>
class CastExpression : public AbstractExpession<Target>
{
public:
    explicit CastExpression(Ref<SelfExpression<Source>> source) : _source(std::move(source)) {}

    Target Evaluate() const override { return static_cast<Target>(_source->Value()); }
    Expressions GetChildren() const override { return {_source}; }

private:
    Ref<SelfExpression<Source>> _source;
};

/// -1, 0 or 1 in a total order: NaN is below every number and equal to itself.
int CompareNumbers(long double first, long double second);
}
