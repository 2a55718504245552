/*
 * Checks that JSON text survives parsing and printing unchanged, and that bad text, wrong kinds
 * and out-of-range numbers throw errors that say where they occurred.
 */
#include "platform/serial/Json.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
using testing::HasSubstr;
using testing::ThrowsMessage;

TEST(Json, KeepsOrderAndExactNumbersAndPrintsAscii)
{
    // 9007199254740993 is 2^53 + 1, which a double would round to 9007199254740992.
    const std::string text = R"({"z":9007199254740993,"a":[0.1,1.0,null,true],"t":"\u044f\ud83d\ude00\n\"\u0001"})";
    const Json json = Json::Parse(text);
    EXPECT_EQ(json["t"].AsString(), "я😀\n\"\x01");
    EXPECT_EQ(json.Dump(), text);
    EXPECT_EQ(Json::Parse(json.Dump(true)), json);
    // Widened to double, 0.1f is about 0.100000001, so the float's own shortest form has to be
    // printed.
    EXPECT_EQ(Json(0.1f).Dump(), "0.1");
}

TEST(Json, FaultyTextIsAnErrorThatNamesThePlace)
{
    // Parse refuses comments, which ParseContent below accepts. 1e999 exceeds a double, and the
    // 10,000 nested arrays must give an error instead of exhausting the stack.
    for (const std::string& text : {std::string(), std::string(R"({"a":[1,)"), std::string("{} x"), std::string("// c\n1"),
                                    std::string("1e999"), std::string(10'000, '[') + std::string(10'000, ']')})
        EXPECT_THROW(Json::Parse(text), JsonError) << text.substr(0, 20);
    EXPECT_THAT([] { Json::ParseContent("{\n// c\n\"a\" 1}", "car.json"); },
                ThrowsMessage<JsonError>(AllOf(HasSubstr("car.json"), HasSubstr("line 3"))));
    EXPECT_THAT([] { Json::ParseContent(R"({"car":{"a":1,"a":2}})", "car.json"); }, ThrowsMessage<JsonError>(HasSubstr("/car")));
}

TEST(Json, AcceptsRawLineFeedsInsideStrings)
{
    EXPECT_EQ(Json::Parse("[\n\"a\nb\\\"\n\",\n\"c\\\n\"]"), Json::MakeArray({"a\nb\"\n", "c\\\n"}));
}

TEST(Json, TheWrongKindOrRangeThrows)
{
    const Json json = Json::Parse(R"({"big":1e30,"text":"x","wide":3000000000})");
    EXPECT_THROW(json["big"].AsLong(), JsonError);
    // 3000000000 is above the largest int, 2147483647.
    EXPECT_THROW(json["wide"].AsInt(), JsonError);
    EXPECT_THROW(json["absent"], JsonError);
    EXPECT_THAT([&] { json.GetFloat("text"); }, ThrowsMessage<JsonError>(HasSubstr("\"text\"")));
    EXPECT_EQ(json.GetInt("absent", 4), 4);
}
}
}
