#pragma once

#include "economy/core/RepeatedAction.h"
#include "economy/core/commands/AbstractCommand.h"

namespace Autoryn::Economy
{
class AbstractMission;
class ItemQuantity;
class VehicleSaleInfo;

/// A start command whose test can be asked for a vehicle other than the selected one.
class ICheckCanExecuteWithVehicle : public virtual Object
{
public:
    virtual Ref<ICommandData> CanInternalExecute(const Ref<VehicleSaleInfo>& vehicle) = 0;
};

/// A command of one mission, which owns it and disposes it.
class MissionCommand : public AbstractCommand
{
protected:
    explicit MissionCommand(AbstractMission& mission);

    virtual void Run(AbstractMission& mission) = 0;

    template <class T = AbstractMission>
    T& Mission() const
    {
        return static_cast<T&>(*_mission);
    }

private:
    WeakRef<AbstractMission> _mission;
};

class MissionStartCommand : public MissionCommand, public ICheckCanExecuteWithVehicle, public virtual ITimeDependent
{
public:
    explicit MissionStartCommand(AbstractMission& mission) : MissionCommand(mission) {}

    Ref<ICommandData> CanInternalExecute(const Ref<VehicleSaleInfo>& vehicle) override;
    /// Tests again if the last refusal was one that time can lift.
    void UpdateTime(float deltaTime) override;

protected:
    void SubscribeEvents() override;
    void UnsubscribeEvents() override { _parentChanged.Disconnect(); }
    Ref<ICommandData> InternalCanExecute() override;
    void Run(AbstractMission& mission) override;

    Ref<VehicleSaleInfo> SelectedVehicle() const { return _selectedVehicle.Lock(); }

private:
    void ListenToParent();
    Ref<ICommandData> TestStartCondition();

    WeakRef<VehicleSaleInfo> _selectedVehicle;
    Connection _parentChanged;
    bool _dependOnTime = false;
};

/// A job starts only once, from Open; a campaign mission may be replayed.
class FreerideMissionStartCommand : public MissionStartCommand
{
public:
    using MissionStartCommand::MissionStartCommand;

protected:
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;
};

/// Ends a run. A queued end is dropped if the run is over by then, so that no run ends twice.
class MissionEndCommand : public MissionCommand
{
protected:
    using MissionCommand::MissionCommand;

    void SubscribeEvents() override;
    bool HasEnded() const;
};

class MissionFinishCommand : public MissionEndCommand
{
public:
    explicit MissionFinishCommand(AbstractMission& mission) : MissionEndCommand(mission) {}

protected:
    Ref<ICommandData> InternalCanExecute() override;
    void Run(AbstractMission& mission) override;

    /// Whether a job whose goal is reached may still finish despite this answer, because it only ran late or was cancelled.
    bool IsLateOrCanceled(const ICommandData& data) const;
};

/// Its answers are FailCommandData: ok means that the mission must fail.
class MissionFailCommand : public MissionEndCommand
{
public:
    explicit MissionFailCommand(AbstractMission& mission) : MissionEndCommand(mission) {}

protected:
    Ref<ICommandData> InternalCanExecute() override;
    void Run(AbstractMission& mission) override;
};

/// Cancels, and fails the mission within the same call.
class MissionCancelCommand : public MissionCommand
{
public:
    explicit MissionCancelCommand(AbstractMission& mission) : MissionCommand(mission) {}

protected:
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;
    void Run(AbstractMission& mission) override;
};

/// Buys off, for crystals, the wait on which the start test fails.
class MissionSpeedupCommand : public MissionCommand, public virtual ITimeDependent
{
public:
    explicit MissionSpeedupCommand(AbstractMission& mission) : MissionCommand(mission) {}

    void UpdateTime(float deltaTime) override;

protected:
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;
    void Run(AbstractMission& mission) override;

private:
    struct Offer
    {
        int64_t Cost;
        bool ForParent;
    };

    std::optional<Offer> CurrentOffer() const;
};
}
