#pragma once

#include "core/containers/Trie.h"
#include "core/formula/ParserContext.h"
#include "platform/base/Random.h"

namespace Autoryn::Core
{
/// The vocabulary of a formula language: every operator, bracket, function, constant and variable is an entry.
struct TokenTable
{
    /// Operators, functions, "true" and "false" over floats and flags.
    static TokenTable Arithmetic();
    /// "and", "or", comparisons, "true" and "false" over whole numbers, giving command data.
    static TokenTable Conditions();

    void Add(std::string_view key, Ref<IExpression> operand) { Tokens.SetValue(key, {.Expression = std::move(operand)}); }
    void Add(std::string_view key, Ref<IOperator> op) { Tokens.SetValue(key, {.Operator = std::move(op)}); }

    Trie<TokenInfo> Tokens;
    bool HasComparableLiterals = false; // Whole numbers for conditions, instead of floats
};

/// The generator that "random" and "random_i" draw from.
Random& FormulaRandom();

/// Deeper trees are refused, so that evaluating and releasing one can recurse.
constexpr int MaxFormulaDepth = 500;

/// Parses a formula; an empty text gives no tree, and a faulty one throws. The context's tokens take precedence over the table's.
///
/// Case and white space do not matter. A token is the longest entry that the text reaches, without backing up. A number is
/// a run of digits, "." and ",", without sign or exponent. A function takes the one operand after it, which may be a
/// bracketed list such as (a; b).
Ref<IExpression> ParseFormula(std::string_view source, const TokenTable& table, const ParserContext* context = nullptr);
}
