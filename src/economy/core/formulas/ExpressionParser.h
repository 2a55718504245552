#pragma once

#include "core/formula/ParserContext.h"
#include "economy/core/CoreNames.h"
#include "platform/base/Random.h"

/// Parses the configuration's formulas with the game's vocabulary. An empty text gives no tree; a faulty one throws.
namespace Autoryn::Economy::ExpressionParser
{
Ref<NumberExpression> ParseArithmetic(std::string_view source, const ParserContext* context = nullptr);
Ref<FlagExpression> ParseFlag(std::string_view source, const ParserContext* context = nullptr);
/// A start condition, whose result says which requirement failed.
Ref<ConditionExpression> ParseCondition(std::string_view source, const ParserContext* context = nullptr);

/// The generator that formulas draw from; seed it to make them repeatable.
Random& SharedRandom();

// These parse and evaluate at once. An empty text throws too, and errors quote the formula.
float Evaluate(std::string_view source, const ParserContext* context = nullptr);
bool EvaluateFlag(std::string_view source, const ParserContext* context = nullptr);
/// Truncated towards zero.
int EvaluateInt(std::string_view source, const ParserContext* context = nullptr);
/// A count or price: see ToAmount.
std::int64_t EvaluateLong(std::string_view source, const ParserContext* context = nullptr);

/// The largest count or price, either way, that a formula may give. Formulas compute in single precision, which holds every
/// whole number only up to 2^24: beyond it a count is no longer exact, and no count, price or reward of the game comes near.
constexpr std::int64_t MaxAmount = std::int64_t{1} << 24;

/// The count or price that a formula gave, truncated towards zero. Beyond MaxAmount either way, or no number, it throws under
/// StrictValues on the main thread; otherwise it is taken as the bound, or as none, and logged once for each formula.
std::int64_t ToAmount(std::string_view source, float value);

/// While one lives, the evaluations above on the main thread throw when a formula gives no finite number, or a value that the
/// whole number it becomes cannot hold. A configuration is applied under one: play would otherwise take such a value as
/// the largest there is, or as nothing.
class StrictValues final
{
public:
    StrictValues();
    StrictValues(const StrictValues&) = delete;
    StrictValues& operator=(const StrictValues&) = delete;
    ~StrictValues();

private:
    bool _outer;
};
}
