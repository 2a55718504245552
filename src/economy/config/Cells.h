#pragma once

#include "core/ParseHelper.h"
#include "economy/core/CoreNames.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Math.h"

#include <algorithm>
#include <limits>

// What the records of the configuration share in reading their cells.
namespace Autoryn::Economy
{
enum class VehicleKind : int;

template <class Row>
struct CellDescription
{
    std::string_view Key; // The short key, which documents may use in place of the name
    std::string_view Name;
    std::string Row::*Member;
};

template <class Row>
void DescribeCells(TypeBuilder<Row>& type, std::initializer_list<CellDescription<Row>> cells)
{
    for (const CellDescription<Row>& cell : cells)
        type.Saved(cell.Key, cell.Name, cell.Member);
}

inline std::string CellOr(const std::string& cell, std::string_view fallback)
{
    return cell.empty() ? std::string(fallback) : cell;
}

/// An empty cell is LightWeight, and an unknown name None.
VehicleKind ParseVehicleKind(std::string_view cell);

/// Runs the action, adding the field's name to any error.
void InField(std::string_view field, FunctionRef<void()> action);
/// Runs the action, adding the table and the row to any error.
void InRow(std::string_view table, std::string_view rowId, FunctionRef<void()> action);

/// A price, cost, count, award or rate below zero cannot be right where the game uses it: throws for one.
template <class T>
T NotBelowZero(T value)
{
    if (value < 0)
        Fail("gives {}, which is below zero", value);
    return value;
}

/// The whole amount of a price, count or award; throws for one below zero or beyond the largest a formula may give.
std::int64_t WholeAmount(float value);
/// A count or price that the formula gives, bounded as ExpressionParser::ToAmount says. Throws, naming the field, when the
/// formula is empty or faulty.
std::int64_t AmountCell(std::string_view formula, std::string_view field, const ParserContext* context = nullptr);

/// Throws, naming the field, when the formula is empty or faulty.
float EvaluateCell(std::string_view formula, std::string_view field, const ParserContext* context = nullptr);
}
