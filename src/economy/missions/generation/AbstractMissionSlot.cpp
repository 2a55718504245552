/*
 * Supplies mission slots with what they share: locking, delays, choice of parkings, pay and time
 * formulas, awards and terms. The formulas are evaluated in the slot's own parser context, so
 * SetCommonConstants has to run before them if they use its constants. Pay then flows from
 * EvaluatePay through CreateMissionAward into Terms. The distance table and the random generator
 * are common to all slots, so a draw in one slot affects what the next one gets.
 */
#include "economy/missions/generation/AbstractMissionSlot.h"

#include "core/KestrovLogger.h"
#include "core/RandomUtil.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
Global<ParkingDistanceTable> parkingDistances;
Global<Random> sharedRandom;
}

ParkingDistanceTable& AbstractMissionSlot::ParkingDistances()
{
    return *parkingDistances;
}

Random& AbstractMissionSlot::SharedRandom()
{
    return *sharedRandom;
}

float AbstractMissionSlot::GetDistance(const ParkingPlace& from, const ParkingPlace& to, bool returnSquared)
{
    // The same place by id, whatever the case, needs no table entry and logs no warning.
    if (EqualsIgnoreCase(from.Id(), to.Id()))
        return 0;
    const auto known = parkingDistances->find({from.Id(), to.Id()});
    const bool isKnown = known != parkingDistances->end();
    // A pair that the table lacks falls back to the straight line between the positions, and the
    // warning tells which entry is absent.
    const float distance = isKnown ? known->second : Vector3g::Distance(from.Position(), to.Position());
    if (!isKnown)
        KestrovLogger::WarnFormat("No distance from: {} to: {} result: {}", from.Id(), to.Id(), distance);
    return returnSquared ? distance * distance : distance;
}

bool AbstractMissionSlot::IsLocked() const
{
    // Two separate locks: the slot's own flag and a cached player level below the requirement.
    return _isLocked || _cachedPlayerLevel < RequiredPlayerLevel;
}

bool AbstractMissionSlot::Unlock()
{
    if (!IsLocked())
        return false;
    // Clears only the flag; the level lock may remain. At level 3 with 5 required, the call still
    // returns true, but Unlocked is not raised because the slot stays shut.
    _isLocked = false;
    if (!IsLocked())
        Unlocked.Raise();
    return true;
}

void AbstractMissionSlot::UpdateDelay()
{
    // With delays from 60 to 100, a draw of 0.25 gives 70.
    Delay = MinDelay + static_cast<float>(SharedRandom().NextDouble()) * (MaxDelay - MinDelay);
}

int64_t AbstractMissionSlot::GetMissionMoneyAward()
{
    return ExpressionParser::EvaluateLong(MoneyExpression, &_parserContext);
}

int64_t AbstractMissionSlot::GetMissionExperienceAward()
{
    return ExpressionParser::EvaluateLong(ExperienceExpression, &_parserContext);
}

float AbstractMissionSlot::GetMissionTimeLimit()
{
    return ExpressionParser::Evaluate(TimeLimitExpression, &_parserContext);
}

std::vector<Ref<ParkingPlace>> AbstractMissionSlot::GetRandomPlaces(int count)
{
    // Builds at most one candidate route for each start and then picks among them. The count
    // includes the start, so 3 means a start and two destinations.
    std::vector<std::pair<std::vector<Ref<ParkingPlace>>, float>> routes;
    for (const Ref<ParkingPlace>& start : StartParkings)
    {
        std::vector<Ref<ParkingPlace>> route = DestinationParkings;
        std::erase_if(route,
                      [&](const Ref<ParkingPlace>& destination) { return GetDistance(*start, *destination) < MIN_DISTANCE; });
        // Shuffling comes before the start is put in front, so the start stays first and the cut
        // below keeps a random choice of destinations.
        SharedRandom().Shuffle(route);
        route.insert(route.begin(), start);
        // Too short a route has to be dropped before the resize, which would otherwise fill it up
        // with null places. If every start fails here, the pick below gets an empty list.
        if (std::ssize(route) < count)
            continue;
        route.resize(static_cast<size_t>(count));
        routes.emplace_back(std::move(route), 1.0f);
    }
    return RandomUtil::GetRandomItem(routes, SharedRandom());
}

void AbstractMissionSlot::SetCommonConstants(int missionCompleteCount)
{
    _parserContext.AddConstant(MissionCompleteCountKey, missionCompleteCount);
    _parserContext.AddConstant(SessionTimeKey, CurrentPlayer().SessionTime());
}

AbstractMissionSlot::Pay AbstractMissionSlot::EvaluatePay()
{
    // Filled by position, experience before money; swapping the two would still compile and
    // exchange the amounts.
    return {GetMissionExperienceAward(), GetMissionMoneyAward()};
}

std::vector<Ref<IAward>> AbstractMissionSlot::CreatePayAwards(Pay pay)
{
    return {AbstractFreerideMission::CreatePay(ItemType::Experience, pay.Experience, AwardType::MissionAward),
            AbstractFreerideMission::CreatePay(ItemType::Money, pay.Money, AwardType::MissionAward)};
}

Ref<IAward> AbstractMissionSlot::CreateMissionAward(Pay pay, const Ref<IAward>& suitcaseAward) const
{
    std::vector<Ref<IAward>> parts = CreatePayAwards(pay);
    // A given suitcase replaces the default one, which is built from the slot's vehicle kind and
    // suitcase configuration.
    parts.push_back(suitcaseAward ? suitcaseAward
                                  : MakeRef<SuitcaseAward>(AwardType::MissionAward, SuitcaseType::FreerideMission,
                                                           GetVehicleKind(), SuitcaseConfigurationId));
    return MakeRef<ComplexAward>(AwardType::MissionAward, std::move(parts));
}

MissionTerms AbstractMissionSlot::Terms(Ref<IAward> award, float timeLimit) const
{
    // The level and damage limit are not set here and keep their defaults.
    return {.Award = std::move(award), .TimeLimit = timeLimit, .ExpireTimeLimit = MissionExpireTime};
}
}
