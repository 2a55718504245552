#pragma once

#include "platform/base/ValueTypeOf.h"
#include "platform/serial/Json.h"
#include "platform/serial/SerialError.h"

namespace Autoryn
{
/// Fills described values from hand-written JSON. Members are applied in file order over what the value already holds, and
/// an unknown member is an error. Every failure is a SerialError that names the source and the place.
///
/// An enum is a name; a vector is an array, an {"x", "y", "z"} object or one number for all parts; a Ref is an object of the
/// declared class, or of the class that its "$type" names. Lists and maps are replaced whole.
class ObjectReader
{
public:
    explicit ObjectReader(std::string source = {}) : _place(std::move(source)) {}
    virtual ~ObjectReader() = default;

    template <class T>
    void Read(const Json& json, T& value)
    {
        Read(json, ValueTypeOf<T>(), &value);
    }

    void Read(const Json& json, const ValueType& type, void* value);
    /// `self` is AddressOf(object), or the address of a record.
    void ReadField(const Json& json, const FieldInfo& field, void* self);
    void ReadFields(const Json& json, const TypeInfo& type, void* self);

protected:
    /// Sees every value first, at any depth, and answers whether it has read it: the place to resolve links, assets and named
    /// constants. It may call Read again with other data, and throw anything.
    virtual bool ReadCustom(const Json& json, const ValueType& type, void* value) { return false; }
    virtual void ReadMembers(const Json& json, const TypeInfo& type, void* self);
    virtual Ref<Object> ReadObject(const Json& json, const ValueType& declared);

    /// A new object of the class, which must fit the declared one.
    static Ref<Object> Create(const TypeInfo& type, const ValueType& declared);
    static const TypeInfo& DeclaredClass(const ValueType& declared);

    SerialPlace _place;

private:
    void ReadAt(std::string_view step, const Json& json, const ValueType& type, void* value);
    void ReadBuiltIn(const Json& json, const ValueType& type, void* value);
    void ReadList(const Json& json, const ValueType& type, void* list);
    void ReadMap(const Json& json, const ValueType& type, void* map);
    void ReadEntry(std::string_view step, const Json& key, const Json& element, const ValueType& type, void* map);
};

/// Reads a described value from hand-written JSON.
template <class T>
T ReadValue(const Json& json, std::string source = {})
{
    T value{};
    ObjectReader(std::move(source)).Read(json, value);
    return value;
}
}
