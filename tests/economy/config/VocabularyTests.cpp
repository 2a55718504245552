/*
 * Evaluates formula and condition texts against a started player, to pin down which words they may
 * use and what those words return. Numbers are read from the model at the moment of evaluation,
 * amounts are held within a fixed bound, and conditions answer with command data that carries a
 * key as well as a status. The tiny configuration supplies the vehicles that the vehicle words
 * refer to.
 */
#include "economy/support/TinyConfig.h"

#include "core/formula/Conditions.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "platform/base/Clock.h"
#include "support/ExpectedErrors.h"

namespace Autoryn::Economy
{
namespace
{
using VocabularyTest = TinyConfigTest;

TEST_F(VocabularyTest, FormulasReadTheLiveModel)
{
    Player& player = Start();
    // Parsed once and evaluated twice: an expression keeps a link to the model and not a copy of
    // the value, so parsed formulas can be held for as long as the player lives.
    const auto crystals = ExpressionParser::ParseArithmetic("crystal");
    const float before = crystals->Evaluate();
    player.Inventory()->Add(ItemType::Crystal, 3);
    EXPECT_EQ(crystals->Evaluate(), before + 3);

    const std::pair<const char*, float> cases[] = {{"level", 1},
                                                   {"mass", 1499},
                                                   {"capacity", 5},
                                                   {"humancapacity", 4},
                                                   {"vehicle_star_count", 1},
                                                   {"HATCH_component_upgraded", 1},
                                                   {"coupe_component_upgraded", 0},
                                                   {"total_any_component_upgraded", 1},
                                                   {"if(is_payment_user;1;2)", 2},
                                                   {"year", float(DateTime::Now().Year())}};
    for (const auto& [text, value] : cases)
        EXPECT_EQ(ExpressionParser::Evaluate(text), value) << text;

    const auto config = Document();
    // Renaming the second car removes the coupe from the configuration. Its word is still
    // understood and answers -1, which differs from the 0 of a coupe without upgrades. The new
    // name does not become a word, so using it throws.
    config->cars->at(1).car_id = "Van";
    ConfigHelper::Apply(config);
    EXPECT_EQ(ExpressionParser::Evaluate("coupe_component_upgraded"), -1);
    EXPECT_THROW(ExpressionParser::Evaluate("van_component_upgraded"), Error);
}

TEST_F(VocabularyTest, ACountOrPriceBeyondTheBoundIsTakenAsTheBoundInPlayAndRefusedWhileApplying)
{
    Start();
    constexpr std::int64_t most = ExpressionParser::MaxAmount;
    // The bound is 16777216, or 2^24, up to which a float holds every whole number. The first
    // value tried beyond it is 16777218, because 16777217 would round to the bound itself.
    // Division by zero gives infinity, which is cut to the bound like any other large value.
    const std::tuple<const char*, std::int64_t, bool> cases[] = {{"16777216", most, false},    {"0-16777216", -most, false},
                                                                 {"16777218", most, true},     {"100000000", most, true},
                                                                 {"0-100000000", -most, true}, {"1/0", most, true}};
    for (const auto& [formula, amount, isBeyond] : cases)
    {
        // A fresh collector for each formula keeps the warning counts apart. The formula is
        // evaluated twice on purpose, so that a count of one proves the second evaluation stays
        // silent.
        const Testing::ExpectedErrors errors;
        EXPECT_EQ(ExpressionParser::EvaluateLong(formula), amount) << formula;
        EXPECT_EQ(ExpressionParser::EvaluateLong(formula), amount) << formula;
        EXPECT_EQ(errors.Warnings.size(), isBeyond ? 1u : 0u) << formula << ": logged once";
        // While this object lives, an amount beyond the bound throws instead of being cut. It is
        // created after the tolerant calls, since it would change their outcome too.
        const ExpressionParser::StrictValues strict;
        if (isBeyond)
            EXPECT_THROW(ExpressionParser::EvaluateLong(formula), Error) << formula;
        else
            EXPECT_EQ(ExpressionParser::EvaluateLong(formula), amount) << formula;
    }
}

TEST_F(VocabularyTest, ConditionsCarryTheKeysOfTheirTexts)
{
    Start();
    // A vehicle word brings the spelling of the configuration into its key, and a comparison ends
    // its key with the operator but without the number. In an "and", the part that fails supplies
    // the answer: level>=1 holds at level 1, so the result is that of the coupe.
    const std::tuple<const char*, CommandStatus, const char*> cases[] = {
        {"is_selected_hatch", CommandStatus::RequiredOk, "is_selected_Hatch"},
        {"level>=1 and is_selected_coupe", CommandStatus::IncorrectVehicle, "is_selected_Coupe"},
        {"component_level_brakes==1", CommandStatus::RequiredOk, "Brakes="},
        {"component_max_level>1", CommandStatus::ConditionIsFalse, "vehicle_component_max_level>"},
        {"total_money_spent>0", CommandStatus::ConditionIsFalse, "PlayerTotalMoneySpent>"},
        {"total_game_time<10", CommandStatus::RequiredOk, "PlayerTotalGameTimeSelf<"},
        {"is_payment_user==1", CommandStatus::ConditionIsFalse, "IsPaymentUser="}};
    for (const auto& [text, status, key] : cases)
    {
        const auto data = As<ICommandDataWithKey>(ExpressionParser::ParseCondition(text)->Evaluate());
        EXPECT_EQ(data->GetCommandStatus(), status) << text;
        EXPECT_EQ(data->Key(), key) << text;
    }
}
}
}
