#pragma once

#include "platform/serial/Serializer.h"

namespace Autoryn::Economy
{
class EntitySaver;

/// The one way in which the game's data becomes JSON and back: the serializer with the game's converters and save processors.
/// A failure is logged and answered with false. Main thread only.
namespace JsonSerializer
{
/// Builds the serializer anew, with a new Saver and a clean WarnOrFailed.
void Reset();
EntitySaver& Saver();
/// The merged results of all reads.
SerialResult& WarnOrFailed();

bool TrySerialize(const ValueType& type, const void* value, Json& data);
/// `rootClass` stands in for a "$type" that the data lacks.
bool TryDeserialize(const Json& data, const ValueType& type, void* value, const TypeInfo* rootClass = nullptr);

template <class T>
bool TrySerialize(const T& value, Json& data)
{
    return TrySerialize(ValueTypeOf<T>(), &value, data);
}

template <class T>
bool TrySerialize(const T& value, std::string& text, bool pretty)
{
    Json data;
    const bool succeeded = TrySerialize(value, data);
    text = succeeded ? data.Dump(pretty) : "";
    return succeeded;
}

/// On failure the value is unchanged.
template <class T>
bool TryDeserialize(const Json& data, T& value)
{
    T read{};
    const bool succeeded = TryDeserialize(data, ValueTypeOf<T>(), &read);
    if (succeeded)
        value = std::move(read);
    return succeeded;
}

/// Throws JsonError when the text is not JSON at all.
template <class T>
bool TryDeserializeText(std::string_view text, T& value)
{
    return TryDeserialize(Json::Parse(text), value);
}
}
}
