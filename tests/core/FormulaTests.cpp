/*
 * Parses formula texts with one of two token tables and checks the values, the errors and the data
 * that explain a condition. Evaluate uses the arithmetic table and yields a number or a flag;
 * Check registers a few values and uses the conditions table, whose result also names the
 * requirement that decided. Both share one context, so names that a test adds reach either. The
 * last test covers the parsers of single cells, which fall back to a default where a text cannot
 * be read.
 */
#include "core/ParseHelper.h"
#include "core/formula/Conditions.h"
#include "core/formula/FormulaParser.h"
#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

#include <set>

namespace Autoryn::Core
{
namespace
{
AUTORYN_FLAGS(Trade, None = 0, Taxi = 1, LightCargo = 8);

// A named number whose Count can be changed after parsing, which shows whether a tree reads it
// anew at evaluation.
struct Counter : SelfExpression<std::int64_t>, IExpressionWithName
{
    Counter(std::string name, std::int64_t count) : Label(std::move(name)), Count(count) {}

    std::int64_t Value() const override { return Count; }
    std::string Name() const override { return Label; }

    std::string Label;
    std::int64_t Count;
};

class FormulaTest : public testing::Test
{
protected:
    // The parsed tree is used at once, so the empty text, which parses to null, must not be passed
    // here.
    template <class T = float>
    T Evaluate(std::string_view text)
    {
        return ParseFormula(text, _arithmetic, &_context)->EvaluateAs<T>();
    }

    Ref<ICommandData> Check(std::string_view text)
    {
        _context.AddExpression("level", MakeRef<Counter>("Level", 3));
        _context.AddExpression("cash", MakeRef<Counter>("Cash", 50));
        // Unlike the two above it has no name, so requirements on it report None.
        _context.AddExpression("bonus", MakeRef<ConstantSelfExpression<float>>(2.5f));
        return ParseFormula(text, _conditions, &_context)->EvaluateAs<Ref<ICommandData>>();
    }

    TokenTable _arithmetic = TokenTable::Arithmetic();
    TokenTable _conditions = TokenTable::Conditions();
    ParserContext _context;
};

TEST_F(FormulaTest, Numbers)
{
    // Subtraction and division group from the left. Commas and blanks inside numbers are dropped,
    // so 1,5 is 15, and 1.2.3 counts as 0. Halves round to the even neighbour: 2.5 to 2 and -3.5
    // to -4.
    const std::pair<const char*, float> cases[] = {{"2+3*4", 14},
                                                   {"(2+3)*4", 20},
                                                   {"10-4-3", 3},
                                                   {"8/2/2", 2},
                                                   {"0-7%3", -1},
                                                   {"1,000+1", 1001},
                                                   {"1,5", 15},
                                                   {"1.2.3+1", 1},
                                                   {" SQ RT 16 + 1 ", 5},
                                                   {"abs(sin(0))", 0},
                                                   {"min(4;2;1)", 2},
                                                   {"max(4;2)", 4},
                                                   {"round(2.5)", 2},
                                                   {"round(0-3.5)", -4},
                                                   {"ceil(1.2)+floor(1.8)", 3},
                                                   {"sign(0-7)", -1},
                                                   {"log(8;2)", 3},
                                                   {"pow(2;10)+sqr3", 1033},
                                                   {"if(1>2;1/0;7)", 7},
                                                   {"if(not(true) or 2<=2;1;0)", 1},
                                                   {"(1)2", 2}};
    for (const auto& [text, expected] : cases)
        EXPECT_EQ(Evaluate(text), expected) << text;
    // Blanks that a spreadsheet writes: no-break, narrow no-break, thin and ideographic spaces
    EXPECT_EQ(Evaluate("\u00A01\u202F000\u2009+\u30001"), 1001.0f);

    for (const char* text : {"min(0/0;1)", "min(1;0/0)", "max(0/0;1)", "max(1;0/0)", "5%0", "log(1;1)"})
        EXPECT_TRUE(std::isnan(Evaluate(text))) << text;
}

TEST_F(FormulaTest, Flags)
{
    // And binds tighter than or: taken from the left, "true or false and false" would be false.
    // NaN equals itself here and is less than -9.
    for (const char* text :
         {"1>2 and 1<2 or true", "true or false and false", "0/0==0/0", "0/0<0-9", "2>=2", "1!=2", "true xor false"})
        EXPECT_TRUE(Evaluate<bool>(text)) << text;
    // Xor is taken before the and: true xor (true and false) would be true.
    for (const char* text : {"true xor true and false", "2>2", "not(1==1)"})
        EXPECT_FALSE(Evaluate<bool>(text)) << text;
}

TEST_F(FormulaTest, FaultsThrow)
{
    EXPECT_FALSE(ParseFormula("", _arithmetic));
    // No sign may lead a number, so a negative one is written 0-2. The comma of min(1,2) is
    // dropped as in 1,000, which leaves one argument, 12.
    for (const char* text :
         {" ", "1#", "(1+2", "1+2)", "-1", "2*-3", "random()", "abssin(0)", "5+flo", "flo+5", "1=(1)", "1;2", "1>2", "min(1,2)",
          "if(1;2;3)", "sign(0/0)", "random_i(0-2)", "random_i(5;2)", "2\u200B+2"}) // A zero-width space is no blank
        EXPECT_THROW(Evaluate(text), std::exception) << text;

    const Testing::ExpectedErrors errors;
    EXPECT_THROW(Evaluate("1+true"), Error);
    EXPECT_TRUE(errors.Contains("right argument has type"));
    EXPECT_FALSE(errors.Contains("left argument has type"));
}

TEST_F(FormulaTest, AnyTextEndsInAValueOrAnError)
{
    // 100,000 terms must end in an Error rather than exhaust the stack, whereas as many nested
    // brackets still give a value.
    std::string chain = "1";
    for (int i = 0; i < 100'000; ++i)
        chain += "+1";
    EXPECT_THROW(Evaluate(chain), Error);
    EXPECT_EQ(Evaluate(std::string(100'000, '(') + "1" + std::string(100'000, ')')), 1.0f);

    const Testing::ExpectedErrors errors;
    const char* pieces[] = {"(", ")", ";", "+", "%", "and", "<", "1", "0.", "if", "min", "random_i", "true", "sq", "\xFF", " "};
    Random random(1);
    int values = 0;
    for (int round = 0; round < 10'000; ++round)
    {
        std::string text;
        for (int count = random.Next(1, 9); count > 0; --count)
            text += pieces[random.Next(std::size(pieces))];
        values += Guarded([&] { Evaluate(text); });
    }
    // Without this the test would also pass if no text at all could be evaluated.
    EXPECT_GT(values, 100);
}

TEST_F(FormulaTest, RandomIntegersWidenTheirBounds)
{
    // The lower bound is rounded down, the upper one up and then left out: 1.5 and 3 give 1 and 2,
    // and 2.2 alone gives 0 to 2. A bound of 0 still yields 0.
    const std::pair<const char*, std::set<float>> cases[] = {
        {"random_i(2.2)", {0, 1, 2}}, {"random_i(1.5;3)", {1, 2}}, {"random_i(0)", {0}}, {"floor(random(0)*2)", {0, 1}}};
    for (const auto& [text, expected] : cases)
    {
        std::set<float> drawn;
        for (int i = 0; i < 200; ++i)
            drawn.insert(Evaluate(text));
        EXPECT_EQ(drawn, expected) << text;
    }
}

TEST_F(FormulaTest, ContextJoinsTheLongestMatchAndLeavesTheTableAlone)
{
    _context.AddConstant("cost", 5);
    _context.AddConstant("s", 2);
    _context.AddConstant("max", 9);
    _context.AddFunction("half", [](float x) { return x / 2; });
    // 5 + 1 + 2*4 + (9+1)/2 = 19: cost is not read as cos and a stray t, and max here is the
    // constant.
    EXPECT_EQ(Evaluate("cost+cos(0)+s*sqr(s)+half(max+1)"), 19.0f);

    const auto tree = ParseFormula("cost", _arithmetic, &_context);
    _context.AddConstant("cost", 6);
    // The constant was taken in at parsing, so the tree keeps 5.
    EXPECT_EQ(tree->EvaluateAs<float>(), 5.0f);
    EXPECT_EQ(Evaluate("cost"), 6.0f);

    EXPECT_THROW(Evaluate("cost#"), Error);
    for (const auto& [key, value] : {std::pair("ab", 1), {"abcd", 2}, {"abd", 3}, {"a", 4}})
        _context.AddConstant(key, value);
    EXPECT_EQ(Evaluate("ab+abcd+abd*a"), 15.0f);
    // The text abc continues ab and begins abcd, yet is no name itself.
    EXPECT_THROW(Evaluate("abc+1"), Error);
    _context.Clear();
    EXPECT_THROW(Evaluate("cost*2"), Error);
    // The constant max hid the table's function without replacing it.
    EXPECT_EQ(Evaluate("max(1;2)"), 2.0f);
}

TEST_F(FormulaTest, ConditionsNameTheRequirementThatDecides)
{
    // The key is the name and the comparison seen from its side, so 2<level reads Level>. If one
    // side of an and fails, the key names that side; if both fail, their keys are joined.
    const std::tuple<const char*, bool, const char*> cases[] = {{"level>=3", true, "Level>="},
                                                                {"level==5", false, "Level="},
                                                                {"2<level", true, "Level>"},
                                                                {"2>=level", false, "Level<="},
                                                                {"3<5", true, "None"},
                                                                {"level>5.5", true, "Level>"},
                                                                {"bonus<3 and bonus>2", true, "None"},
                                                                {"level>1 and cash>100", false, "Cash>"},
                                                                {"level>5 and cash>1", false, "Level>"},
                                                                {"level>5 or cash>1", true, "Cash>"},
                                                                {"level>5 and cash>100", false, "Level>_AND_Cash>"},
                                                                {"false or cash<level", false, "None_OR_Cash<"}};
    for (const auto& [text, isOk, key] : cases)
    {
        const auto data = As<ICommandDataWithKey>(Check(text));
        EXPECT_EQ(data->IsOk(), isOk) << text;
        EXPECT_EQ(data->Key(), key) << text;
    }
    // Both halves fail; the search goes into the left one first and finds cash<1, as cash is 50.
    const auto firstLeaf = BooleadCommandData::GetFirstNotOkCommandData(Check("(cash<1 or level>9) and level>5"));
    EXPECT_EQ(As<ICommandDataWithKey>(firstLeaf)->Key(), "Cash<");
    EXPECT_THROW(Check("level"), Error);
}

TEST_F(FormulaTest, ConditionsAreLiveAndSearchable)
{
    const auto level = MakeRef<Counter>("Level", 3);
    _context.AddExpression("level", level);
    const auto tree = WithResult<Ref<ICommandData>>(ParseFormula("true and level>=5", _conditions, &_context));
    const auto refusal = tree->Evaluate();
    EXPECT_TRUE(tree->Evaluate()->Equals(*refusal));
    level->Count = 5;
    EXPECT_FALSE(tree->Evaluate()->Equals(*refusal));

    const auto comparison =
        As<CompareExpression>(tree->FindExpression([](const IExpression& node) { return Is<CompareExpression>(&node); }));
    // The tree holds the very object that was registered, not a copy of it.
    EXPECT_TRUE(comparison->LeftExpression == level);
}

TEST(ParseHelperTest, CellsParseOrFallBack)
{
    using namespace ParseHelper;
    // Brackets and a trailing minus both mean a negative number, as in ledgers; the 7 is the
    // fallback.
    const std::pair<const char*, float> floats[] = {{" 1.5 ", 1.5f}, {"1,5", 15}, {"1e3", 1000}, {"(3)", -3},
                                                    {"4-", -4},      {"abc", 7},  {"", 7},       {"(", 7}};
    for (const auto& [text, expected] : floats)
        EXPECT_EQ(ParseFloat(text, 7), expected) << text;
    EXPECT_EQ(ParseInt("2.0"), 0);
    EXPECT_EQ(ParseInt("5000000000", 1), 1);
    EXPECT_EQ(ParseULong("18446744073709551615"), UINT64_MAX);
    EXPECT_EQ(ParseULong("-1", 2), 2u);
    // The fallback is a percentage too: 50 becomes 0.5.
    EXPECT_EQ(ParsePersent("", 50), 0.5f);
    EXPECT_TRUE(ParseBool(" YES "));
    EXPECT_FALSE(ParseBool("No", true));
    EXPECT_FALSE(ParseBool("1"));
    EXPECT_EQ(ParseIdList("a;b,, c"), (Cells{"a", "b", "c"}));

    // Case and underscores are ignored and the comma joins flags: 1 | 8 = 9.
    EXPECT_EQ(ParseEnumValue<Trade>("taxi, LIGHT_cargo"), Trade::Taxi | Trade::LightCargo);
    for (const char* text : {"Taxi LightCargo", "1", ",", ""})
        EXPECT_EQ(ParseEnumValue(text, Trade::LightCargo), Trade::LightCargo) << text;
    // The first empty cell gives None, while the last adds nothing.
    EXPECT_EQ(ParseEnumValueList<Trade>({"", "Taxi", ""}), (std::vector{Trade::None, Trade::Taxi}));
}
}
}
