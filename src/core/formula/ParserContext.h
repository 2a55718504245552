#pragma once

#include "core/formula/Operators.h"

#include <map>

namespace Autoryn::Core
{
/// What a word of a formula stands for: an operand or an operator.
struct TokenInfo
{
    Ref<IExpression> Expression;
    Ref<IOperator> Operator;
};

/// Extra named tokens that their owner lends to a parse. Only keys in lower case without blanks can match.
/// Adding a key again replaces it, which does not change trees parsed earlier.
class ParserContext
{
public:
    using Tokens = std::map<std::string, TokenInfo, std::less<>>;

    /// A bool becomes a flag, and any other number a float.
    template <class T>
    requires std::is_arithmetic_v<T>
    void AddConstant(std::string_view key, T value)
    {
        if constexpr (std::is_same_v<T, bool>)
            AddFlag(key, value);
        else
            AddNumber(key, static_cast<float>(value));
    }

    /// The node stays live: it is evaluated whenever a tree that holds it is.
    void AddExpression(std::string_view key, Ref<IExpression> expression);
    void AddOperator(std::string_view key, Ref<IOperator> op);
    void AddToken(std::string_view key, TokenInfo token);

    template <class F>
    void AddFunction(std::string_view key, F function)
    {
        AddOperator(key, CustomFunction(std::function(std::move(function))));
    }

    bool Contains(std::string_view key) const { return _tokens.contains(key); }
    bool Remove(std::string_view key);
    void Clear() { _tokens.clear(); }
    const Tokens& Context() const { return _tokens; }

private:
    void AddNumber(std::string_view key, float value);
    void AddFlag(std::string_view key, bool value);

    Tokens _tokens;
};
}
