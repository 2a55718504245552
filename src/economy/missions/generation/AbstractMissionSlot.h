#pragma once

#include "core/formula/ParserContext.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/missions/AbstractMission.h"
#include "platform/base/Random.h"

#include <map>

namespace Autoryn::Economy
{
/// Metres by road from one parking place to another, by their ids. The reverse way has its own entry.
using ParkingDistanceTable = std::map<std::pair<std::string, std::string>, float>;

/// The generator of one kind of freeride mission. The configuration makes the slots and fills their public fields.
class AbstractMissionSlot : public AbstractEntity, public virtual IConfigurable, public ILockable
{
public:
    static constexpr const char* DistanceKey = "distance";
    static constexpr const char* SessionTimeKey = "session_time";
    static constexpr const char* MissionCompleteCountKey = "mission_complete_count";
    static constexpr float MIN_DISTANCE = 100; // Metres from a start to its destination

    static ParkingDistanceTable& ParkingDistances();
    /// The stream of all slots; seeded for the length of each generation.
    static Random& SharedRandom();
    /// From the table; failing that, with a warning, as the crow flies.
    static float GetDistance(const ParkingPlace& from, const ParkingPlace& to, bool returnSquared = false);

    virtual FreerideMissionType GetFreerideMissionType() const = 0;
    virtual VehicleKind GetVehicleKind() const = 0;
    /// Empty when no valid mission can be built; throws when a formula fails. Without a suitcase the slot makes its own.
    virtual Ref<IMission> GenerateMission(const Ref<IAward>& suitcaseAward, int missionCompleteCount) = 0;

    // A slot stays out of the registry and has nothing to set up.
    void Register(EntityContainer&) override {}
    void Unregister(EntityContainer&) override {}
    bool Initialize() override { return true; }
    bool Uninitialize() override { return true; }
    bool IsInitialized() const override { return true; }

    bool IsLocked() const override;
    bool Unlock() override;
    void UpdateDelay();

    int64_t GetMissionMoneyAward();
    int64_t GetMissionExperienceAward();
    float GetMissionTimeLimit();

    float LifeTime = std::numeric_limits<float>::quiet_NaN(); // Not a number until first configured
    float Offset = 0;
    float Delay = 0;
    float MinDelay = 0;
    float MaxDelay = 0;
    float MissionExpireTime = 0;
    int RequiredPlayerLevel = 0;
    int SuitcaseConfigurationId = 0;
    std::vector<Ref<ParkingPlace>> StartParkings;
    std::vector<Ref<ParkingPlace>> DestinationParkings;
    std::string MoneyExpression;
    std::string ExperienceExpression;
    std::string TimeLimitExpression;
    std::optional<Economy::SlotInfo> SlotInfo;

protected:
    struct Pay
    {
        int64_t Experience;
        int64_t Money;
    };

    /// A start followed by `count` - 1 destinations that are far enough from it; empty when there is no such start.
    std::vector<Ref<ParkingPlace>> GetRandomPlaces(int count);
    void SetCommonConstants(int missionCompleteCount);
    Pay EvaluatePay();
    /// The experience and the money part of an award.
    static std::vector<Ref<IAward>> CreatePayAwards(Pay pay);
    Ref<IAward> CreateMissionAward(Pay pay, const Ref<IAward>& suitcaseAward) const;
    MissionTerms Terms(Ref<IAward> award, float timeLimit) const;

    /// Appends the saved rows of every slot, under seven keys in the order of the rows.
    template <class T>
    static void DescribeSlot(TypeBuilder<T>& type, std::string_view keys)
    {
        type.Saved(keys.substr(0, 1), "LifeTime", &AbstractMissionSlot::LifeTime)
            .Saved(keys.substr(1, 1), "Offset", &AbstractMissionSlot::Offset)
            .Saved(keys.substr(2, 1), "Delay", &AbstractMissionSlot::Delay)
            .Saved(keys.substr(3, 1), "Mission", &AbstractMissionSlot::_mission)
            .Saved(keys.substr(4, 1), "_isLocked", &AbstractMissionSlot::_isLocked)
            .Saved(keys.substr(5, 1), "_cachedPlayerLevel", &AbstractMissionSlot::_cachedPlayerLevel)
            .Saved(keys.substr(6, 1), "Id", &T::_id);
    }

    ParserContext _parserContext; // Constants stay until the next generation replaces them

private:
    Ref<IMission> _mission; // Only old saves carry one
    bool _isLocked = true;
    int64_t _cachedPlayerLevel = 1;
};
}
