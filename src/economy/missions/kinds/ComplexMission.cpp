/*
 * Runs a job whose parts are missions themselves, keeping the whole and its parts in step. After
 * its own start, the whole starts parts through their start commands; their events come back
 * through connections made in OnInitialize, where a finished part leads to SubmissionFinish, which
 * refreshes the navigation targets and raises the new count. Three commands judge starting,
 * finishing and failing by the parts' states as well as the whole's own. The sequential kind
 * starts the next open part from SubmissionFinish, while the parallel kind starts its parts
 * together and picks the nearest destination on each time update.
 */
#include "economy/missions/kinds/ComplexMission.h"

#include "economy/city/City.h"
#include "economy/core/commands/BuyItemsCommand.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/missions/ParkingPlace.h"
#include "economy/missions/kinds/DeliveryMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(SequentialComplexMission, ComplexMission, AbstractFreerideMission, AbstractMission, IMission)
{
    // The registered name is a literal with a Missions segment that the C++ namespace lacks, so it
    // does not follow a rename of the class.
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.SequentialComplexMission"), "hjgilmn3fe");
}

AUTORYN_DESCRIBE(ParallelComplexMission, ComplexMission, AbstractFreerideMission, AbstractMission, IMission)
{
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.ParallelComplexMission"), "hjgilmn3fe");
}

namespace
{
// The state is captured by value, so the predicate stays valid after this function returns.
auto InState(MissionState state)
{
    return [state](const Ref<IMission>& mission) { return mission->GetMissionState() == state; };
}

/// Also requires the items of all the deliveries together.
class ComplexMissionStartCommand : public FreerideMissionStartCommand
{
public:
    using FreerideMissionStartCommand::FreerideMissionStartCommand;

protected:
    void SubscribeEvents() override
    {
        FreerideMissionStartCommand::SubscribeEvents();
        // The check below reads the inventory and the parts, so a change in either has to prompt a
        // new answer.
        RecheckOn(CurrentPlayer().Inventory()->Changed);
        for (const Ref<IMission>& part : Mission<ComplexMission>().Missions())
            RecheckOn(part->CanStartChanged);
    }

    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<ICommandData> data = FreerideMissionStartCommand::InternalCanExecute();
        if (!data->IsOk())
            return data;
        // Needs are summed before the inventory is checked once. Two deliveries of 3 pieces of the
        // same item would each pass alone with 4 in stock, but together they need 6. Parts that
        // are not deliveries, or no longer open, add nothing.
        DeliveryMission::ItemCounts requirements;
        for (const Ref<IMission>& part : Mission<ComplexMission>().Missions())
            if (const auto delivery = As<DeliveryMission>(part); delivery && delivery->GetMissionState() == MissionState::Open)
                DeliveryMission::MergeRequirements(requirements, *delivery->RequiredItems());
        return requirements.empty() ? data : DeliveryMission::CheckInventory(requirements);
    }
};

class ComplexMissionFinishCommand : public MissionFinishCommand
{
public:
    using MissionFinishCommand::MissionFinishCommand;

protected:
    // The parts' changes arrive as changes of the whole.
    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<ICommandData> data = MissionFinishCommand::InternalCanExecute();
        const auto& mission = Mission<ComplexMission>();
        // The whole's own state is not enough: an otherwise allowed finish is refused while a part
        // is unfinished.
        if (data->IsOk() && !mission.AreAllMissionsFinished())
            return CommandData::GetData(CommandStatus::IncorrectMissionState);
        // Being late or cancelled does not block the finish once the parts have all reached
        // Finished. A job without parts passes this test too, since all_of is true for an empty
        // list.
        if (IsLateOrCanceled(*data) && std::ranges::all_of(mission.Missions(), InState(MissionState::Finished)))
            return CommandData::Ok();
        return data;
    }
};

class ComplexMissionFailCommand : public MissionFailCommand
{
public:
    using MissionFailCommand::MissionFailCommand;

protected:
    Ref<ICommandData> InternalCanExecute() override
    {
        // A failed part means that the whole is failing already.
        if (std::ranges::any_of(Mission<ComplexMission>().Missions(), InState(MissionState::Failed)))
            return FailCommandData::Ok();
        return MissionFailCommand::InternalCanExecute();
    }
};
}

ComplexMission::ComplexMission(std::vector<Ref<IMission>> missions, MissionTerms terms)
    : AbstractFreerideMission(std::move(terms)), _missions(std::move(missions))
{
}

void ComplexMission::CollectChildren(EntityList& children) const
{
    AbstractFreerideMission::CollectChildren(children);
    children.Add(_missions);
}

void ComplexMission::OnInitialize()
{
    AbstractFreerideMission::OnInitialize();
    // A part is initialized before its events are connected. SubmissionFinish is virtual, so
    // connecting the base member still reaches the sequential override that starts the next part.
    for (const Ref<IMission>& part : _missions)
    {
        part->Initialize();
        _connections += part->Changed.Connect(this, [this] { Change(); });
        _connections += part->MissionStarted.Connect(this, &ComplexMission::SuggestTargets);
        _connections += part->MissionFinished.Connect(this, &ComplexMission::SubmissionFinish);
    }
}

void ComplexMission::OnUninitialize()
{
    AbstractFreerideMission::OnUninitialize();
    EntityList().Add(_missions).Uninitialize();
}

Ref<ICommand> ComplexMission::CreateStartCommand()
{
    return MakeRef<BuyItemsCommand>(MakeRef<ComplexMissionStartCommand>(*this));
}

Ref<ICommand> ComplexMission::CreateFinishCommand()
{
    return MakeRef<ComplexMissionFinishCommand>(*this);
}

Ref<ICommand> ComplexMission::CreateFailCommand()
{
    return MakeRef<ComplexMissionFailCommand>(*this);
}

void ComplexMission::Finish(bool completed)
{
    // Holds a reference until the method returns, since handlers that run while the parts and the
    // whole finish may drop theirs.
    const auto keepAlive = RefOf(this);
    ClearAward();
    // Parts still unfinished are ended as not completed, and before the base Finish, so their
    // handlers run while the whole has not yet been finished itself.
    for (const Ref<IMission>& part : _missions)
        if (!part->IsFinished())
            As<AbstractMission>(part)->Finish(false);
    // The extra award is kept only if the caller reports completion and the parts all count as
    // finished at this point, after the loop above.
    if (const Ref<IAward> extra = ExtraAward(); extra && !(completed && AreAllMissionsFinished()))
        extra->Clear();
    AbstractFreerideMission::Finish(completed);
}

void ComplexMission::SubmissionFinish(const Ref<IMission>&, bool)
{
    // Targets are replaced only while the job is active, but the count is raised in either case.
    if (IsActive())
        SuggestTargets();
    FinishedMissionCountChanged.Raise(this, FinishedMissionCount());
}

void ComplexMission::SuggestTargets()
{
    CurrentPlayer().GetCity()->SetPossibleNavigationTargets(Targets());
}

VehicleKind ComplexMission::GetVehicleKind() const
{
    // Kinds are combined as flags: a light-weight part and a pickup part yield both, and no parts
    // yield None.
    VehicleKind kind = VehicleKind::None;
    for (const Ref<IMission>& part : _missions)
        kind |= part->GetVehicleKind();
    return kind;
}

FreerideMissionType ComplexMission::GetFreerideMissionType() const
{
    // The Complex flag stays set beside the parts' types, so a tour with a pizza part is Complex
    // and Pizza at once.
    FreerideMissionType type = FreerideMissionType::Complex;
    for (const Ref<IMission>& part : _missions)
        type |= As<IFreerideMission>(part)->GetFreerideMissionType();
    return type;
}

Ref<ParkingPlace> ComplexMission::StartPlace() const
{
    // Takes the first part in list order that has a start place; the result is null if none has.
    for (const Ref<IMission>& part : _missions)
        if (const Ref<ParkingPlace> start = As<IFreerideMission>(part)->StartPlace())
            return start;
    return nullptr;
}

std::vector<Vector3g> ComplexMission::Targets() const
{
    const bool isRunning = IsActive();
    std::vector<Vector3g> targets;
    // Before the start, three clients with known positions give three targets; with only the
    // second running, just its target remains.
    for (const Ref<IMission>& part : _missions)
        if (const std::optional<Vector3g> target = part->TargetPosition(); target && (!isRunning || part->IsActive()))
            targets.push_back(*target);
    return targets;
}

std::optional<Vector3g> ComplexMission::TargetPosition() const
{
    // This is the first target in list order, not the nearest, so in a parallel job it can differ
    // from Destination().
    const std::vector<Vector3g> targets = Targets();
    return targets.empty() ? std::nullopt : std::optional(targets.front());
}

int64_t ComplexMission::FinishedMissionCount() const
{
    return std::ranges::count_if(_missions, [](const Ref<IMission>& part) { return part->IsFinished(); });
}

SequentialComplexMission::SequentialComplexMission(std::vector<Ref<IMission>> missions, MissionTerms terms)
    : ComplexMission(std::move(missions), std::move(terms))
{
}

void SequentialComplexMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    // The whole starts before its first part, whose start event already asks for the targets of a
    // running job.
    ComplexMission::Start(vehicle, currentTime);
    if (!Missions().empty())
        MoveOnTo(Missions().front());
}

void SequentialComplexMission::SubmissionFinish(const Ref<IMission>& submission, bool complete)
{
    // Picks the first part still open: with the first finished and two open, the second starts. A
    // part that ended without completion starts nothing. Moving on comes before the base call,
    // which would otherwise suggest targets that lack the next part.
    if (const auto next = std::ranges::find_if(Missions(), InState(MissionState::Open)); complete && next != Missions().end())
        MoveOnTo(*next);
    ComplexMission::SubmissionFinish(submission, complete);
}

void SequentialComplexMission::MoveOnTo(const Ref<IMission>& submission)
{
    submission->CanStart()->Execute(false);
    SetDestination(As<IFreerideMission>(submission)->Destination());
}

ParallelComplexMission::ParallelComplexMission(std::vector<Ref<IMission>> missions, MissionTerms terms)
    : ComplexMission(std::move(missions), std::move(terms))
{
}

void ParallelComplexMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    ComplexMission::Start(vehicle, currentTime);
    for (const Ref<IMission>& part : Missions())
        part->CanStart()->Execute(false);
}

void ParallelComplexMission::UpdateTime(float deltaTime)
{
    // Start sets no destination, so the first update chooses one. Refreshing it before the base
    // step means that whatever reads Destination() there gets this update's choice.
    SetDestination(GetClosestDestination(Vehicle()));
    ComplexMission::UpdateTime(deltaTime);
}

Ref<ParkingPlace> ParallelComplexMission::GetClosestDestination(const Ref<VehicleSaleInfo>& vehicle) const
{
    if (!vehicle)
        return nullptr;
    Ref<ParkingPlace> closest;
    const auto distanceTo = [&](const Ref<ParkingPlace>& place) {
        return Vector3g::DistanceSquared(vehicle->Position(), place->Position());
    };
    // Squared distances rank places the same as real ones: at 3 and 2 metres, 9 and 4 still favour
    // the second. The strict comparison keeps the earlier part on a tie. With no running part that
    // has a destination the result is null, which clears the stored destination.
    for (const Ref<IMission>& part : Missions())
    {
        const Ref<ParkingPlace> destination = As<IFreerideMission>(part)->Destination();
        if (part->IsActive() && destination && (!closest || distanceTo(destination) < distanceTo(closest)))
            closest = destination;
    }
    return closest;
}
}
