#pragma once

#include "platform/base/ValueTypeOf.h"

#include <cstring>
#include <functional>

/// Describes a class that says AUTORYN_REFLECTED, once, in its own .cpp and namespace. List its direct bases: it inherits the
/// fields and methods of those that are described.
///
///     AUTORYN_DESCRIBE(Gate, Component)
///     {
///         type.Field("Speed", &Gate::_speed).Property("IsOpen", &Gate::IsOpen, &Gate::SetOpen).Method("Slam", &Gate::Slam);
///     }
#define AUTORYN_DESCRIBE(Class, ...)                                                                                             \
    static const ::Autoryn::Detail::TypeRegistration AUTORYN_JOIN(registration, __COUNTER__)(                                    \
        typeid(Class), ::Autoryn::Detail::BuildType<Class, Class::Describe __VA_OPT__(, ) __VA_ARGS__>);                         \
    void Class::Describe([[maybe_unused]] ::Autoryn::TypeBuilder<Class>& type)

/// Describes a class that adds nothing to its bases. It needs no AUTORYN_REFLECTED, and may be an alias of a template.
#define AUTORYN_REGISTER(Class, ...)                                                                                             \
    static const ::Autoryn::Detail::TypeRegistration AUTORYN_JOIN(registration, __COUNTER__)(                                    \
        typeid(Class), [](::Autoryn::TypeInfo& info, ::Autoryn::Detail::TypeRegistration::BaseCasts& bases) {                    \
            ::Autoryn::Detail::BuildType<Class, nullptr __VA_OPT__(, ) __VA_ARGS__>(info, bases);                                \
            info.Name = #Class;                                                                                                  \
        })

/// Registers one instance of a class template whose `Describe` is defined once for all of them.
#define AUTORYN_REGISTER_INSTANCE(Class, ...)                                                                                    \
    static const ::Autoryn::Detail::TypeRegistration AUTORYN_JOIN(registration, __COUNTER__)(                                    \
        typeid(Class), ::Autoryn::Detail::BuildType<Class, Class::Describe __VA_OPT__(, ) __VA_ARGS__>)

#define AUTORYN_JOIN(a, b) AUTORYN_JOIN_EXPANDED(a, b)
#define AUTORYN_JOIN_EXPANDED(a, b) a##b

namespace Autoryn
{
namespace Detail
{
template <class T>
Accessor Pack(const T& value)
{
    static_assert(sizeof(T) <= sizeof(Accessor) && std::is_trivially_copyable_v<T>);
    Accessor accessor = {};
    std::memcpy(&accessor, &value, sizeof(T));
    return accessor;
}

template <class T>
T Unpack(const Accessor& accessor)
{
    T value;
    std::memcpy(static_cast<void*>(&value), &accessor, sizeof(T));
    return value;
}

template <class Getter, class Setter>
struct PropertyAccessor
{
    Getter Get;
    Setter Set;
};
}

/// Names are kept by reference: pass literals.
template <class T>
class TypeBuilder
{
public:
    explicit TypeBuilder(TypeInfo& info) : _info(info) {}

    /// The dotted name under which files know the class.
    TypeBuilder& FullName(std::string_view name)
    {
        _info.FullName = name;
        return *this;
    }

    /// A data member that templates set, curves animate, configuration rows fill and analytics report.
    template <class Value, class Owner>
    TypeBuilder& Field(std::string_view name, Value Owner::*member)
    {
        Add(_info.Fields, name, member);
        return *this;
    }

    /// The same through a getter and a setter: member functions, or captureless lambdas that take the object first.
    /// Without a setter, writing changes nothing.
    template <class Getter, class Setter = std::nullptr_t>
    TypeBuilder& Property(std::string_view name, Getter getter, Setter setter = nullptr)
    {
        AddProperty(_info.Fields, name, getter, setter);
        return *this;
    }

    /// The next row of the saved game's table: written under `key`, read from `key` or else from `name`.
    /// The table is flat, so it lists the members of bases too.
    template <class Value, class Owner>
    TypeBuilder& Saved(std::string_view key, std::string_view name, Value Owner::*member)
    {
        _info.HasSavedTable = true;
        Add(_info.Saved, name, member).Key = key;
        return *this;
    }

    template <class Getter, class Setter>
    TypeBuilder& Saved(std::string_view key, std::string_view name, Getter getter, Setter setter)
    {
        _info.HasSavedTable = true;
        AddProperty(_info.Saved, name, getter, setter).Key = key;
        return *this;
    }

    /// Makes the last saved row readable by its key alone.
    TypeBuilder& KeyOnly()
    {
        _info.Saved.back().KeyOnly = true;
        return *this;
    }

    /// An operation that clip events, messages and scripts call by name.
    template <class Result, class Owner, class... Parameter>
    TypeBuilder& Method(std::string_view name, Result (Owner::*method)(Parameter...))
    {
        static_assert(sizeof...(Parameter) <= 1, "A method called by name takes at most one argument");
        MethodInfo& info = Detail::AddMethod(_info, name, Detail::Pack(method));
        ((info.Parameter = &ValueTypeOf<std::decay_t<Parameter>>()), ...);
        info.Call = [](const Detail::Accessor& accessor, void* self, [[maybe_unused]] void* argument) {
            Owner& owner = *static_cast<T*>(self);
            (owner.*Detail::Unpack<decltype(method)>(accessor))(Detail::Cast<std::decay_t<Parameter>>(argument)...);
        };
        return *this;
    }

private:
    template <class Value, class Owner>
    static FieldInfo& Add(std::vector<FieldInfo>& fields, std::string_view name, Value Owner::*member)
    {
        FieldInfo& field = Detail::AddField(fields, name, ValueTypeOf<std::remove_const_t<Value>>(), Detail::Pack(member));
        field.Locate = [](const Detail::Accessor& accessor, void* self) -> void* {
            Owner& owner = *static_cast<T*>(self);
            return const_cast<std::remove_const_t<Value>*>(std::addressof(owner.*Detail::Unpack<Value Owner::*>(accessor)));
        };
        return field;
    }

    template <class Getter, class Setter>
    static FieldInfo& AddProperty(std::vector<FieldInfo>& fields, std::string_view name, Getter getter, Setter setter)
    {
        using Value = std::decay_t<std::invoke_result_t<Getter, T&>>;
        using Pair = Detail::PropertyAccessor<Getter, Setter>;
        FieldInfo& field = Detail::AddField(fields, name, ValueTypeOf<Value>(), Detail::Pack(Pair{getter, setter}));
        field.Access = [](const Detail::Accessor& accessor, void* self, bool write, FunctionRef<void(void*)> action) {
            const Pair pair = Detail::Unpack<Pair>(accessor);
            Value value = std::invoke(pair.Get, *static_cast<T*>(self));
            action(&value);
            if constexpr (!std::is_null_pointer_v<Setter>)
                if (write)
                    std::invoke(pair.Set, *static_cast<T*>(self), std::move(value));
        };
        return field;
    }

    TypeInfo& _info;
};

namespace Detail
{
template <class T, auto Describe, class... Bases>
void BuildType(TypeInfo& info, TypeRegistration::BaseCasts& bases)
{
    (AddBase(bases, typeid(Bases), [](void* self) -> void* { return static_cast<Bases*>(static_cast<T*>(self)); }), ...);
    if constexpr (std::is_convertible_v<T*, Object*> && std::is_default_constructible_v<T>)
        info.Create = [] { return Ref<Object>(std::shared_ptr<Object>(static_cast<Object*>(new T()))); };
    if constexpr (!std::is_null_pointer_v<decltype(Describe)>)
    {
        TypeBuilder<T> builder(info);
        Describe(builder);
    }
}
}
}
