/*
 * Builds a compile-time table that lets code read and write a value through a void pointer without
 * knowing its type. ValueTypeOf holds one table per type, and MakeValueType fills it by testing
 * the type's traits and handing over to the Describe function that fits. Those functions store
 * lambdas that cast the pointer back to the real type. Optionals and containers refer to the
 * tables of their elements through ValueTypeOf, so descriptions nest.
 */
#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Reflection.h"

#include <optional>
#include <utility>

namespace Autoryn
{
template <class T>
const ValueType& ValueTypeOf();

namespace Detail
{
template <class T, template <class...> class Template>
constexpr bool IsInstanceOf = false;
template <template <class...> class Template, class... Args>
constexpr bool IsInstanceOf<Template<Args...>, Template> = true;

// T must be exactly the type behind the pointer; nothing checks it here. Dropping const lets
// readers and writers share one cast, so a reader must not change the value it gets.
template <class T>
T& Cast(const void* value)
{
    return *static_cast<T*>(const_cast<void*>(value));
}

template <class T>
constexpr void DescribeWholeNumber(ValueType& type)
{
    type.Kind = std::is_enum_v<T> ? ValueKind::Enum : std::is_same_v<T, bool> ? ValueKind::Bool : ValueKind::Integer;
    type.GetInteger = [](const void* value) { return static_cast<std::int64_t>(Cast<T>(value)); };
    type.SetInteger = [](void* value, std::int64_t number) {
        // The round trip through T detects a number that does not fit: 300 for an eight-bit
        // unsigned type becomes 44, differs, and is refused with the old value left in place. For
        // bool, 2 becomes 1 and is refused too.
        const bool fits = static_cast<std::int64_t>(static_cast<T>(number)) == number;
        if (fits)
            Cast<T>(value) = static_cast<T>(number);
        return fits;
    };
    if constexpr (std::is_enum_v<T>)
    {
        static_assert(NamedEnum<T>, "Declare the enum with AUTORYN_ENUM");
        type.Enum = EnumTableOf<T>;
    }
}

template <class T>
constexpr void DescribeText(ValueType& type)
{
    type.Kind = std::is_same_v<T, std::string> ? ValueKind::String : ValueKind::Text;
    type.IsNumber = requires
    {
        T::IsNumber;
    };
    type.GetText = [](const void* value) -> std::string {
        if constexpr (std::is_same_v<T, std::string>)
            return Cast<T>(value);
        else
            return Cast<T>(value).ToText();
    };
    type.SetText = [](void* value, std::string_view text) {
        if constexpr (std::is_same_v<T, std::string>)
            Cast<T>(value) = text;
        else if (auto parsed = T::FromText(text))
            Cast<T>(value) = std::move(*parsed);
        else
            return false;
        return true;
    };
}

template <class T>
constexpr void DescribePointer(ValueType& type)
{
    using Target = std::remove_const_t<typename T::Target>;
    type.Kind = IsInstanceOf<T, Ref> ? ValueKind::Reference : ValueKind::Link;
    type.ClassType = &typeid(Target);
    type.GetObject = [](const void* pointer) -> Object* { return const_cast<Target*>(Cast<T>(pointer).Get()); };
    // dynamic_cast gives null both for a null object and for one of the wrong class, so the object
    // itself is tested as well: null clears the pointer and succeeds, a wrong class changes
    // nothing and fails.
    type.SetObject = [](void* pointer, Object* object) {
        Target* target = dynamic_cast<Target*>(object);
        if (target || !object)
            Cast<T>(pointer) = T(target);
        return target || !object;
    };
    // Null is refused here, though SetObject takes it.
    type.Accepts = [](const Object* object) { return dynamic_cast<const Target*>(object) != nullptr; };
}

template <class T>
constexpr void DescribeOptional(ValueType& type)
{
    type.Kind = ValueKind::Optional;
    type.Element = ValueTypeOf<typename T::value_type>;
    type.Size = [](const void* optional) -> std::size_t { return Cast<T>(optional).has_value(); };
    type.Clear = [](void* optional) { Cast<T>(optional).reset(); };
    // Starts a fresh default value, replacing one that is there, and returns its address for the
    // caller to fill.
    type.Append = [](void* optional) -> void* { return &Cast<T>(optional).emplace(); };
    type.ForEach = [](const void* optional, FunctionRef<void(const void*, const void*)> visit) {
        if (Cast<T>(optional))
            visit(nullptr, &*Cast<T>(optional));
    };
}

template <class T>
constexpr void DescribeContainer(ValueType& type)
{
    type.Size = [](const void* container) -> std::size_t { return Cast<T>(container).size(); };
    type.Clear = [](void* container) { Cast<T>(container).clear(); };
    if constexpr (requires { typename T::mapped_type; })
    {
        type.Kind = ValueKind::Map;
        type.Key = ValueTypeOf<typename T::key_type>;
        type.Element = ValueTypeOf<typename T::mapped_type>;
        // The subscript adds a default element for a new key and finds the existing one for a
        // known key, so a duplicate key writes over the same element.
        type.Insert = [](void* map, const void* key) -> void* { return &Cast<T>(map)[Cast<typename T::key_type>(key)]; };
        type.ForEach = [](const void* map, FunctionRef<void(const void*, const void*)> visit) {
            for (const auto& [key, element] : Cast<T>(map))
                visit(&key, &element);
        };
    }
    else
    {
        type.Kind = ValueKind::List;
        type.Element = ValueTypeOf<typename T::value_type>;
        // With a vector, the next append may move the elements, so the returned address must be
        // used before that.
        type.Append = [](void* list) -> void* { return &Cast<T>(list).emplace_back(); };
        type.ForEach = [](const void* list, FunctionRef<void(const void*, const void*)> visit) {
            for (const auto& element : Cast<T>(list))
                visit(nullptr, &element);
        };
    }
}

template <class T>
constexpr ValueType MakeValueType()
{
    ValueType type{ValueKind::Record, &typeid(T)};
    if constexpr (std::is_copy_assignable_v<T>)
        type.Assign = [](void* to, const void* from) { Cast<T>(to) = Cast<T>(from); };
    if constexpr (std::is_default_constructible_v<T>)
        type.WithTemporary = [](FunctionRef<void(void*)> action) {
            // T() gives numbers zero rather than leaving them indeterminate. The value dies when
            // the action returns, so its address must not be kept.
            T value = T();
            action(&value);
        };

    if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
        DescribeWholeNumber<T>(type);
    else if constexpr (std::is_floating_point_v<T>)
        type.Kind = std::is_same_v<T, float> ? ValueKind::Float : ValueKind::Double;
    else if constexpr (ObjectPointer<T>)
        DescribePointer<T>(type);
    else if constexpr (requires { requires std::is_same_v<typename T::value_type, float> &&(T::length() > 0); })
    {
        // Tested before text, so a float vector that also has FromText stays a Floats value and
        // merely gains SetText.
        type.Kind = ValueKind::Floats;
        type.FloatCount = T::length();
        if constexpr (requires { T::FromText(std::string_view()); })
            type.SetText = [](void* value, std::string_view text) {
                const auto parsed = T::FromText(text);
                Cast<T>(value) = parsed.value_or(Cast<T>(value));
                return parsed.has_value();
            };
    }
    else if constexpr (std::is_same_v<T, std::string> || requires { T::FromText(std::string_view()); })
        DescribeText<T>(type);
    else if constexpr (IsInstanceOf<T, std::optional>)
        DescribeOptional<T>(type);
    else if constexpr (
        requires { typename T::mapped_type; } || requires(T & list) { list.emplace_back(); })
        DescribeContainer<T>(type);
    else
    {
        static_assert(std::is_class_v<T>, "Raw pointers cannot be described: use Ref, WeakRef or Handle");
        type.ClassType = &typeid(T);
    }
    return type;
}
}

/// The target of a Ref, WeakRef or Handle must be complete here.
template <class T>
const ValueType& ValueTypeOf()
{
    // The table is a static constant, so the returned reference stays valid for the whole run.
    static constexpr ValueType type = Detail::MakeValueType<T>();
    return type;
}
}
