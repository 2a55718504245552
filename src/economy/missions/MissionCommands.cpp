/*
 * Decides whether a mission may start, finish, fail, be cancelled or have its wait bought off, and
 * carries that out when the answer is executed. The test sits in InternalCanExecute; the events
 * taken in SubscribeEvents and, for waits, the clock make it run again. The work sits in Run,
 * which the constructor's action reaches. The commands lean on one another: speeding up reads the
 * refusal of the start test, cancelling executes the finish and the fail command in turn, and
 * failing gives way to a finish that is possible.
 */
#include "economy/missions/MissionCommands.h"

#include "core/formula/Conditions.h"
#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/core/formulas/Variables.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
// These keys are matched as prefixes of a refusal's key. All three waits make the start command
// test again as time passes, but only the first two can be bought off.
constexpr std::string_view OwnWaitKey = TimeSinceFinishSelfExpression::TimeSinceFinishKey;
constexpr std::string_view ParentWaitKey = TimeSinceParentFinishSelfExpression::TimeSinceParentFinishKey;
constexpr std::string_view TiresWaitKey = TiresRestoreRemainTimeSelfExpression::TiresRestoreRemainTimeKey;
}

// The action holds the mission weakly, so executing a command whose mission is gone does nothing.
// `Mission()` makes no such check and needs a living mission.
MissionCommand::MissionCommand(AbstractMission& mission) : _mission(&mission)
{
    SetAction([this] {
        if (const Ref<AbstractMission> owner = _mission.Lock())
            Run(*owner);
    });
}

void MissionStartCommand::SubscribeEvents()
{
    Player& player = CurrentPlayer();
    Garage& garage = *player.GetGarage();
    _selectedVehicle = garage.SelectedVehicleInfo();
    // The new vehicle is stored before the test runs, because the test reads `_selectedVehicle`
    // and not the garage.
    _connections += garage.VehicleInfoSelectionChanged.Connect(this, [this](const Ref<VehicleSaleInfo>& vehicle) {
        _selectedVehicle = vehicle;
        CheckCanExecute();
    });
    _connections += Mission().ParentMissionSwitched.Connect(this, [this] {
        ListenToParent();
        CheckCanExecute();
    });
    ListenToParent();
    RecheckOn(garage.SelectedVehicleIsBrokenChanged, garage.SelectedVehicleChanged, garage.TotalAnyComponentUpgradedChanged,
              garage.SelectedVehicleParamsChanged, player.LevelChanged, player.AfterMoneyChanged, player.MissionsPassedChanged,
              Mission().OnMissionSpeedup);
    if (const auto& tires = player.GetPlayerDriftInfo())
        RecheckOn(tires->TiresIsBurnedChange);
}

// The parent can be switched, so its connection is kept apart from `_connections` and replaced
// here. Without a parent an empty connection takes its place.
void MissionStartCommand::ListenToParent()
{
    const Ref<IMission> parent = Mission().ParentMission();
    _parentChanged = parent ? parent->Changed.Connect(this, &MissionStartCommand::CheckCanExecute) : Connection();
}

// The first refusal wins, so the order decides what the player is told: a broken vehicle is
// reported before an expired mission. The formula comes last, and only it can set `_dependOnTime`;
// clearing the flag first keeps an earlier wait from causing tests on every tick.
Ref<ICommandData> MissionStartCommand::InternalCanExecute()
{
    _dependOnTime = false;
    const AbstractMission& mission = Mission();
    const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
    if (vehicle && vehicle->IsAnyActiveMission())
        return CommandData::GetData(CommandStatus::AnotherMissionStarted);
    if (vehicle && vehicle->IsBroken())
        return CommandData::GetData(CommandStatus::VehicleIsBroken);
    // A missing vehicle passes the two tests above and is left for this one to judge; a refusal
    // then names VehicleKind::None as the vehicle's kind.
    if (!mission.IsEnabledForVehicle(vehicle))
        return MakeRef<IncorrectVehicleCommandData>(vehicle ? vehicle->GetVehicleKind() : VehicleKind::None,
                                                    mission.GetVehicleKind());
    if (mission.IsExpired())
        return CommandData::GetData(CommandStatus::MissionExpired);
    if (const Ref<IMission> parent = mission.ParentMission(); parent && !parent->IsFinished())
        return CommandData::GetData(CommandStatus::IncorrectMissionState);
    return TestStartCondition();
}

Ref<ICommandData> MissionStartCommand::TestStartCondition()
{
    const Ref<ICommandData> data = Mission().StartCondition()->Evaluate();
    if (data->IsOk())
        return CommandData::Ok();

    // Only the first failing part of the condition is looked at. If that is a wait, `UpdateTime`
    // keeps testing; if it is something else with a wait behind it, the flag stays false until an
    // event brings the wait to the front.
    const Ref<ICommandData> refusal = BooleadCommandData::GetFirstNotOkCommandData(data);
    if (const auto keyed = As<ICommandDataWithKey>(refusal))
    {
        const std::string key = keyed->Key();
        _dependOnTime = key.starts_with(OwnWaitKey) || key.starts_with(ParentWaitKey) || key.starts_with(TiresWaitKey);
    }
    return refusal;
}

Ref<ICommandData> MissionStartCommand::CanInternalExecute(const Ref<VehicleSaleInfo>& vehicle)
{
    // The condition reads the garage's selection, so the vehicle stands in for it, unannounced, for the length of the test.
    AbstractMission& mission = Mission();
    Garage& garage = *CurrentPlayer().GetGarage();
    // The test overwrites all four values, so they are captured before the first change and put
    // back on every way out, exceptions included. A lost `_dependOnTime` would let the trial
    // vehicle decide whether the real selection is tested again on each tick.
    const ScopeExit restore([&, selection = garage.SelectedVehicleInfo(), ownVehicle = _selectedVehicle,
                             condition = mission._cachedStartCondition, dependOnTime = _dependOnTime] {
        _selectedVehicle = ownVehicle;
        garage.SetSelectedVehicleInfoSilently(selection);
        mission._cachedStartCondition = condition;
        _dependOnTime = dependOnTime;
    });
    // Dropping the cached condition makes `StartCondition()` build one for the trial vehicle; the
    // old one returns with the restore.
    mission._cachedStartCondition.Reset();
    _selectedVehicle = vehicle;
    garage.SetSelectedVehicleInfoSilently(vehicle);
    try
    {
        return InternalCanExecute();
    }
    catch (const std::exception&)
    {
        // A start condition that cannot be parsed throws, and here that becomes an ordinary
        // refusal.
        return CommandData::GetData(CommandStatus::Error);
    }
}

void MissionStartCommand::UpdateTime(float)
{
    if (_dependOnTime)
        CheckCanExecute();
}

void MissionStartCommand::Run(AbstractMission& mission)
{
    mission.Start(SelectedVehicle(), 0);
}

void FreerideMissionStartCommand::SubscribeEvents()
{
    MissionStartCommand::SubscribeEvents();
    // The state is part of this test, unlike the base one, so a change of the mission itself must
    // also trigger it.
    RecheckOn(Mission().Changed);
}

// Only an answer that is otherwise ok is checked for the state, so the base refusals keep their
// more exact reason. A finished job whose condition holds gets IncorrectMissionState, while a
// mission of another kind passes in the same state.
Ref<ICommandData> FreerideMissionStartCommand::InternalCanExecute()
{
    const Ref<ICommandData> data = MissionStartCommand::InternalCanExecute();
    if (data->IsOk() && Mission().GetMissionKind() == MissionKind::FreerideMission &&
        Mission().GetMissionState() != MissionState::Open)
        return CommandData::GetData(CommandStatus::IncorrectMissionState);
    return data;
}

void MissionEndCommand::SubscribeEvents()
{
    RecheckOn(Mission().Changed, Mission().MissionTimeout);
    // A tick that lands exactly on the limit raises the time-out, but only the next one is over the limit.
    _connections += Mission().MissionTimeChanged.Connect(this, [this] {
        if (Mission().IsOutOfTime())
            CheckCanExecute();
    });
}

// Canceled does not count as ended, because a cancelled run still has to be turned into a finish
// or a failure.
bool MissionEndCommand::HasEnded() const
{
    const MissionState state = Mission().GetMissionState();
    return state == MissionState::Finished || state == MissionState::Failed;
}

Ref<ICommandData> MissionFinishCommand::InternalCanExecute()
{
    if (!Mission().IsActive())
        return CommandData::GetData(CommandStatus::IncorrectMissionState);
    return CommandData::GetData(Mission().IsOutOfTime() ? CommandStatus::OutOfTimeLimit : CommandStatus::Ok);
}

// The state is asked separately, because the test above never answers with MissionCanceled.
bool MissionFinishCommand::IsLateOrCanceled(const ICommandData& data) const
{
    return data.GetCommandStatus() == CommandStatus::OutOfTimeLimit || Mission().GetMissionState() == MissionState::Canceled;
}

void MissionFinishCommand::Run(AbstractMission& mission)
{
    if (!HasEnded())
        mission.Finish(true);
}

// Cancellation is tested before the clock, so a cancelled run that is also late reports
// MissionCanceled. The time limit is a reason only in freeride and only while the mission is
// active.
Ref<ICommandData> MissionFailCommand::InternalCanExecute()
{
    const AbstractMission& mission = Mission();
    if (mission.GetMissionState() == MissionState::Canceled)
        return FailCommandData::GetData(CommandStatus::MissionCanceled);
    if (GameInfo::InFreeride() && mission.IsActive() && mission.IsOutOfTime())
        return FailCommandData::GetData(CommandStatus::OutOfTimeLimit);
    return FailCommandData::Ok();
}

void MissionFailCommand::Run(AbstractMission& mission)
{
    // A job whose goal was reached finishes, even if it also ran out of time or was cancelled.
    const bool isDue = mission.IsOutOfTime() || mission.GetMissionState() == MissionState::Canceled;
    // `CanFinish()` is asked only when the run is late or cancelled; a failure for another cause
    // goes ahead even if finishing were possible.
    if (!HasEnded() && !(isDue && mission.CanFinish()->IsOk()))
        mission.Finish(false);
}

void MissionCancelCommand::SubscribeEvents()
{
    RecheckOn(Mission().Changed);
}

Ref<ICommandData> MissionCancelCommand::InternalCanExecute()
{
    return CommandData::GetData(Mission().GetMissionState() == MissionState::InProgress ? CommandStatus::Ok
                                                                                        : CommandStatus::IncorrectMissionState);
}

void MissionCancelCommand::Run(AbstractMission& mission)
{
    if (mission.GetMissionState() != MissionState::InProgress)
        return;
    // The order matters: the finish gets the first chance, and once it has ended the run,
    // `HasEnded()` stops the fail command from ending it again.
    mission.Cancel();
    mission.CanFinish()->Execute(true);
    mission.CanFail()->Execute(true);
}

// The offer is derived from the start command's answer, so a change there must be followed as well
// as the waits and the crystals.
void MissionSpeedupCommand::SubscribeEvents()
{
    const AbstractMission& mission = Mission();
    RecheckOn(mission.StartCommand()->CanExecuteChanged, mission.RemainTimeSinceFinishedChanged,
              mission.RemainTimeSinceParentFinishedChanged, CurrentPlayer().AfterCrystalChanged);
}

// There is an offer only while the start test fails on the mission's own wait or the one since its
// parent finished. Any other refusal, the tire wait included, gives none. The remaining wait
// enters the price formula as the constant `seconds`.
std::optional<MissionSpeedupCommand::Offer> MissionSpeedupCommand::CurrentOffer() const
{
    AbstractMission& mission = Mission();
    const auto refusal = As<CompareCommandData>(mission.CanStart()->GetCommandData());
    if (!refusal)
        return std::nullopt;
    const bool forParent = refusal->Key().starts_with(ParentWaitKey);
    if (!forParent && !refusal->Key().starts_with(OwnWaitKey))
        return std::nullopt;

    ParserContext context;
    context.AddConstant("seconds", forParent ? mission.RemainTimeSinceParentFinished() : mission.RemainTimeSinceFinished());
    const std::string formula = CurrentPlayer().GetCity()->GetGlobalVariables().MissionTimeToGemsExpression();
    return Offer{ExpressionParser::EvaluateLong(formula, &context), forParent};
}

Ref<ICommandData> MissionSpeedupCommand::InternalCanExecute()
{
    const std::optional<Offer> offer = CurrentOffer();
    if (!offer)
        return CommandData::GetData(CommandStatus::Error);
    const int64_t crystals = CurrentPlayer().Inventory()->CountOf(ItemType::Crystal);
    // The second argument is what the player lacks, the third the full price: at a cost of 30 with
    // 12 crystals they are 18 and 30, with 50 crystals 0 and 30.
    return MakeRef<ItemQuantityCommandData>(ItemType::Crystal, offer->Cost > crystals ? offer->Cost - crystals : 0, offer->Cost);
}

void MissionSpeedupCommand::Run(AbstractMission& mission)
{
    // The offer is worked out afresh, so the price is the one at the moment of paying. If the wait
    // has ended since the test, or costs nothing, nothing is charged.
    if (const std::optional<Offer> offer = CurrentOffer(); offer && offer->Cost > 0)
        mission.Speedup(MakeRef<ItemQuantity>(ItemType::Crystal, offer->Cost), offer->ForParent);
}

// Passes the tick to the start command, whose changed answer comes back through CanExecuteChanged
// and renews the offer.
void MissionSpeedupCommand::UpdateTime(float deltaTime)
{
    if (const auto start = As<ITimeDependent>(Mission().StartCommand()))
        start->UpdateTime(deltaTime);
}
}
