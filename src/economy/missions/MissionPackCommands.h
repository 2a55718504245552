#pragma once

#include "economy/core/commands/AbstractCommand.h"

namespace Autoryn::Economy
{
class IMission;
class MissionPack;
class VehicleSaleInfo;

/// A command of a pack whose answer follows the start test of one of its missions.
class MissionPackCommand : public AbstractCommand
{
public:
    /// Moves on to the mission that is now the one to watch, and tests again.
    void Rebind();

protected:
    explicit MissionPackCommand(MissionPack& pack) : _pack(&pack) {}

    virtual Ref<IMission> MissionToWatch() const = 0;
    void SubscribeEvents() override;
    void UnsubscribeEvents() override { _canStartChanged.Disconnect(); }

    WeakRef<MissionPack> _pack;

private:
    void Watch();

    Connection _canStartChanged;
};

class MissionPackUnlockCommand : public MissionPackCommand
{
public:
    explicit MissionPackUnlockCommand(MissionPack& pack);

protected:
    Ref<IMission> MissionToWatch() const override;
    void SubscribeEvents() override;
    Ref<ICommandData> InternalCanExecute() override;

private:
    WeakRef<VehicleSaleInfo> _requiredVehicle;
};

class MissionPackCanStartFirstAvailableCommand : public MissionPackCommand
{
public:
    explicit MissionPackCanStartFirstAvailableCommand(MissionPack& pack);

protected:
    Ref<IMission> MissionToWatch() const override;
    Ref<ICommandData> InternalCanExecute() override;
};
}
