#pragma once

#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/kinds/DeliveryMission.h"

#include <vector>

namespace Autoryn::Economy
{
/// A job made of sub-missions, such as a pizza tour. Each part pays for itself; the whole pays only what is left of its award.
class ComplexMission : public AbstractFreerideMission
{
public:
    void Finish(bool completed) override;

    VehicleKind GetVehicleKind() const override;
    FreerideMissionType GetFreerideMissionType() const override;
    Ref<ParkingPlace> StartPlace() const override;
    Ref<ParkingPlace> Destination() const override { return _destination.Lock(); }
    std::optional<Vector3g> TargetPosition() const override;
    /// The parts' targets; while the job runs, only those of the running parts.
    std::vector<Vector3g> Targets() const;

    const std::vector<Ref<IMission>>& Missions() const { return _missions; }
    int64_t FinishedMissionCount() const;
    int64_t TotalMissionCount() const { return static_cast<int64_t>(_missions.size()); }
    bool AreAllMissionsFinished() const { return FinishedMissionCount() == TotalMissionCount(); }

    Event<Ref<ComplexMission>, int64_t> FinishedMissionCountChanged;

protected:
    ComplexMission(std::vector<Ref<IMission>> missions, MissionTerms terms);

    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;
    Ref<ICommand> CreateStartCommand() override;
    Ref<ICommand> CreateFinishCommand() override;
    Ref<ICommand> CreateFailCommand() override;
    virtual void SubmissionFinish(const Ref<IMission>& submission, bool complete);

    void SetDestination(const Ref<ParkingPlace>& place) { _destination = place; }

private:
    void SuggestTargets();

    std::vector<Ref<IMission>> _missions;
    WeakRef<ParkingPlace> _destination;
};

/// Its parts run one after another, in list order.
class SequentialComplexMission : public ComplexMission
{
public:
    AUTORYN_REFLECTED(SequentialComplexMission);

    explicit SequentialComplexMission(std::vector<Ref<IMission>> missions = {}, MissionTerms terms = {});

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;

protected:
    void SubmissionFinish(const Ref<IMission>& submission, bool complete) override;

private:
    void MoveOnTo(const Ref<IMission>& submission);
};

/// Its parts all run at once, and the nearest is the destination.
class ParallelComplexMission : public ComplexMission
{
public:
    AUTORYN_REFLECTED(ParallelComplexMission);

    explicit ParallelComplexMission(std::vector<Ref<IMission>> missions = {}, MissionTerms terms = {});

    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void UpdateTime(float deltaTime) override;
    Ref<ParkingPlace> GetClosestDestination(const Ref<VehicleSaleInfo>& vehicle) const;
};
}
