/*
 * Makes a mission from a configuration row by seeding the random streams, finding the slot that
 * the row names and letting it generate. The result is then stamped with the row's id, start
 * condition and completion count. Regeneration runs the same path with the stored row and count,
 * then puts back what belongs to the existing mission. All of it reads the current player, whose
 * id is part of the seed.
 */
#include "economy/missions/generation/MissionPackGenerator.h"

#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Hash.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy::MissionPackGenerator
{
namespace
{
Ref<AbstractMissionSlot> FindSlot(std::string_view slotId)
{
    // Ids are compared without regard to case, and the first match in the order of the states
    // wins.
    for (const auto& [kind, state] : CurrentPlayer().GetCity()->States())
        for (const Ref<AbstractMissionSlot>& slot : state->MissionSlots())
            if (EqualsIgnoreCase(slot->Id(), slotId))
                return slot;
    return nullptr;
}

/// Empty leaves the choice to the slot.
Ref<IAward> CreateSuitcaseAward(const MissionInfo& info)
{
    switch (info.GetSuitcaseType())
    {
    case SuitcaseType::Store:
        return MakeRef<StoreSuitcasePurchaseAward>(AwardType::MissionPackAward,
                                                   MissionPack::DefaultFreerideStoreSuitcaseAwardId());
    case SuitcaseType::SecretSpot:
        return MakeRef<SuitcaseAward>(AwardType::MissionAward, SuitcaseType::SecretSpot, info.GetVehicleKind(),
                                      info.SuitcaseConfigurationId());
    default: return nullptr;
    }
}

Ref<AbstractMission> GenerateSeeded(const MissionInfo& info, int completeCount)
{
    // Both streams have to be seeded before the slot makes its first draw, and the two guards must
    // live until generation ends. Creating the suitcase award lies inside the try as well, so an
    // exception there also yields null.
    const int32_t seed = SeedOf(info.MissionId(), completeCount);
    const ScopedSeed formulas(ExpressionParser::SharedRandom(), seed);
    const ScopedSeed slots(AbstractMissionSlot::SharedRandom(), seed);
    try
    {
        const Ref<AbstractMissionSlot> slot = FindSlot(info.ProcedureSlotId());
        return slot ? As<AbstractMission>(slot->GenerateMission(CreateSuitcaseAward(info), completeCount)) : nullptr;
    }
    catch (const std::exception&)
    {
        // A faulty formula or price in the configuration only means that there is no job on offer.
        return nullptr;
    }
}
}

Ref<IMission> GenerateMission(const MissionInfo& missionInfo, int completeCount)
{
    const Ref<AbstractMission> mission = GenerateSeeded(missionInfo, completeCount);
    if (!mission)
        return nullptr;
    // Attaches the row that RegenerateMission later asks for; a mission without it cannot be made
    // anew.
    mission->SetConfigMissionInfo(missionInfo);
    mission->SetStartConditionExpression(missionInfo.StartCondition());
    mission->SetId(missionInfo.MissionId());
    mission->SetExpireTimeLimit(NoExpiry);
    mission->SetCompleteCount(completeCount);
    return mission;
}

Ref<IMission> RegenerateMission(const IMission& mission)
{
    const MissionInfo* info = mission.ConfigMissionInfo();
    // Passing on the stored completion count gives the same seed, and so the same draws, as the
    // first time.
    const Ref<IMission> twin = info ? GenerateMission(*info, mission.CompleteCount()) : nullptr;
    if (!twin)
        return nullptr;
    // GenerateMission has just filled the id and start condition from the row, so the mission's
    // own values must be written after it.
    twin->SetId(mission.Id());
    twin->SetMissionTag(mission.MissionTag());
    twin->SetStartConditionExpression(mission.StartConditionExpression());
    twin->CopyProgressFrom(mission);
    return twin;
}

int32_t SeedOf(std::string_view missionId, int completeCount)
{
    // XOR with the count is reversible, so for one mission and player two different counts never
    // share a seed. Counts 5 and 6 give seeds that differ by 5 ^ 6 = 3, in the two lowest bits. A
    // change to any of the three parts changes the jobs that regeneration yields.
    return StableHash(missionId) ^ completeCount ^ StableHash(CurrentPlayer().UserId());
}

float Period()
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().FreeridePackPeriod();
}

int MissionCount()
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().FreeridePackMissionCount();
}
}
