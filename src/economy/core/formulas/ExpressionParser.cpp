/*
 * Parses and evaluates formulas over two vocabularies: arithmetic, whose results are floats or
 * flags, and conditions, whose results are command data. The Parse functions hand back an
 * expression to evaluate later, while the Evaluate functions parse and evaluate at once, the
 * whole-number ones converting from a float. While a StrictValues lives, numbers out of range
 * throw on the main thread; otherwise ToAmount bounds them and logs a warning.
 */
#include "economy/core/formulas/ExpressionParser.h"

#include "core/formula/FormulaParser.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/formulas/Variables.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/VehicleParameters.h"
#include "economy/player/items/ItemType.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/MainThread.h"
#include "platform/base/Math.h"
#include "platform/base/Strings.h"

#include <set>

namespace Autoryn::Economy::ExpressionParser
{
namespace
{
/// Whether a StrictValues lives. Configurations are applied on the main thread, and workers that evaluate formulas meanwhile
/// are not held to it.
Global<bool> isStrict;

/// Under StrictValues, throws unless the value lies in [low, high].
void RequireInRange(std::string_view source, float value, double low, double high)
{
    // The thread is tested first, so a worker does not touch isStrict.
    if (!MainThread::IsCurrent() || !*isStrict)
        return;
    // NaN must be caught here: it compares false with both bounds below and would pass them.
    if (!std::isfinite(value))
        Fail("\"{}\" gives {}, which is no number", source, std::isnan(value) ? "nan" : fmt::format("{}", value));
    if (value < low || value > high)
        Fail("\"{}\" gives {}, beyond what a whole number here can hold", source, value);
}

/// The formulas whose amounts the main thread has taken as the bound, each logged once.
Global<std::set<std::string, std::less<>>> boundedFormulas;

/// Only the built-in vehicles have words of their own, so that a formula means the same under every configuration.
std::vector<std::string> BuiltInVehicleIds()
{
    std::vector<std::string> ids;
    // Read when the vocabulary is built, which happens once: without the default configuration by
    // then, there are no words for single vehicles.
    if (const Ref<Config> config = ConfigManager::ConfigDefaultContainer()->GetData(); config && config->cars)
        std::ranges::transform(*config->cars, std::back_inserter(ids), &CarInfo::car_id);
    return ids;
}

/// Both languages are built once, on first use.
struct Vocabulary
{
    Vocabulary()
    {
        for (const VehicleParameterType type : EnumValues<VehicleParameterType>())
            AddVariable<VehicleParamSelfExpression>(ToLower(EnumName(type)), type);
        for (const ItemType type : {ItemType::Money, ItemType::Crystal, ItemType::Experience})
            AddVariable<PlayerInventorySelfExpression>(ToLower(EnumName(type)), type);
        AddVariable<PlayerLevelSelfExpression>("level");
        AddVariable<PlayerTotalGameTimeSelfExpression>("total_game_time");
        AddVariable<PlayerBonusForLuxurySelfExpression>("bonus_for_luxury");
        AddVariable<IsPaymentUserSelfExpression>("is_payment_user");
        AddVariable<TotalAnyComponentUpgradedSelfExpression>("total_any_component_upgraded");
        AddVariable<TotalLightweightComponentUpgradedSelfExpression>("total_lightweight_component_upgraded");
        AddVariable<TotalPickupComponentUpgradedSelfExpression>("total_pickup_component_upgraded");
        AddVariable<VehicleStarCountSelfExpression>("vehicle_star_count");
        for (const std::string& id : BuiltInVehicleIds())
        {
            // The word is in lower case, while the expression keeps the id as the configuration
            // spells it.
            AddVariable<VehicleComponentUpgradedSelfExpression>(
                ToLower(id) + VehicleComponentUpgradedSelfExpression::VehicleComponentUpgradedSuffixKey, id);
            Conditions.Add(VehicleIsSelected::KeyPrefix + ToLower(id), MakeRef<VehicleIsSelected>(id));
        }
        AddVariable<SelectedVehicleComponentUpgradedSelfExpression>("vehicle_component_upgraded");

        // Has to follow the loop over the parameters, so that this meaning of the word is the one
        // that stays.
        AddPlainNumber("capacity", MakeRef<VehicleCapacityExpression>()); // In place of the parameter of that name
        AddCalendar("day_of_week", &DateTime::DayOfWeek);
        AddCalendar("day_of_year", &DateTime::DayOfYear);
        AddCalendar("day", &DateTime::Day);
        AddCalendar("month", &DateTime::Month);
        AddCalendar("year", &DateTime::Year);

        // The words from here on are added to the conditions only, not to arithmetic.
        for (const VehicleComponentType type : EnumValues<VehicleComponentType>())
            if (type != VehicleComponentType::None)
                Conditions.Add("component_level_" + ToLower(EnumName(type)), MakeRef<VehicleComponentLevelSelfExpression>(type));
        Conditions.Add("component_max_level", MakeRef<VehicleComponentMaxLevelSelfExpression>());
        Conditions.Add("total_money", MakeRef<PlayerTotalMoneySelfExpression>());
        Conditions.Add("total_money_spent", MakeRef<PlayerTotalMoneySpentSelfExpression>());
        Conditions.Add("missions_passed", MakeRef<PlayerMissionPassedSelfExpression>());
    }

    /// To both languages. In arithmetic a flag stays a flag and any number becomes a float.
    template <class Variable, class... Args>
    void AddVariable(std::string_view token, const Args&... args)
    {
        using Value = typename Variable::ValueType;
        // One expression object serves both tables; only arithmetic wraps it in a cast, so a whole
        // number 3 reads as 3.0 there and keeps its own type in conditions.
        const auto variable = MakeRef<Variable>(args...);
        Conditions.Add(token, variable);
        Arithmetic.Add(token,
                       MakeRef<CastExpression<Value, std::conditional_t<std::is_same_v<Value, bool>, bool, float>>>(variable));
    }

    /// A word that conditions know but cannot compare.
    void AddPlainNumber(std::string_view token, Ref<AbstractExpession<std::int64_t>> number)
    {
        Conditions.Add(token, number);
        Arithmetic.Add(token, MakeRef<FuncExpression<float>>([number] { return static_cast<float>(number->Evaluate()); }));
    }

    void AddCalendar(std::string_view token, int (DateTime::*part)() const)
    {
        // The clock is read inside the function, at each evaluation, so a parsed expression kept
        // past midnight gives the new day.
        AddPlainNumber(token, MakeRef<FuncExpression<std::int64_t>>([part] { return (DateTime::Now().*part)(); }));
    }

    // Both start from the language's own tokens; these initialisers run before the constructor
    // body, which adds the words of the game.
    TokenTable Arithmetic = TokenTable::Arithmetic();
    TokenTable Conditions = TokenTable::Conditions();
};

Global<Vocabulary> vocabulary;

template <class T>
T EvaluateAs(std::string_view source, const ParserContext* context)
{
    // Stands outside the try, as an empty source is not worth quoting in the message.
    if (source.empty())
        Fail("The formula is empty");
    try
    {
        return ParseFormula(source, vocabulary->Arithmetic, context)->EvaluateAs<T>();
    }
    catch (const std::exception& error)
    {
        // A standard exception from parsing or evaluating is raised again with the formula's text,
        // so that the message shows which one failed.
        Fail("{} (in \"{}\")", error.what(), source);
    }
}
}

Ref<NumberExpression> ParseArithmetic(std::string_view source, const ParserContext* context)
{
    return WithResult<float>(ParseFormula(source, vocabulary->Arithmetic, context));
}

Ref<FlagExpression> ParseFlag(std::string_view source, const ParserContext* context)
{
    // Uses the arithmetic words too, because flags keep their bool type in that table.
    return WithResult<bool>(ParseFormula(source, vocabulary->Arithmetic, context));
}

Ref<ConditionExpression> ParseCondition(std::string_view source, const ParserContext* context)
{
    return WithResult<Ref<ICommandData>>(ParseFormula(source, vocabulary->Conditions, context));
}

Random& SharedRandom()
{
    return FormulaRandom();
}

float Evaluate(std::string_view source, const ParserContext* context)
{
    const float value = EvaluateAs<float>(source, context);
    // Infinite bounds leave only the test for a finite number.
    RequireInRange(source, value, -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity());
    return value;
}

bool EvaluateFlag(std::string_view source, const ParserContext* context)
{
    return EvaluateAs<bool>(source, context);
}

int EvaluateInt(std::string_view source, const ParserContext* context)
{
    const float value = Evaluate(source, context);
    // The bounds are compared as doubles, which hold the limits of int exactly. As a float,
    // 2147483647 would round up to 2147483648 and let that value through.
    RequireInRange(source, value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    return ToInt(value);
}

std::int64_t EvaluateLong(std::string_view source, const ParserContext* context)
{
    return ToAmount(source, Evaluate(source, context));
}

std::int64_t ToAmount(std::string_view source, float value)
{
    constexpr auto most = static_cast<float>(MaxAmount);
    // NaN fails these comparisons, so it is handled below with the values that are too large.
    if (value >= -most && value <= most)
        return ToInt64(value);
    if (MainThread::IsCurrent() && *isStrict)
        Fail("\"{}\" gives {}, beyond the largest count or price a formula may give, {}", source,
             std::isnan(value) ? "nan" : fmt::format("{}", value), MaxAmount);

    // NaN has no direction and becomes 0; positive infinity becomes MaxAmount and negative
    // infinity -MaxAmount.
    const std::int64_t bound = std::isnan(value) ? 0 : value > 0 ? MaxAmount : -MaxAmount;
    // A worker cannot reach the main thread's state, and logs each time: few formulas are evaluated there.
    if (!MainThread::IsCurrent() || boundedFormulas->emplace(source).second)
        Log::Warning("\"{}\" gives {}, beyond the largest count or price a formula may give: it is taken as {}", source,
                     std::isnan(value) ? "nan" : fmt::format("{}", value), bound);
    return bound;
}

// Remembers the previous state rather than assuming false, so scopes can nest: when an inner one
// ends, strictness stays on until the outer one ends too. They must end in the reverse order of
// their start.
StrictValues::StrictValues() : _outer(std::exchange(*isStrict, true)) {}

StrictValues::~StrictValues()
{
    *isStrict = _outer;
}
}
