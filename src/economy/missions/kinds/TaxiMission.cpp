/*
 * Runs a passenger trip with a running meter. Start clears the estimated award, seats the
 * passengers in the vehicle and connects to its distance event. Each report that counts adds to
 * the total distance, from which the money and experience formulas set the award anew. Finish
 * disconnects the meter and lets the passengers out before the base class completes the mission.
 */
#include "economy/missions/kinds/TaxiMission.h"

#include "core/formula/ParserContext.h"
#include "economy/core/GameInfo.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionCommands.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/AwardUtils.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(TaxiMission, AbstractFreerideMission, AbstractMission, IMission)
{
    DescribeProgress(type.FullName("Autoryn.Economy.Missions.TaxiMission"), "lnkmpqr7ji");
}

namespace
{
class TaxiMissionStartCommand : public FreerideMissionStartCommand
{
public:
    using FreerideMissionStartCommand::FreerideMissionStartCommand;

protected:
    Ref<ICommandData> InternalCanExecute() override
    {
        const Ref<ICommandData> data = FreerideMissionStartCommand::InternalCanExecute();
        // The selected vehicle is used below without a null check, so a refusal by the base has to
        // return first.
        if (!data->IsOk())
            return data;
        const Ref<VehicleSaleInfo> vehicle = SelectedVehicle();
        // People already in the vehicle count too. With 1 aboard, a group of 4 and 4 seats, 5 are
        // needed and the data reports 1 missing out of 5.
        const auto needed =
            static_cast<int64_t>(vehicle->HumansCapacity() + Mission<TaxiMission>().Passangers()->HumanCapacity());
        const auto seats = static_cast<int64_t>(vehicle->HumansMaxCapacity());
        if (needed <= seats)
            return data;
        return MakeRef<ItemQuantityCommandData>(CommandStatus::NotEnoughItems, ItemType::Human, needed - seats, needed);
    }
};

class TaxiMissionFinishCommand : public MissionFinishCommand
{
public:
    using MissionFinishCommand::MissionFinishCommand;

protected:
    void SubscribeEvents() override
    {
        MissionFinishCommand::SubscribeEvents();
        // TaxiMission::IsActive depends on the selected vehicle, so changing it can change whether
        // the trip may be finished.
        RecheckOn(CurrentPlayer().GetGarage()->VehicleInfoSelectionChanged);
    }
};

// Returns null when the award does not pay this type.
Ref<ItemQuantity> FindItem(const ItemsAward& award, ItemType type)
{
    const auto item = std::ranges::find(award.AwardItems(), type, &ItemQuantity::GetItemType);
    return item != award.AwardItems().end() ? *item : nullptr;
}

/// The first part of the tree that pays this type, below its bonus and rounding.
Ref<ItemsAward> FindBaseAward(const Ref<IAward>& tree, ItemType type)
{
    for (const Ref<ItemsAward>& award : AwardExtention::GetAwards<ItemsAward>(tree))
        if (FindItem(*award, type))
            return AwardExtention::GetBaseAward(award);
    return nullptr;
}
}

// A group of 0 keeps _passangers from being null, since initialization and the child list use it
// unchecked.
TaxiMission::TaxiMission() : TaxiMission(nullptr, nullptr, MakeRef<ItemQuantity>(ItemType::Human, 0)) {}

TaxiMission::TaxiMission(const Ref<ParkingPlace>& start, const Ref<ParkingPlace>& destination, Ref<ItemQuantity> passangers,
                         MissionTerms terms)
    : AbstractFreerideMission(std::move(terms), start, destination), _passangers(std::move(passangers))
{
}

void TaxiMission::CollectChildren(EntityList& children) const
{
    AbstractFreerideMission::CollectChildren(children);
    children.Add(_passangers);
}

void TaxiMission::OnInitialize()
{
    AbstractFreerideMission::OnInitialize();
    ListAtDestination();
    _passangers->Initialize();
    // A mission that already has its vehicle at this point, such as a trip in progress, resumes
    // metering; without one this does nothing.
    StartMeter();
}

void TaxiMission::OnUninitialize()
{
    AbstractFreerideMission::OnUninitialize();
    _passangers->Uninitialize();
    _meter.Disconnect();
}

Ref<ICommand> TaxiMission::CreateStartCommand()
{
    return MakeRef<TaxiMissionStartCommand>(*this);
}

Ref<ICommand> TaxiMission::CreateFinishCommand()
{
    return MakeRef<TaxiMissionFinishCommand>(*this);
}

// Selecting another vehicle suspends the trip without ending it: the meter ignores distance until
// the taxi is selected again.
bool TaxiMission::IsActive() const
{
    return AbstractFreerideMission::IsActive() && CurrentPlayer().GetGarage()->SelectedVehicleInfo() == Vehicle();
}

void TaxiMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    AbstractFreerideMission::Start(vehicle, currentTime);
    // The offer showed an estimate; the meter starts from nothing.
    for (const ItemType type : {ItemType::Money, ItemType::Experience})
        if (const Ref<ItemsAward> award = FindBaseAward(MissionAward(), type))
            award->Clear();
    // Must be reset before the meter is connected, or distance from an earlier run would be
    // charged.
    _totalTravelledDistance = 0;
    if (const Ref<VehicleSaleInfo> taxi = Vehicle())
        taxi->Add(*_passangers);
    StartMeter();
}

void TaxiMission::Finish(bool completed)
{
    _meter.Disconnect();
    // Takes out the same quantity that Start put in, so the seats are free again whether or not
    // the trip was completed.
    if (const Ref<VehicleSaleInfo> taxi = Vehicle())
        taxi->Remove(*_passangers);
    AbstractFreerideMission::Finish(completed);
}

void TaxiMission::StartMeter()
{
    if (const Ref<VehicleSaleInfo> taxi = Vehicle())
        _meter = taxi->TravelledDistanceChanged.Connect(this, &TaxiMission::OnVehicleTravelledDistanceChanged);
}

// The argument is the distance since the last report, not a total: 120 and then 80 make 200.
// Distance reported outside freeride, in another vehicle or near the destination is dropped, not
// added later.
void TaxiMission::OnVehicleTravelledDistanceChanged(float distance)
{
    if (!GameInfo::InFreeride() || !IsActive() || IsNearToDestination())
        return;
    _totalTravelledDistance += distance;
    UpdateMissionAward();
}

// Computes the quantities from the whole distance and overwrites the old ones, so repeated calls
// do not pile up. The constant names are the ones the formulas can refer to.
void TaxiMission::UpdateMissionAward()
{
    ParserContext context;
    context.AddConstant("distance", _totalTravelledDistance);
    context.AddConstant("mission_complete_count", CompleteCount());
    context.AddConstant("session_time", CurrentPlayer().SessionTime());

    const auto update = [&](ItemType type, const std::string& formula) {
        const Ref<ItemsAward> award = FindBaseAward(MissionAward(), type);
        // An award that does not pay this type is left alone; the meter does not add new kinds of
        // pay.
        if (!award)
            return;
        const Ref<ItemQuantity> item = FindItem(*award, type);
        item->SetQuantity(ExpressionParser::EvaluateLong(formula, &context));
        item->Change();
        award->Change();
    };
    update(ItemType::Money, MoneyExpression);
    update(ItemType::Experience, ExperienceExpression);
}
}
