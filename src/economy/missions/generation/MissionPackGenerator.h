#pragma once

#include "platform/base/Ref.h"

#include <cstdint>
#include <string_view>

namespace Autoryn::Economy
{
class IMission;
struct MissionInfo;

/// Turns a row of the configuration into a freeride mission, through the slot that the row names.
namespace MissionPackGenerator
{
/// The same row, count and player always give the same mission. Empty when the slot is missing or fails.
/// The caller registers and initialises the result.
Ref<IMission> GenerateMission(const MissionInfo& missionInfo, int completeCount);

/// The mission made anew from its own row, with its id and progress; empty when it has no row or generation fails.
Ref<IMission> RegenerateMission(const IMission& mission);

/// The seed of everything that is random about one run of a mission.
int32_t SeedOf(std::string_view missionId, int completeCount);

float Period();
int MissionCount();
}
}
