/*
 * Keeps one vehicle of the list selected and passes its events on as the garage's own, so
 * listeners stay connected when the selection changes. Connections to every vehicle are made once
 * at initialisation, while those to the selected one are rebuilt at each change. The player's
 * choice, a loan and its return all end in Select, which alone sets the flags and announces the
 * change. Applying the configuration also recomputes the extremes over all vehicles and the luxury
 * scale.
 */
#include "economy/garage/Garage.h"

#include "economy/core/RefLists.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/garage/SelectionCommand.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/base/Strings.h"

namespace Autoryn::Economy
{
namespace
{
// The first check that fails gives the answer, so a vehicle that is both locked and broken is
// reported as locked. Having no vehicle counts as not purchased.
Ref<ICommandData> CheckStartFreeride(const Ref<VehicleSaleInfo>& vehicle)
{
    if (!vehicle || !vehicle->IsPurchased())
        return CommandData::GetData(CommandStatus::VehicleNotPurchased);
    if (vehicle->IsLocked())
        return CommandData::GetData(CommandStatus::VehicleIsLocked);
    return CommandData::GetData(vehicle->IsBroken() ? CommandStatus::VehicleIsBroken : CommandStatus::Ok);
}

// The new value is stored before the event is raised, so a listener that reads the total back gets
// the new one. Setting an equal value raises nothing.
void SetTotal(int& total, int value, const GuardedEvent<int>& changed)
{
    if (std::exchange(total, value) != value)
        changed.Raise(value);
}
}

AUTORYN_DESCRIBE(Garage, AbstractEntity)
{
    // The selection is read back through the silent setter, so loading raises no event and sets no
    // flag; OnInitialize sets the flag afterwards.
    type.FullName("Autoryn.Economy.Existing.Garage")
        .Saved("0", "VehiclesSaleInfos", &Garage::_vehiclesSaleInfos)
        // The player's own choice, not a car a mission has out: a game quit while a mission is read starts on the chosen car.
        .Saved("1", "SelectedVehicleInfo", &Garage::ChosenVehicleInfo, &Garage::SetSelectedVehicleInfoSilently)
        .Saved("2", "Id", &Garage::_id);
}

Ref<VehicleSaleInfo> Garage::FindVehicle(std::string_view vehicleId) const
{
    return FirstOrNone(_vehiclesSaleInfos, [&](const auto& vehicle) { return vehicle->Id() == vehicleId; });
}

Ref<VehicleSaleInfo> Garage::GetVehicleById(std::string_view vehicleId) const
{
    return FirstOrNone(_vehiclesSaleInfos, [&](const auto& vehicle) { return EqualsIgnoreCase(vehicle->Id(), vehicleId); });
}

// A vehicle that is purchased but still locked does not count. An empty id gives false without a
// search, and letter case is ignored.
bool Garage::HasVehicle(std::string_view vehicleId) const
{
    const auto vehicle = vehicleId.empty() ? nullptr : GetVehicleById(vehicleId);
    return vehicle && vehicle->IsPurchased() && !vehicle->IsLocked();
}

void Garage::SetSelectedVehicleInfo(Ref<VehicleSaleInfo> vehicleInfo)
{
    if (!vehicleInfo)
        Fail("Garage:SetSelectedVehicleInfo argument can not be null");
    // Cleared even if the vehicle is already selected. With A chosen and B lent, choosing B makes
    // Select return early, yet B is now the player's own choice and GiveBackLentVehicle no longer
    // returns to A.
    _chosenVehicleInfo.Reset();
    Select(std::move(vehicleInfo));
}

void Garage::LendVehicle(Ref<VehicleSaleInfo> vehicleInfo)
{
    if (!vehicleInfo)
        Fail("Garage:LendVehicle argument can not be null");
    // During a loan this is the car laid aside, not the one lent. With A chosen and B out, lending
    // C still keeps A to return to.
    const Ref<VehicleSaleInfo> chosen = ChosenVehicleInfo();
    if (vehicleInfo == chosen)
        return GiveBackLentVehicle();
    // Laid aside before the selection is announced, so that a listener that chooses a car itself has the last word.
    _chosenVehicleInfo = chosen;
    Select(std::move(vehicleInfo));
}

void Garage::GiveBackLentVehicle()
{
    // The field is emptied before Select runs, so listeners already see the loan as ended. Without
    // a loan nothing happens.
    if (Ref<VehicleSaleInfo> chosen = std::exchange(_chosenVehicleInfo, nullptr))
        Select(std::move(chosen));
}

void Garage::Select(Ref<VehicleSaleInfo> vehicleInfo)
{
    // Select only replaces a selection; the first one is stored by the silent setter. The steps
    // below use the old vehicle without a further check.
    if (!_selectedVehicleInfo)
        Fail("Garage:SelectedVehicleInfo can not be null");
    if (vehicleInfo == _selectedVehicleInfo)
        return;

    // Held here so that the old vehicle stays alive for the event after the member has moved on.
    const Ref<VehicleSaleInfo> old = _selectedVehicleInfo;
    old->SetIsNew(false);
    // Cut before the flags change, so whatever the old vehicle raises on losing its selection is
    // not passed on as coming from the selected one. FollowSelected connects the new vehicle only
    // after its own flag is set, for the same reason.
    _selectedConnections.Clear();
    _selectedVehicleInfo = vehicleInfo;
    old->SetIsSelected(false);
    vehicleInfo->SetIsSelected(true);
    FollowSelected();
    vehicleInfo->SetIsNew(false);
    // Raised last, when the member, both flags and the connections already agree, so a listener
    // may query the garage or select again.
    VehicleInfoSelectionChanged.Raise(vehicleInfo, old);
}

// Counts vehicles, not badge numbers: one with three new parts and a waiting mission adds 1.
int Garage::GetNewCarsCount(bool withMissions) const
{
    const auto hasNews = [&](const auto& vehicle) {
        return vehicle != _selectedVehicleInfo &&
               (vehicle->NewCount() > 0 || (withMissions && vehicle->VehicleOrientiedMissionCount() > 0));
    };
    return static_cast<int>(std::ranges::count_if(_vehiclesSaleInfos, hasNews));
}

int Garage::GetNewUpgradeCount(const Ref<VehicleSaleInfo>& vehicle) const
{
    return SumOf((vehicle ? vehicle : _selectedVehicleInfo)->Components(), &NewBadge::NewCount);
}

int Garage::GetPossibleUpgradeCount(const Ref<VehicleSaleInfo>& vehicle) const
{
    return SumOf((vehicle ? vehicle : _selectedVehicleInfo)->Components(), &VehicleComponent::GetPossibleUpgradeCount);
}

int Garage::GetNewCustomizeCount(const Ref<VehicleSaleInfo>& vehicle) const
{
    return SumOf((vehicle ? vehicle : _selectedVehicleInfo)->UpgrageCategories(), &NewBadge::NewCount);
}

// Mixes two measures: the selected vehicle adds its whole badge number, each other vehicle at most
// 1. With 3 on the selected one and badges of 5 and 1 on two others, the result is 3 + 2 = 5.
int Garage::GetGarageNotificationCount() const
{
    return _selectedVehicleInfo->NewCount() + GetNewCarsCount(false);
}

void Garage::CalculateAndSetMaxVehiclesParameters()
{
    // Without vehicles the extremes and the luxury scale keep their former values.
    if (_vehiclesSaleInfos.empty())
        return;

    // Starting again from the first vehicle, not from the last results, lets the extremes narrow
    // when a new configuration lowers a maximum or raises a minimum.
    _maxGarageVehicleParams = _vehiclesSaleInfos.front()->MaxVehicleParams();
    _minGarageVehicleParams = _vehiclesSaleInfos.front()->MinVehicleParams();
    for (const auto& vehicle : _vehiclesSaleInfos)
    {
        _maxGarageVehicleParams = VehicleParameters::Max(_maxGarageVehicleParams, vehicle->MaxVehicleParams());
        _minGarageVehicleParams = VehicleParameters::Min(_minGarageVehicleParams, vehicle->MinVehicleParams());
    }

    // Scaled luxury is the per cent above the lowest; above nothing there is no bonus.
    const auto lowest = static_cast<float>(_minGarageVehicleParams.Luxury);
    // With a lowest luxury of 50 the scale is 2, so a luxury of 60 becomes (60 - 50) * 2 = 20 per
    // cent. The offset and scale are reached without an instance, so they hold for all
    // VehicleParameters.
    VehicleParameters::OffsetVehicleParams()[VehicleParameterType::Luxury] = lowest;
    VehicleParameters::ScaleVehicleParams()[VehicleParameterType::Luxury] = lowest != 0.0f ? 100.0f / lowest : 0.0f;
}

Ref<CommandResult> Garage::CanStartFreeride() const
{
    return _startFreerideCmd->CanExecute();
}

Ref<CommandResult> Garage::CanUpgradeSelectedVehicle() const
{
    return _upgradeSelectedVehicleCmd->CanExecute();
}

Ref<CommandResult> Garage::CanRepairSelectedVehicle() const
{
    return _repairSelectedVehicleCmd->CanExecute();
}

void Garage::UpdateTime(float deltaTime)
{
    // Walks a copy, so the list may change during an update without breaking the loop, and the
    // vehicles stay alive until it ends.
    for (const auto& vehicle : std::vector(_vehiclesSaleInfos))
        vehicle->UpdateTime(deltaTime);
}

void Garage::ApplyConfig(IConfig& config)
{
    config.Update(*this);
    // Must follow the update, which may change the vehicles that the extremes are taken from.
    CalculateAndSetMaxVehiclesParameters();
}

void Garage::CollectChildren(EntityList& children) const
{
    children.Add(_vehiclesSaleInfos);
}

void Garage::OnInitialize()
{
    if (_selectedVehicleInfo)
    {
        _selectedVehicleInfo->SetIsSelected(true);
        FollowSelected();
    }
    // Connected before the children are initialised, so that events they raise while starting
    // already reach the garage.
    for (const auto& vehicle : _vehiclesSaleInfos)
        Follow(*vehicle);
    Children().Initialize();
    // The totals are not saved, so they are worked out here from the vehicles, once those are
    // initialised.
    UpdateComponentCount(VehicleKind::Universal);
    CreateCommands();
}

void Garage::OnUninitialize()
{
    // The selected vehicle is let go and the commands are disposed before the vehicles they depend
    // on are uninitialised, the reverse of the order in OnInitialize.
    _selectedConnections.Clear();
    DisposeCommand(_startFreerideCmd);
    DisposeCommand(_upgradeSelectedVehicleCmd);
    DisposeCommand(_repairSelectedVehicleCmd);
    Children().Uninitialize();
}

void Garage::CreateCommands()
{
    // Leaving the garage is the screens' doing; this command only answers.
    _startFreerideCmd =
        MakeRef<DelegateCommand>([] {}, [this] { return CheckStartFreeride(_selectedVehicleInfo); },
                                 [this](AbstractCommand& command) {
                                     // Purchases and unlocks are reported for any vehicle, so a
                                     // recheck may well find the answer unchanged.
                                     command.RecheckOn(SelectedVehicleIsBrokenChanged, SelectedVehicleChanged,
                                                       VehicleInfoSelectionChanged, VehiclePurchased, VehicleUnlocked);
                                 });

    using VehicleCommand = SelectionCommand<VehicleSaleInfo>;
    const auto forSelected = [this](auto ask, auto answerChanged) {
        return MakeRef<VehicleCommand>(VehicleCommand::Source{[this] { return _selectedVehicleInfo; },
                                                              VehicleInfoSelectionChanged, ask, answerChanged,
                                                              CommandStatus::VehicleNotPurchased});
    };
    _upgradeSelectedVehicleCmd = forSelected(&VehicleSaleInfo::CanUpgrade, &VehicleSaleInfo::CanUpgradeChanged);
    _repairSelectedVehicleCmd = forSelected(&VehicleSaleInfo::CanRepair, &VehicleSaleInfo::CanRepairChanged);

    // Screens can connect to the garage's own events at any time, even before the commands exist;
    // the relays have to be made anew with each new set of commands.
    _connections += Relay(_startFreerideCmd->CanExecuteChanged, CanStartFreerideChanged);
    _connections += Relay(_upgradeSelectedVehicleCmd->CanExecuteChanged, CanBuySelectedVehicleChanged);
    _connections += Relay(_repairSelectedVehicleCmd->CanExecuteChanged, CanRepairSelectedVehicleChanged);
}

void Garage::Follow(VehicleSaleInfo& vehicle)
{
    // The captured reference is to the owner of the event, so it is valid whenever that vehicle
    // raises it.
    _connections += vehicle.BeforePositionChanged.Connect(this, [this, &vehicle](Vector3g position, float angle) {
        VehicleBeforePositionChanged.Raise(&vehicle, position, angle);
    });
    _connections += vehicle.Purchased.Connect(this, [this, &vehicle] { VehiclePurchased.Raise(&vehicle); });
    _connections += vehicle.Unlocked.Connect(this, [this, &vehicle] { VehicleUnlocked.Raise(&vehicle); });
    _connections +=
        vehicle.TotalComponentUpgradedChanged.Connect(this, [this, &vehicle] { UpdateComponentCount(vehicle.GetVehicleKind()); });
}

void Garage::FollowSelected()
{
    VehicleSaleInfo& vehicle = *_selectedVehicleInfo;
    // Clearing first lets this be called repeatedly without a vehicle's events being passed on
    // twice.
    _selectedConnections.Clear();
    _selectedConnections += vehicle.Changed.Connect(this, [this, &vehicle] { SelectedVehicleChanged.Raise(&vehicle); });
    _selectedConnections += vehicle.ParamsChanged.Connect(
        this, [this, &vehicle](const VehicleParameters& previous) { SelectedVehicleParamsChanged.Raise(&vehicle, previous); });
    _selectedConnections +=
        vehicle.VehicleBrokenChange.Connect(this, [this, &vehicle] { SelectedVehicleIsBrokenChanged.Raise(&vehicle); });
}

void Garage::UpdateComponentCount(VehicleKind kind)
{
    const auto totalOf = [this](VehicleKind counted) {
        return SumOf(_vehiclesSaleInfos, [counted](const auto& vehicle) {
            return HasAnyFlag(vehicle->GetVehicleKind(), counted) ? vehicle->TotalComponentUpgraded() : 0;
        });
    };
    if (HasAnyFlag(kind, VehicleKind::LightWeight))
        SetTotal(_totalLightweightComponentUpgraded, totalOf(VehicleKind::LightWeight), TotalLightweightComponentUpgradedChanged);
    if (HasAnyFlag(kind, VehicleKind::Pickup))
        SetTotal(_totalPickupComponentUpgraded, totalOf(VehicleKind::Pickup), TotalPickupComponentUpgradedChanged);
    // Comes last because it adds the two stored totals, and the one not recounted keeps its value.
    // If lightweight goes from 4 to 5 while pickup stays at 6, listeners get 5 for lightweight and
    // then 11 for any.
    SetTotal(_totalAnyComponentUpgraded, _totalLightweightComponentUpgraded + _totalPickupComponentUpgraded,
             TotalAnyComponentUpgradedChanged);
}
}
