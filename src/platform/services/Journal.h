#pragma once

#include "platform/serial/Json.h"

namespace Autoryn
{
/// What a local service keeps instead of sending it: "journals/NAME.jsonl" in the data folder, one dated entry a line.
/// A full journal replaces the one before it, so each takes at most twice MaxBytes.
namespace Journal
{
constexpr size_t MaxBytes = 1 << 20;

/// `entry` is a JSON object. A failure to write is only a warning: no journal is worth stopping for.
void Append(std::string_view name, Json entry);
}
}
