/*
 * Fills and empties the context's map of tokens; numbers and flags are first wrapped in constant
 * nodes, and each addition ends in AddToken.
 */
#include "core/formula/ParserContext.h"

namespace Autoryn::Core
{
void ParserContext::AddExpression(std::string_view key, Ref<IExpression> expression)
{
    AddToken(key, {.Expression = std::move(expression)});
}

void ParserContext::AddOperator(std::string_view key, Ref<IOperator> op)
{
    AddToken(key, {.Operator = std::move(op)});
}

void ParserContext::AddToken(std::string_view key, TokenInfo token)
{
    _tokens.insert_or_assign(std::string(key), std::move(token));
}

bool ParserContext::Remove(std::string_view key)
{
    // Copied to a string because std::map erases by other key types only from C++23 on.
    return _tokens.erase(std::string(key)) > 0;
}

void ParserContext::AddNumber(std::string_view key, float value)
{
    AddExpression(key, MakeRef<ConstantExpression<float>>(value));
}

void ParserContext::AddFlag(std::string_view key, bool value)
{
    AddExpression(key, MakeRef<ConstantExpression<bool>>(value));
}
}
