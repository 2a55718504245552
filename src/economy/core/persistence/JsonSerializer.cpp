/*
 * Holds one serializer, one EntitySaver and one merged read result behind the JsonSerializer
 * functions. Reads and writes go through the same serializer, and a failure is logged here before
 * the caller gets false. Read results pile up until a caller clears them or Reset replaces the
 * whole state.
 */
#include "economy/core/persistence/JsonSerializer.h"

#include "core/KestrovLogger.h"
#include "economy/core/persistence/EntitySaver.h"
#include "economy/core/persistence/SaveProcessors.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
// Keeps a large unreadable record from filling the log.
constexpr int MaxLoggedDataLength = 2000;

struct State
{
    Serializer Instance = CreateSerializer();
    EntitySaver Saver;
    SerialResult WarnOrFailed;
};

Global<State> state;
}

void JsonSerializer::Reset()
{
    *state = State();
}

EntitySaver& JsonSerializer::Saver()
{
    return state->Saver;
}

SerialResult& JsonSerializer::WarnOrFailed()
{
    return state->WarnOrFailed;
}

bool JsonSerializer::TrySerialize(const ValueType& type, const void* value, Json& data)
{
    const SerialResult result = state->Instance.Write(type, value, data);
    if (!result.Succeeded())
        KestrovLogger::Exception(Error(result.Messages()));
    return result.Succeeded();
}

bool JsonSerializer::TryDeserialize(const Json& data, const ValueType& type, void* value, const TypeInfo* rootClass)
{
    const SerialResult result = state->Instance.Read(data, type, value, rootClass);
    // Merged before the success check, because a successful read can carry warnings that callers
    // such as LoadEntity report.
    state->WarnOrFailed.Merge(result);
    if (!result.Succeeded())
    {
        KestrovLogger::ErrorFormat("Unreadable {}: \n{}", data.KindName(), Utf8::Truncate(data.Dump(), MaxLoggedDataLength));
        KestrovLogger::Exception(Error(result.Messages()));
    }
    return result.Succeeded();
}
}
