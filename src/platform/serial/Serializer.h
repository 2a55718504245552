#pragma once

#include "platform/base/ValueTypeOf.h"
#include "platform/serial/Json.h"

#include <memory>

namespace Autoryn
{
/// The outcome of reading or writing. Warnings alone leave it a success.
struct SerialResult
{
    std::vector<std::string> Warnings;
    std::vector<std::string> Failures;

    bool Succeeded() const { return Failures.empty(); }
    void Merge(const SerialResult& other);
    /// Failures, then warnings, one a line.
    std::string Messages() const;
};

/// Takes over the whole JSON form of exactly one class.
class SerialConverter
{
public:
    virtual ~SerialConverter() = default;

    virtual const std::type_info& Class() const = 0;
    /// The "$type" that stands for the class.
    virtual std::string_view FullName() const = 0;
    /// Whether an object met twice is written once and referred to.
    virtual bool IsTracked() const { return true; }

    /// A JSON object; the serializer adds the "$type".
    virtual Json Write(const Object& object) const = 0;
    /// Throws for data that makes no such object.
    virtual Ref<Object> Read(const Json& json) const = 0;
};

/// Hooks around the reading and writing of every object.
class SerialProcessor
{
public:
    virtual ~SerialProcessor() = default;

    /// May change the object. False writes null in its place.
    virtual bool BeforeWrite(Object& object) const { return true; }
    /// False leaves the member out.
    virtual bool WritesMember(const Object& object, const FieldInfo& member) const { return true; }
    /// May change the object. False reads null in its place.
    virtual bool AfterRead(Object& object) const { return true; }
};

/// Writes and reads whole graphs of described values, for files that the program makes or downloads.
///
/// A class is written by its saved table, or by its fields when it has none. A member is read from its key or else from its
/// name, keeps its default when absent, and is ignored when unknown. An object of another class than the declared one carries
/// "$type". An object met twice carries "$id" where it first stands and is {"$ref"} from then on.
class Serializer
{
public:
    void AddConverter(std::unique_ptr<SerialConverter> converter) { _converters.push_back(std::move(converter)); }
    void AddProcessor(std::unique_ptr<SerialProcessor> processor) { _processors.push_back(std::move(processor)); }

    /// On failure `json` is unchanged.
    SerialResult Write(const ValueType& type, const void* value, Json& json) const;
    /// On failure the value may be partly read. `rootClass` stands in for a "$type" that the root lacks.
    SerialResult Read(const Json& json, const ValueType& type, void* value, const TypeInfo* rootClass = nullptr) const;

    template <class T>
    SerialResult Write(const T& value, Json& json) const
    {
        return Write(ValueTypeOf<T>(), &value, json);
    }

    template <class T>
    SerialResult Read(const Json& json, T& value) const
    {
        return Read(json, ValueTypeOf<T>(), &value);
    }

private:
    friend class GraphReader;
    friend class GraphWriter;

    static const std::vector<FieldInfo>& MembersOf(const TypeInfo& type) { return type.HasSavedTable ? type.Saved : type.Fields; }
    const SerialConverter* FindConverter(const std::type_info& type) const;
    const SerialConverter* FindConverter(std::string_view fullName) const;

    std::vector<std::unique_ptr<SerialConverter>> _converters;
    std::vector<std::unique_ptr<SerialProcessor>> _processors;
};
}
