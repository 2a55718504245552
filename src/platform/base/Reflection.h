#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

/// Says, in a class, that its .cpp describes it with AUTORYN_DESCRIBE (see Describe.h).
#define AUTORYN_REFLECTED(Class) static void Describe(::Autoryn::TypeBuilder<Class>& type)

namespace Autoryn
{
class EnumTable;
class TypeInfo;
template <class T>
class TypeBuilder;

enum class ValueKind
{
    Bool,      // GetInteger, SetInteger
    Integer,   // GetInteger, SetInteger
    Float,     // A float
    Double,    // A double
    String,    // A std::string; also GetText, SetText
    Text,      // Has ToText and FromText, like a date: GetText, SetText, IsNumber
    Enum,      // GetInteger, SetInteger, Enum
    Floats,    // FloatCount floats in a row: a vector, a quaternion (x, y, z, w), a colour, a rectangle
    Optional,  // A list of at most one: Element, Size, Clear, Append, ForEach
    List,      // Element, Size, Clear, Append, ForEach
    Map,       // Key, Element, Size, Clear, Insert, ForEach
    Record,    // A described class held by value: Class
    Reference, // A Ref: Class, GetObject, SetObject
    Link,      // A WeakRef or Handle: Class, GetObject, SetObject
};

/// Type-erased access to the values of one C++ type. Only the operations listed for its kind are set.
struct ValueType
{
    ValueKind Kind;
    const std::type_info* CppType = nullptr;

    void (*Assign)(void* to, const void* from) = nullptr;
    /// Lends a default value to the action.
    void (*WithTemporary)(FunctionRef<void(void*)> action) = nullptr;

    std::int64_t (*GetInteger)(const void* value) = nullptr;
    /// False, changing nothing, when the number does not fit.
    bool (*SetInteger)(void* value, std::int64_t number) = nullptr;
    const EnumTable& (*Enum)() = nullptr;

    std::string (*GetText)(const void* value) = nullptr;
    bool (*SetText)(void* value, std::string_view text) = nullptr;
    bool IsNumber = false; // The text is a number, and is written without quotes
    int FloatCount = 0;

    const ValueType& (*Key)() = nullptr;
    const ValueType& (*Element)() = nullptr;
    std::size_t (*Size)(const void* container) = nullptr;
    void (*Clear)(void* container) = nullptr;
    /// Adds a default element and returns it; it moves when the next is added.
    void* (*Append)(void* list) = nullptr;
    void* (*Insert)(void* map, const void* key) = nullptr;
    /// The key is null except in a map.
    void (*ForEach)(const void* container, FunctionRef<void(const void* key, const void* element)> visit) = nullptr;

    const std::type_info* ClassType = nullptr;
    Object* (*GetObject)(const void* pointer) = nullptr;
    /// False, changing nothing, when the object is not of the declared class.
    bool (*SetObject)(void* pointer, Object* object) = nullptr;
    bool (*Accepts)(const Object* object) = nullptr;

    /// The declared class; null when it has no description, as with most interfaces.
    const TypeInfo* Class() const;
};

namespace Detail
{
/// Room for a member pointer or two, or a captureless lambda.
using Accessor = std::array<void*, 4>;
using Upcast = void* (*)(void*);
}

/// What fields and methods share. Their `self` is the address of an object of the class in whose TypeInfo they were found:
/// AddressOf(object) for TypeOf(object), or the value itself for a record.
struct MemberInfo
{
    std::string_view Name;

    Detail::Accessor Accessor = {};
    std::vector<Detail::Upcast> Path; // From that class to the base that declared the member

    void* Declarer(const void* self) const;
};

struct FieldInfo : MemberInfo
{
    std::string_view Key; // Saved fields: the short key
    bool KeyOnly = false; // Saved fields: never read by Name
    const ValueType* Type = nullptr;

    void* (*Locate)(const Detail::Accessor&, void* declarer) = nullptr;
    void (*Access)(const Detail::Accessor&, void* declarer, bool write, FunctionRef<void(void*)> action) = nullptr;

    /// Null for a property, which has only a getter and a setter.
    void* Address(void* self) const;
    void Read(const void* self, FunctionRef<void(const void* value)> action) const;
    /// Lends the value to the action; a property is got before and set after.
    void Modify(void* self, FunctionRef<void(void* value)> action) const;
};

struct MethodInfo : MemberInfo
{
    const ValueType* Parameter = nullptr; // Null when it takes none

    void (*Call)(const Detail::Accessor&, void* declarer, void* argument) = nullptr;

    /// `argument` points to a value of the Parameter type; null passes the default.
    void Invoke(void* self, void* argument = nullptr) const;
};

/// A class's description. All of them are built once, on first use, and never change.
class TypeInfo
{
public:
    /// By class name or by full name.
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(const std::type_info& type);
    static const std::vector<const TypeInfo*>& All();

    bool DerivesFrom(const std::type_info& base) const;
    bool DerivesFrom(std::string_view baseName) const;
    const FieldInfo* FindField(std::string_view name) const;
    const MethodInfo* FindMethod(std::string_view name) const;

    std::string Name;
    std::string FullName; // The dotted name that files use; Name unless the class gives one
    const std::type_info* CppType = nullptr;
    std::vector<const std::type_info*> Bases; // Nearest first, with those of described bases
    Ref<Object> (*Create)() = nullptr;        // Null unless it is an Object with a public default constructor

    std::vector<FieldInfo> Fields;   // Those of bases first
    std::vector<MethodInfo> Methods; // Those of bases first
    std::vector<FieldInfo> Saved;    // The saved game's table, in written order; never inherited
    bool HasSavedTable = false;
};

/// The description of the object's own class; null when it has none.
inline const TypeInfo* TypeOf(const Object& object)
{
    return TypeInfo::Find(typeid(object));
}

inline void* AddressOf(const Object& object)
{
    return const_cast<void*>(dynamic_cast<const void*>(&object));
}

namespace Detail
{
/// One described class, linked into a list before main starts.
struct TypeRegistration
{
    using BaseCasts = std::vector<std::pair<const std::type_info*, Upcast>>;
    using Build = void (*)(TypeInfo& info, BaseCasts& bases);

    TypeRegistration(const std::type_info& type, Build build);

    const std::type_info& Type;
    Build Builder;
    const TypeRegistration* Next;
};

FieldInfo& AddField(std::vector<FieldInfo>& fields, std::string_view name, const ValueType& type, const Accessor& accessor);
MethodInfo& AddMethod(TypeInfo& info, std::string_view name, const Accessor& accessor);
void AddBase(TypeRegistration::BaseCasts& bases, const std::type_info& base, Upcast upcast);
}
}
