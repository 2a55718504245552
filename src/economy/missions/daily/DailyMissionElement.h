#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/VehicleKind.h"
#include "economy/missions/MissionEnums.h"
#include "economy/player/items/ItemType.h"

namespace Autoryn::Economy
{
class ICard;

/// A goal that the player works toward. It counts only while initialised.
class DailyMissionElement : public AbstractEntity, public virtual IChangable
{
public:
    AUTORYN_REFLECTED(DailyMissionElement);

    /// The kinds of vehicle with which progress counts.
    VehicleKind GetVehicleKind() const { return _vehicleKind; }
    int64_t RequiredCount() const { return _requiredCount; }
    int64_t CompletedCount() const { return _completedCount; }
    /// These two raise nothing.
    void SetRequiredCount(int64_t count) { _requiredCount = count; }
    void SetCompletedCount(int64_t count) { _completedCount = count; }
    bool IsComplete() const { return _completedCount >= _requiredCount; }

    void Reset();
    void Complete();

    /// Raised once each time the count crosses the requirement.
    Event<> Completed;

protected:
    DailyMissionElement(VehicleKind vehicleKind, int64_t requiredCount) : _vehicleKind(vehicleKind), _requiredCount(requiredCount)
    {
    }

    void AddProgress(int64_t progress);

    VehicleKind _vehicleKind;
    int64_t _requiredCount;
    int64_t _completedCount = 0;
};

/// Counts completed freeride missions of the given types.
class DailyMissionCounter : public DailyMissionElement
{
public:
    AUTORYN_REFLECTED(DailyMissionCounter);

    explicit DailyMissionCounter(VehicleKind vehicleKind = VehicleKind::None,
                                 FreerideMissionType missionType = FreerideMissionType::None, int requiredCount = 0);

    FreerideMissionType MissionType() const { return _missionType; }

protected:
    void OnInitialize() override;

private:
    FreerideMissionType _missionType;
};

/// Counts the items of one type that are gained during play.
class DailyMissionItemCounter : public DailyMissionElement, public virtual IConfigurable
{
public:
    AUTORYN_REFLECTED(DailyMissionItemCounter);

    explicit DailyMissionItemCounter(VehicleKind vehicleKind = VehicleKind::None, ItemType itemType = ItemType::None,
                                     int64_t requiredCount = 0);

    void ApplyConfig(IConfig& config) override;
    ItemType RequiredItemType() const { return _requiredItemType; }
    /// What the items are being earned for, as the screen names it (text keys between ampersands); empty when unnamed.
    const std::string& Purpose() const { return _purpose; }
    void SetPurpose(std::string purpose) { _purpose = std::move(purpose); }
    /// What the player already held towards the purpose when the goal was set, from which the screens count the goal, so
    /// that they read as the purpose's own price does: held and earned together, of held and required together.
    int64_t HeldAtStart() const { return _heldAtStart; }
    void SetHeldAtStart(int64_t held) { _heldAtStart = held; }

protected:
    void OnInitialize() override;

private:
    ItemType _requiredItemType;
    std::string _purpose;
    int64_t _heldAtStart = 0;
};

/// Counts granted cards that merge with the given one.
class DailyCardCounter : public DailyMissionElement
{
public:
    AUTORYN_REFLECTED(DailyCardCounter);

    explicit DailyCardCounter(Ref<ICard> card = nullptr, int requiredCount = 0);

    const Ref<ICard>& Card() const { return _card; }

protected:
    void OnInitialize() override;

private:
    Ref<ICard> _card;
};
}
