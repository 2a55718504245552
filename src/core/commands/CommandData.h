#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Ref.h"

#include <string>

namespace Autoryn::Core
{
/// Why an action may or may not run. The names appear inside text keys.
AUTORYN_ENUM(CommandStatus, None, Ok, RequiredOk, VehicleNotPurchased, VehicleUpgradeNotPurchased, VehicleNotSupported,
             VehicleIsBroken, VehicleIsLocked, VehicleIsAlreadyPurchased, VehicleIsAlreadyRepair, VehicleIsAlreadyRefuel,
             VehicleUpgradeIsLocked, VehicleUpgradeIsAlreadyPurchased, VehicleUpgradeIsAlreadyEnabled,
             VehicleUpgradeCategoryIsLocked, VehicleSleep, VehicleComponentNotSelected, OutOfTimeLimit, MissionCanceled,
             IncorrectMissionState, IncorrectVehicle, NotEnoughSpace, NotEnoughItems, NotEnoughLevel, AnotherMissionStarted,
             Error, UnknownError, ConditionIsFalse, MissionExpired, MaxLevelReached, MaxCardApplied, CardAlreadyApplied,
             NeedOpenAllCards, NotAvailableForSeconds, MissionPackIsLocked, MissionPackAlreadyUnlocked,
             MissionPackAlreadySelected, MissionPackExpired, NeedChooseOne);

/// The answer to "may I?": a status and, in derived kinds, the details of a refusal.
class ICommandData : public virtual Object
{
public:
    virtual CommandStatus GetCommandStatus() const = 0;
    /// Only for an instance of the caller's own; the shared ones refuse.
    virtual void SetCommandStatus(CommandStatus status) = 0;
    virtual bool IsOk() const = 0;

    /// Not symmetric: this object's kind decides what is compared.
    virtual bool Equals(const ICommandData& other) const { return this == &other; }

    /// For example "CommandData:NotEnoughItems".
    std::string ToString() const;
};

/// Command data that names the requirement it is about, for the text that explains a refusal.
class ICommandDataWithKey : public virtual ICommandData
{
public:
    virtual std::string Key() const = 0;
};

class CommandData : public virtual ICommandData
{
public:
    explicit CommandData(CommandStatus status) : _status(status) {}

    /// The shared, unchangeable instance for a status.
    static Ref<ICommandData> GetData(CommandStatus status);
    static Ref<ICommandData> Ok() { return GetData(CommandStatus::Ok); }
    /// The first when it is a refusal, else the second.
    static Ref<ICommandData> Merge(const Ref<ICommandData>& first, const Ref<ICommandData>& second);

    CommandStatus GetCommandStatus() const override { return _status; }
    void SetCommandStatus(CommandStatus status) override;
    bool IsOk() const override { return _status == CommandStatus::Ok || _status == CommandStatus::RequiredOk; }
    bool Equals(const ICommandData& other) const override;

protected:
    template <class Kind>
    static Ref<ICommandData> SharedInstance(CommandStatus status);

private:
    CommandStatus _status;
    bool _isShared = false;
};

/// For commands whose action is a failure: they may run exactly when the status is a failure.
class FailCommandData : public CommandData
{
public:
    using CommandData::CommandData;

    static Ref<ICommandData> GetData(CommandStatus status);
    static Ref<ICommandData> Ok() { return GetData(CommandStatus::Ok); }

    bool IsOk() const override { return !CommandData::IsOk(); }
};

class NotAvailableForSecondsCommandData : public CommandData
{
public:
    explicit NotAvailableForSecondsCommandData(float remainTime)
        : CommandData(CommandStatus::NotAvailableForSeconds), RemainTime(remainTime)
    {
    }

    bool Equals(const ICommandData& other) const override;

    const float RemainTime; // Seconds
};
}
