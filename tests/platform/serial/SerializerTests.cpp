/*
 * Checks two ways of turning JSON into described types. Serializer writes and reads object graphs
 * with shared, polymorphic and weakly referenced objects, and ignores members that it doesn't
 * know. ObjectReader takes shorter hand-written forms and refuses unknown members. The small types
 * below are described once, and the Read and Write helpers fail the test if the serializer reports
 * a problem.
 */
#include "platform/base/Color.h"
#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"
#include "platform/base/Describe.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Vector.h"
#include "platform/serial/ObjectReader.h"
#include "platform/serial/Serializer.h"

#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
using testing::HasSubstr;

// Any is 1 + 2 + 4, so it equals all three flags combined.
AUTORYN_FLAGS(Load, Light = 1, Heavy = 2, Long = 4, Any = 7);

struct Part : public virtual Object
{
    AUTORYN_REFLECTED(Part);
    int Mass = 5;
};

// Trailer and Hitch refer to each other, so one has to be declared first.
struct Trailer;

struct Hitch : Part
{
    AUTORYN_REFLECTED(Hitch);
    // The trailer already owns its hitch through Ref; a second strong reference back would keep
    // both alive forever.
    WeakRef<Trailer> Owner;
};

struct Trailer : public virtual Object
{
    AUTORYN_REFLECTED(Trailer);
    Ref<Part> Selected;
    std::vector<Ref<Part>> Parts;
};

struct Sample
{
    AUTORYN_REFLECTED(Sample);
    Load Kind = Load::Light;
    int64_t Count = 0;
    float Speed = 0.0f;
    Decimal Price;
    std::optional<DateTime> Sold;
    Vector3 Position;
    Color Paint;
    OrderedMap<Load, int> ByKind;
    OrderedMap<int, std::string> ByNumber;
};

AUTORYN_DESCRIBE(Part)
{
    // The first text is the key that is written. The second is the name, which reading accepts as
    // well and error messages use.
    type.FullName("Test.Part").Saved("0", "Mass", &Part::Mass);
}

AUTORYN_DESCRIBE(Hitch, Part)
{
    // Mass gets its own key "2" here instead of the inherited "0". KeyOnly makes reading ignore
    // the names, so "Mass": 3 leaves a hitch at 5.
    type.FullName("Test.Hitch").Saved("1", "Owner", &Hitch::Owner).Saved("2", "Mass", &Hitch::Mass).KeyOnly();
}

AUTORYN_DESCRIBE(Trailer)
{
    // Members are written in this order, not in the order of their keys, so "4" comes before "3".
    type.FullName("Test.Trailer").Saved("4", "Selected", &Trailer::Selected).Saved("3", "Parts", &Trailer::Parts);
}

AUTORYN_DESCRIBE(Sample)
{
    type.Field("Kind", &Sample::Kind)
        .Field("Count", &Sample::Count)
        .Field("Speed", &Sample::Speed)
        .Field("Price", &Sample::Price)
        .Field("Sold", &Sample::Sold)
        .Field("Position", &Sample::Position)
        .Field("Paint", &Sample::Paint)
        .Field("ByKind", &Sample::ByKind)
        .Field("ByNumber", &Sample::ByNumber);
}

template <class T>
T Read(std::string_view text, const Serializer& serializer = {})
{
    T value{};
    const SerialResult result = serializer.Read(Json::Parse(text), value);
    EXPECT_TRUE(result.Succeeded()) << result.Messages();
    return value;
}

template <class T>
std::string Write(const T& value, const Serializer& serializer = {})
{
    Json json;
    const SerialResult result = serializer.Write(value, json);
    EXPECT_TRUE(result.Succeeded()) << result.Messages();
    return json.Dump();
}

TEST(Serializer, SharedAndPolymorphicObjectsKeepTheirIdentities)
{
    const auto trailer = MakeRef<Trailer>();
    const auto hitch = MakeRef<Hitch>();
    hitch->Owner = trailer;
    trailer->Selected = hitch;
    trailer->Parts = {MakeRef<Part>(), nullptr, hitch};

    const std::string text = Write(trailer);
    // The hitch is written in full where it is met first, under Selected, and Parts only refers to
    // its id. The plain part is referenced once and has the declared type, so it needs neither
    // "$id" nor "$type".
    EXPECT_EQ(text, R"({"4":{"1":{"$ref":"0"},"2":5,"$type":"Test.Hitch","$id":"1"},"3":[{"0":5},null,{"$ref":"1"}],"$id":"0"})");

    const auto copy = Read<Ref<Trailer>>(text);
    ASSERT_EQ(copy->Parts.size(), 3u);
    EXPECT_TRUE(copy->Parts[2] == copy->Selected);
    // The weak reference has to lead to the new trailer, not to a second copy of it.
    EXPECT_TRUE(As<Hitch>(copy->Selected)->Owner == copy);
    EXPECT_FALSE(copy->Parts[1]);
}

TEST(Serializer, ValuesReadBackAsWritten)
{
    // The text is exactly what the writer prints, so the last check can compare whole strings. It
    // covers combined flags, non-finite floats, a count beyond a double's precision and a date
    // with seven decimals. A map with int keys becomes a list of pairs, and 9 stays before 1.
    const std::string text =
        R"({"Kind":"Light,Heavy","Count":9007199254740993,"Speed":"-Infinity","Price":4.99,"Sold":"2024-06-03T10:00:00.1234567Z",)"
        R"("Position":{"x":0.1,"y":2.0,"z":"NaN"},"Paint":{"x":1.0,"y":0.5,"z":0.0,"w":1.0},"ByKind":{"Long":1,"Any":2},)"
        R"("ByNumber":[{"Key":9,"Value":"a"},{"Key":1,"Value":"b"}]})";
    const auto sample = Read<Sample>(text);
    EXPECT_EQ(sample.Kind, Load::Light | Load::Heavy);
    EXPECT_EQ(sample.Speed, -INFINITY);
    EXPECT_EQ(Write(sample), text);
}

TEST(Serializer, ReadsByKeyThenNameAndIgnoresTheRest)
{
    // In the first part key "0" wins over the name, giving 1. The second is read by name and its
    // "z" is ignored, giving 2. The hitch takes keys only, and the unknown type falls back to a
    // plain Part, so both keep the default 5.
    const auto trailer = Read<Ref<Trailer>>(
        R"({"Parts":{"$id":"7","$content":[{"0":1,"Mass":2},{"Mass":2,"z":[]},{"$type":"Test.Hitch","Mass":3},{"$type":"Gone"}]}})");
    std::vector<int> masses;
    for (const auto& part : trailer->Parts)
        masses.push_back(part->Mass);
    EXPECT_THAT(masses, testing::ElementsAre(1, 2, 5, 5));
}

TEST(Serializer, MistypedDataFailsAndNamesThePlace)
{
    // The place is given in names even where the data uses keys: "3", element 1 and "0" are
    // reported as Parts.1.Mass.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"3":[{},{"0":"heavy"}]})", "Parts.1.Mass: expected a number"},
        {R"({"4":{"0":3000000000}})", "out of range"},
        {R"({"4":{"$type":"Test.Trailer"}})", "a Trailer is not a Part"},
        {R"({"4":{"$id":"0"},"3":[{"$type":"Test.Hitch","1":{"$ref":"0"}}]})", "a Part is not a Trailer"},
        {R"({"$id":"0","4":{"$ref":"0"}})", "owns itself"},
        {R"({"4":{"$ref":"9"}})", "no object has the id"},
        {"[]", "expected an object"},
    };
    for (const auto& [text, message] : cases)
    {
        Ref<Trailer> trailer;
        const SerialResult result = Serializer().Read(Json::Parse(text), trailer);
        EXPECT_FALSE(result.Succeeded()) << text;
        EXPECT_THAT(result.Messages(), HasSubstr(message));
    }
}

TEST(Serializer, ASkippedMemberLeavesNoDanglingReference)
{
    struct DropsSelectionAndHitches : SerialProcessor
    {
        bool WritesMember(const Object&, const FieldInfo& member) const override { return member.Name != "Selected"; }
        // A refused object is written as null, so the list keeps its length.
        bool BeforeWrite(Object& object) const override { return !Is<Hitch>(&object); }
    };
    Serializer serializer;
    serializer.AddProcessor(std::make_unique<DropsSelectionAndHitches>());

    const auto trailer = MakeRef<Trailer>();
    trailer->Selected = MakeRef<Part>();
    trailer->Parts = {trailer->Selected, MakeRef<Hitch>()};
    // The part is shared with Selected, but that member is skipped. It must therefore appear here
    // in full, since a "$ref" would point to an object that was never written.
    EXPECT_EQ(Write(trailer, serializer), R"({"3":[{"0":5},null]})");
}

TEST(ObjectReader, TakesShortFormsAndRefusesUnknownMembers)
{
    // A single number fills all three components of a vector, a colour may be a hex string, and a
    // map with int keys may be an object whose keys are the numbers as text.
    const auto sample = ReadValue<Sample>(Json::Parse(R"({"Position":2,"Paint":"#ff0000","ByNumber":{"3":"c"}})"));
    EXPECT_EQ(sample.Position, Vector3(2.0f));
    EXPECT_EQ(sample.Paint.G, 0.0f);
    EXPECT_EQ(sample.ByNumber.at(3), "c");
    // The 1 in the message is the index of the faulty element.
    EXPECT_THAT([] { ReadValue<std::vector<Sample>>(Json::Parse(R"([{},{"Sped":1}])"), "cars.json"); },
                testing::ThrowsMessage<SerialError>("cars.json: 1: Sample has no field \"Sped\""));
}
}
}
