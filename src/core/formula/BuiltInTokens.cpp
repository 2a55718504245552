/*
 * Builds the two token tables that give formula text its meaning, one for arithmetic and one for
 * conditions. Both take brackets, logic and comparisons from one template, whose arguments choose
 * the operator classes; those for conditions yield command data. Functions go into the arithmetic
 * table only, and the random ones draw from a single generator that FormulaRandom also gives
 * access to.
 */
#include "core/formula/Conditions.h"
#include "core/formula/FormulaParser.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Math.h"
#include "platform/base/Random.h"

namespace Autoryn::Core
{
namespace
{
Global<Random> generator;

template <class F>
void AddFunction(TokenTable& table, std::string_view name, F function)
{
    // std::function deduces the signature from the callable, so each one needs a single,
    // non-template call operator; a lambda with an auto parameter would not compile.
    table.Add(name, CustomFunction(std::function(function)));
}

template <class Logic, class Comparison>
void AddBracketsAndLogic(TokenTable& table)
{
    table.Add("(", MakeRef<Bracket>(OperatorKind::OpenBracket));
    table.Add(")", MakeRef<Bracket>(OperatorKind::CloseBracket));
    table.Add("and", MakeRef<Logic>(BooleanOperation::AND));
    table.Add("or", MakeRef<Logic>(BooleanOperation::OR));
    table.Add("==", MakeRef<Comparison>(CompareOperation::EQUAL));
    table.Add("!=", MakeRef<Comparison>(CompareOperation::NOT_EQUAL));
    table.Add(">", MakeRef<Comparison>(CompareOperation::GREATER));
    table.Add(">=", MakeRef<Comparison>(CompareOperation::GREATER_OR_EQUAL));
    table.Add("<", MakeRef<Comparison>(CompareOperation::LOWER));
    table.Add("<=", MakeRef<Comparison>(CompareOperation::LOWER_OR_EQUAL));
}

float Sign(float x)
{
    if (std::isnan(x))
        Fail("Formula: NaN has no sign");
    return SignOrZero(x);
}

float Logarithm(float x, float base)
{
    const double value = std::log(double(x)) / std::log(double(base));
    // A zero quotient can be negative: for x = 1 and base = 0.5 it is 0 / -0.69 = -0.0, which
    // equals 0.0 and so leaves as plain 0.
    return value == 0.0 ? 0.0f : float(value);
}

/// random_i(n) is in [0, n) and random_i(a; b) in [a, b), the bounds widened to whole numbers.
float RandomInteger(const Expressions& arguments)
{
    if (arguments.size() == 1)
        return float(generator->Next(CeilToInt(arguments[0]->EvaluateAs<float>())));
    if (arguments.size() == 2)
    {
        // Evaluated in a statement of its own, the lower bound draws first when both bounds
        // contain a random; C++ leaves the order of call arguments open. Bounds 1.5 and 3.2 become
        // Next(1, 4), which gives 1 to 3.
        const int from = FloorToInt(arguments[0]->EvaluateAs<float>());
        return float(generator->Next(from, CeilToInt(arguments[1]->EvaluateAs<float>())));
    }
    // Taken with no arguments, and also with three or more.
    return float(generator->Next());
}

void AddFunctions(TokenTable& table)
{
    AddFunction(table, "not", [](bool flag) { return !flag; });
    // Both branches arrive as computed floats, so a random in the one not chosen still advances
    // the generator.
    AddFunction(table, "if", [](bool condition, float a, float b) { return condition ? a : b; });
    AddFunction(table, "sqr", [](float x) { return x * x; });
    AddFunction(table, "sqrt", [](float x) { return std::sqrt(x); });
    AddFunction(table, "sign", Sign);
    AddFunction(table, "abs", [](float x) { return std::fabs(x); });
    AddFunction(table, "round", [](float x) { return float(Round(double(x))); });
    AddFunction(table, "ceil", [](float x) { return std::ceil(x); });
    AddFunction(table, "floor", [](float x) { return std::floor(x); });
    // NaN wins from either side: a NaN a is picked by the test, a NaN b because a < b is then
    // false.
    AddFunction(table, "min", [](float a, float b) { return a < b || std::isnan(a) ? a : b; });
    AddFunction(table, "max", [](float a, float b) { return a > b || std::isnan(a) ? a : b; });
    AddFunction(table, "sin", [](float x) { return float(std::sin(double(x))); });
    AddFunction(table, "cos", [](float x) { return float(std::cos(double(x))); });
    AddFunction(table, "tan", [](float x) { return float(std::tan(double(x))); });
    AddFunction(table, "log", Logarithm);
    AddFunction(table, "pow", [](float x, float y) { return float(std::pow(double(x), double(y))); });
    AddFunction(table, "random", [] { return generator->Value(); });
    // Accepts differing numbers of arguments, which one fixed C++ signature cannot express, so it
    // receives the unevaluated list.
    table.Add("random_i", MakeRef<Function<float>>(RandomInteger));
}
}

Random& FormulaRandom()
{
    return *generator;
}

TokenTable TokenTable::Arithmetic()
{
    TokenTable table;
    AddBracketsAndLogic<BooleanOperator, CompareOperator>(table);
    // Kept out of the shared set: BooleanCommandDataOperator::Apply treats every operation but OR
    // as an "and".
    table.Add("xor", MakeRef<BooleanOperator>(BooleanOperation::XOR));
    table.Add(";", MakeRef<ConcatinationOperator>());
    table.Add("+", MakeRef<ArithmeticOperator>(ArithmeticOperation::ADD));
    table.Add("-", MakeRef<ArithmeticOperator>(ArithmeticOperation::SUBTRACT));
    table.Add("*", MakeRef<ArithmeticOperator>(ArithmeticOperation::MULTIPLY));
    table.Add("/", MakeRef<ArithmeticOperator>(ArithmeticOperation::DIVIDE));
    table.Add("%", MakeRef<ArithmeticOperator>(ArithmeticOperation::MOD));
    table.Add("true", MakeRef<ConstantExpression<bool>>(true));
    table.Add("false", MakeRef<ConstantExpression<bool>>(false));
    AddFunctions(table);
    return table;
}

TokenTable TokenTable::Conditions()
{
    TokenTable table{.HasComparableLiterals = true};
    AddBracketsAndLogic<BooleanCommandDataOperator, CompareCommandDataOperator>(table);
    // These constants hold command data because a bool would fail the exact type check in Require
    // where a condition is expected.
    table.Add("true", MakeRef<ConstantExpression<Ref<ICommandData>>>(CommandData::Ok()));
    table.Add("false", MakeRef<ConstantExpression<Ref<ICommandData>>>(CommandData::GetData(CommandStatus::Error)));
    return table;
}
}
