/*
 * Reads single cells of the configuration and makes their errors traceable. Evaluation of a
 * formula runs inside InField, and readers of whole rows can wrap that in InRow, so a fault deep
 * in the parser surfaces with its full place in the document.
 */
#include "economy/config/Cells.h"

#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/VehicleKind.h"
#include "platform/base/Error.h"

namespace Autoryn::Economy
{
VehicleKind ParseVehicleKind(std::string_view cell)
{
    return cell.empty() ? VehicleKind::LightWeight : ParseHelper::ParseEnumValue<VehicleKind>(cell);
}

void InField(std::string_view field, FunctionRef<void()> action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        Fail("field \"{}\": {}", field, error.what());
    }
}

void InRow(std::string_view table, std::string_view rowId, FunctionRef<void()> action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        // Nested around InField, the message reads from the outside in: table "cars", row "7",
        // field "cost": gives -5, which is below zero.
        Fail("table \"{}\", row \"{}\", {}", table, rowId, error.what());
    }
}

float EvaluateCell(std::string_view formula, std::string_view field, const ParserContext* context)
{
    float value = 0.0f;
    InField(field, [&] { value = ExpressionParser::Evaluate(formula, context); });
    return value;
}

std::int64_t AmountCell(std::string_view formula, std::string_view field, const ParserContext* context)
{
    std::int64_t amount = 0;
    // The conversion to an amount stays inside the action, so an amount out of bounds names its
    // field just as a syntax error does.
    InField(field, [&] { amount = ExpressionParser::ToAmount(formula, ExpressionParser::Evaluate(formula, context)); });
    return amount;
}

std::int64_t WholeAmount(float value)
{
    NotBelowZero(value);
    // Written as a negated comparison so that NaN fails too: it passes NotBelowZero, because NaN <
    // 0 is false.
    if (!(value <= static_cast<float>(ExpressionParser::MaxAmount)))
        Fail("gives {}, beyond the largest count or price a formula may give, {}", value, ExpressionParser::MaxAmount);
    return ToInt64(value);
}
}
