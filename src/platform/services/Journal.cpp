/*
 * Turns a JSON object into one line of a size-capped file, with the current UTC time put in front
 * as its first member.
 */
#include "platform/services/Journal.h"

#include "platform/base/Log.h"
#include "platform/io/Files.h"

namespace Autoryn
{
void Journal::Append(std::string_view name, Json entry)
{
    entry.Members().insert(entry.Members().begin(), {"time", DateTime::UtcNow().ToText()});
    try
    {
        AppendLineCapped(DataFolder::Path() / "journals" / fmt::format("{}.jsonl", name), entry.Dump(), MaxBytes);
    }
    catch (const std::exception& error)
    {
        Log::Warning("{}", error.what());
    }
}
}
