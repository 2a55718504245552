/*
 * Gives formulas named access to game state. NamedVariable does the common work: it stores a name
 * and a callback, and Value runs the callback on demand, so a derived class has only to supply the
 * two from its constructor. VehicleCapacityExpression and VehicleIsSelected stand outside that
 * template and override Evaluate themselves, the latter giving a status with a key instead of a
 * plain value. Several classes also keep their argument in a public const field, so that code
 * examining a parsed formula can read which item, vehicle or parameter it concerns.
 */
#pragma once

#include "core/formula/Expression.h"
#include "economy/core/CoreNames.h"

// The variables of formulas. Each reads the live model at every evaluation, and is a class of its own so that the parts of a
// parsed condition can be told apart. Their names are part of text keys.
namespace Autoryn::Economy
{
class IMission;
class PlayerDriftInfo;
// With a fixed underlying type, these enums can be stored and passed by value without their
// definitions. The definitions must name int as well, or the declarations conflict.
enum class ItemType : int;
enum class VehicleComponentType : int;
enum class VehicleParameterType : int;

template <class T>
class NamedVariable : public SelfExpression<T>, public IExpressionWithName
{
public:
    using ValueType = T;

    // The callback must not be empty, or the first Value call throws std::bad_function_call.
    NamedVariable(std::string name, std::function<T()> read) : _name(std::move(name)), _read(std::move(read)) {}

    // Nothing is cached: a second call may give another value if the model has changed in between,
    // and an exception from the callback passes to the caller.
    T Value() const override { return _read(); }
    std::string Name() const override { return _name; }

private:
    std::string _name;
    // Accepts a callback whose result converts implicitly to T, so one that returns an int can
    // serve a CounterVariable.
    std::function<T()> _read;
};

using CounterVariable = NamedVariable<std::int64_t>;

// The player

struct PlayerLevelSelfExpression : CounterVariable
{
    PlayerLevelSelfExpression();
};

struct PlayerTotalGameTimeSelfExpression : NamedVariable<float>
{
    PlayerTotalGameTimeSelfExpression();
};

struct PlayerBonusForLuxurySelfExpression : NamedVariable<float>
{
    PlayerBonusForLuxurySelfExpression();
};

struct IsPaymentUserSelfExpression : NamedVariable<bool>
{
    IsPaymentUserSelfExpression();
};

/// Money spent and money held.
struct PlayerTotalMoneySelfExpression : CounterVariable
{
    PlayerTotalMoneySelfExpression();
};

struct PlayerTotalMoneySpentSelfExpression : CounterVariable
{
    PlayerTotalMoneySpentSelfExpression();
};

struct PlayerMissionPassedSelfExpression : CounterVariable
{
    PlayerMissionPassedSelfExpression();
};

struct PlayerInventorySelfExpression : CounterVariable
{
    explicit PlayerInventorySelfExpression(Economy::ItemType itemType);

    // The field has the same name as its enum, so inside this struct the type has to be written
    // Economy::ItemType.
    const Economy::ItemType ItemType;
};

// The garage

struct TotalAnyComponentUpgradedSelfExpression : CounterVariable
{
    TotalAnyComponentUpgradedSelfExpression();
};

struct TotalLightweightComponentUpgradedSelfExpression : CounterVariable
{
    TotalLightweightComponentUpgradedSelfExpression();
};

struct TotalPickupComponentUpgradedSelfExpression : CounterVariable
{
    TotalPickupComponentUpgradedSelfExpression();
};

/// -1 when the garage has no such vehicle.
struct VehicleComponentUpgradedSelfExpression : CounterVariable
{
    // Appended to the vehicle's id to form the name: "van" gives "van_component_upgraded".
    static constexpr const char* VehicleComponentUpgradedSuffixKey = "_component_upgraded";

    explicit VehicleComponentUpgradedSelfExpression(const std::string& vehicleId);

    const std::string VehicleId;
};

// The selected vehicle

struct SelectedVehicleComponentUpgradedSelfExpression : CounterVariable
{
    SelectedVehicleComponentUpgradedSelfExpression();
};

struct VehicleStarCountSelfExpression : CounterVariable
{
    VehicleStarCountSelfExpression();
};

struct VehicleComponentMaxLevelSelfExpression : CounterVariable
{
    VehicleComponentMaxLevelSelfExpression();
};

struct VehicleParamSelfExpression : CounterVariable
{
    explicit VehicleParamSelfExpression(VehicleParameterType type);

    const VehicleParameterType VehicleParamType;
};

struct VehicleComponentLevelSelfExpression : CounterVariable
{
    explicit VehicleComponentLevelSelfExpression(Economy::VehicleComponentType type);

    // Hides the enum of the same name within this struct, hence the qualified type.
    const Economy::VehicleComponentType VehicleComponentType;
};

struct VehicleInventorySelfExpression : CounterVariable
{
    // The item type lives on only in the name and the callback; there is no field to read it from,
    // unlike in PlayerInventorySelfExpression.
    explicit VehicleInventorySelfExpression(ItemType itemType);
};

/// The free cargo capacity; negative when overloaded.
struct VehicleCapacityExpression : AbstractExpession<std::int64_t>
{
    // Fails when no vehicle is selected, instead of giving 0.
    std::int64_t Evaluate() const override;
};

/// A whole condition by itself.
struct VehicleIsSelected : ConditionExpression, IExpressionWithName
{
    class VehicleIsSelectedCommandData : public CommandData, public virtual ICommandDataWithKey
    {
    public:
        VehicleIsSelectedCommandData(CommandStatus status, std::string vehicleId)
            : CommandData(status), _vehicleId(std::move(vehicleId))
        {
        }

        // Must stay equal to VehicleIsSelected::Name for the same id, so that the result and the
        // condition share one key.
        std::string Key() const override { return KeyPrefix + _vehicleId; }

    private:
        std::string _vehicleId;
    };

    // For the id "van", both the condition's name and the result's key are "is_selected_van". The
    // nested class can use this constant before its declaration because member function bodies see
    // the whole enclosing class.
    static constexpr const char* KeyPrefix = "is_selected_";

    explicit VehicleIsSelected(std::string vehicleId) : VehicleId(std::move(vehicleId)) {}

    Ref<ICommandData> Evaluate() const override;
    std::string Name() const override { return KeyPrefix + VehicleId; }

    const std::string VehicleId;
};

// Whole seconds. A mission adds these to its own context, so they hold their source weakly.

struct TimeSinceFinishSelfExpression : CounterVariable
{
    static constexpr const char* TimeSinceFinishKey = "time_since_finished";

    explicit TimeSinceFinishSelfExpression(WeakRef<IMission> mission);
};

struct TimeSinceParentFinishSelfExpression : CounterVariable
{
    static constexpr const char* TimeSinceParentFinishKey = "time_since_parent_finished";

    explicit TimeSinceParentFinishSelfExpression(WeakRef<IMission> mission);
};

struct TimeToNextDaySinceParentFinishSelfExpression : CounterVariable
{
    static constexpr const char* TimeToNextDaySinceParentFinishKey = "time_to_next_day_since_parent_finished";

    explicit TimeToNextDaySinceParentFinishSelfExpression(WeakRef<IMission> mission);
};

// Its source is the player's drift data, not a mission.
struct TiresRestoreRemainTimeSelfExpression : CounterVariable
{
    static constexpr const char* TiresRestoreRemainTimeKey = "tires_restore_remain_time";

    explicit TiresRestoreRemainTimeSelfExpression(WeakRef<PlayerDriftInfo> playerDriftInfo);
};
}
