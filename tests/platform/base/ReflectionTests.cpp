/*
 * These tests describe a small family of classes to the reflection system and then use them only
 * through their type information: creating, calling, reading and changing them by name. The
 * classes inherit virtually, so finding an inherited member's address takes more than a fixed
 * offset. Enum names and flags are checked in both directions as well.
 */
#include "platform/base/Describe.h"

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include <map>

namespace Autoryn::ReflectionTests
{
AUTORYN_ENUM(Gear, Reverse = -1, Neutral, Top = 5);
// None is 0 as the first entry, and Any sets every bit.
AUTORYN_FLAGS(Doors, None, Left = 1, Right = 1 << 1, Boot = 0x4, Any = -1);

struct Named : virtual Object
{
    AUTORYN_REFLECTED(Named);
    void Rename(const std::string& name) { Name = name; }

    std::string Name;
};

class Car : public virtual Named
{
public:
    AUTORYN_REFLECTED(Car);
    int Speed() const { return _speed; }
    // The cap at 100 shows whether a change made through reflection went through this setter.
    void SetSpeed(int speed) { _speed = std::min(speed, 100); }

private:
    int _speed = 0;
    glm::vec3 _position;
    std::map<Gear, std::vector<Ref<Named>>> _passengers;
    std::optional<Handle<Car>> _towed;
};

struct Taxi : Car
{
};

AUTORYN_DESCRIBE(Named)
{
    type.Field("Name", &Named::Name).Method("Rename", &Named::Rename);
}

AUTORYN_DESCRIBE(Car, Named)
{
    type.FullName("Autoryn.Car").Property("Speed", &Car::Speed, &Car::SetSpeed).Field("Position", &Car::_position);
    // The Saved entry ties the key "0" to Name. It belongs to Car alone and is not passed on to
    // derived types.
    type.Field("Passengers", &Car::_passengers).Field("Towed", &Car::_towed).Saved("0", "Name", &Car::Name);
}

AUTORYN_REGISTER(Taxi, Car);

TEST(Enum, NamesAndValuesComeFromTheDeclaration)
{
    // A value without a name is written as its number.
    EXPECT_EQ(fmt::format("{} {}", Gear::Neutral, Gear(3)), "Neutral 3");
    EXPECT_EQ(ParseEnum<Gear>("top", true), Gear::Top);
    EXPECT_FALSE(ParseEnum<Gear>("top"));
    EXPECT_EQ(EnumName(Doors::Right | Doors::Boot), "Right,Boot");
    EXPECT_EQ(ParseEnum<Doors>("Left, Right"), Doors::Left | Doors::Right);
}

TEST(Reflection, MembersAreInheritedThroughVirtualBasesButSavedTablesAreNot)
{
    const TypeInfo& type = *TypeInfo::Find("Taxi");
    const Ref<Object> taxi = type.Create();
    std::string name = "cab";
    type.FindMethod("Rename")->Invoke(AddressOf(*taxi), &name);
    // Speed is a property, so the 300 written here is handed on to SetSpeed, which stores 100.
    type.FindField("Speed")->Modify(AddressOf(*taxi), [](void* speed) { *static_cast<int*>(speed) = 300; });

    EXPECT_EQ(*static_cast<std::string*>(type.FindField("Name")->Address(AddressOf(*taxi))), "cab");
    EXPECT_EQ(As<Car>(taxi)->Speed(), 100);
    EXPECT_EQ(type.FindField("Position")->Type->FloatCount, 3);
    // The map's element is a vector, whose element is a reference to Named.
    EXPECT_EQ(type.FindField("Passengers")->Type->Element().Element().Class()->Name, "Named");
    EXPECT_TRUE(type.Saved.empty());
    EXPECT_EQ(TypeInfo::Find("Autoryn.Car")->Saved.size(), 1u);
}
}
