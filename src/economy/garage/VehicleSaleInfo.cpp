/*
 * Builds a vehicle from its config and saved fields, connects it to its parts, and answers whether
 * it can be repaired or upgraded. OnInitialize first readies the children, then follows their
 * events, and then creates the commands that the Can methods ask. Each of the vehicle's own
 * commands joins an action to a Check method and repeats the check on the events listed with it.
 * Evaluate offers the vehicle's state to formulas, and the mission methods keep weak links to
 * running missions and count the packs that have something to offer.
 */
#include "economy/garage/VehicleSaleInfo.h"

#include "core/formula/ParserContext.h"
#include "economy/city/City.h"
#include "economy/city/CityState.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/Relay.h"
#include "economy/core/commands/DelegateCommand.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/SelectionCommand.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/CostCheck.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
namespace
{
/// The packs of all city states that vehicles of the kind serve.
std::vector<Ref<IMissionPack>> MissionPacksFor(VehicleKind kind)
{
    std::vector<Ref<IMissionPack>> packs;
    // A state that serves kinds 1 and 4 has the value 5 and shares a bit with a vehicle of kind 1,
    // so its packs are taken. Universal is -1, which has all bits set and matches every kind but
    // None.
    for (const auto& state : CurrentPlayer().GetCity()->States().Values())
        if (HasAnyFlag(state->GetVehicleKind(), kind))
            std::ranges::copy(state->MissionPacks(), std::back_inserter(packs));
    return packs;
}
}

AUTORYN_DESCRIBE(VehicleSaleInfo, AbstractEntity, ILockable, IPurchasable, IItemStorage, IItemQuantityHolder)
{
    // The short keys tie saved data to fields, so a key has to stay with its field and must not be
    // given to another. The calculated figures are not listed, because ApplyConfig works them out
    // again.
    type.FullName("Autoryn.Economy.Existing.VehicleSaleInfo")
        .Saved("0", "IsLocked", &VehicleSaleInfo::_isLocked)
        .Saved("1", "IsPurchased", &VehicleSaleInfo::_isPurchased)
        .Saved("2", "Position", &VehicleSaleInfo::_position)
        .Saved("3", "Angle", &VehicleSaleInfo::_angle)
        .Saved("4", "Inventory", &VehicleSaleInfo::_inventory)
        .Saved("6", "HealthRestorePerSecond", &VehicleSaleInfo::_healthRestorePerSecond)
        .Saved("g", "_isNew", &VehicleSaleInfo::_isNew)
        .Saved("7", "UpgrageCategories", &VehicleSaleInfo::_upgradeCategories)
        .Saved("f", "Components", &VehicleSaleInfo::_components)
        .Saved("8", "Upgradable", &VehicleSaleInfo::_upgradable)
        .Saved("a", "_isShowed", &VehicleSaleInfo::_isShowed)
        .Saved("b", "_freerideHealth", &VehicleSaleInfo::_freerideHealth)
        .Saved("c", "_isBroken", &VehicleSaleInfo::_isBroken)
        .Saved("e", "Id", &VehicleSaleInfo::_id);
}

// The inventory exists from the start, because SetVehicleParams and FollowParts use it without a
// check. The other constructor delegates here for the same reason.
VehicleSaleInfo::VehicleSaleInfo() : _inventory(MakeRef<ItemStorage<ItemQuantity>>()) {}

VehicleSaleInfo::VehicleSaleInfo(std::string carId, Vector3g position, float angle, const VehicleParameters& storeVehicleParams)
    : VehicleSaleInfo()
{
    _id = std::move(carId);
    _position = position;
    _angle = angle;
    _storeVehicleParams = storeVehicleParams;
}

void VehicleSaleInfo::ApplyConfig(IConfig& config)
{
    config.Update(*this);
    // Both calculations read levels and upgrades, so they come after the update that may change
    // these.
    CalculateVehicleParams();
    CalculateAndSetMaxVehicleParams();
}

void VehicleSaleInfo::CollectChildren(EntityList& children) const
{
    // GetCardPurchase makes the offer on first use, so collecting the children also creates it.
    children.Add(_inventory, _upgradeCategories, _components, GetCardPurchase());
}

void VehicleSaleInfo::OnInitialize()
{
    // The children are ready before their events are followed, so nothing they raise while
    // initializing reaches the handlers here. The counts and the selection are then read once
    // directly.
    Children().Initialize();
    FollowParts();
    CreateCommands();

    UpdateNewCount();
    UpdateTotalComponentUpgraded();
    SetSelectedComponent(FindSelectedComponent());
    // Replaces the saved rate by one for the present restore time: 200 seconds give 0.005 of full
    // health per second.
    _healthRestorePerSecond = 1.0f / HealthRestoreTime();

    _connections += ConfigHelper::ConfigApplied().Connect(this, &VehicleSaleInfo::UpdateNewCount);
    for (const auto& pack : MissionPacksFor(_vehicleKind))
        _connections += pack->Changed.Connect(this, &VehicleSaleInfo::UpdateNewCount);
}

void VehicleSaleInfo::OnUninitialize()
{
    // The commands are let go before the children, whose state and events they use. OnInitialize
    // creates new ones.
    DisposeCommand(_repairCommand);
    DisposeCommand(_upgradeCommand);
    DisposeCommand(_upgradeSelectedComponentCommand);
    Children().Uninitialize();
}

void VehicleSaleInfo::FollowParts()
{
    _connections += Relay(_inventory->ItemInteracted, ItemInteracted);
    for (const auto& category : _upgradeCategories)
    {
        _connections += category->EnabledUpgradeChanged.Connect(this, &VehicleSaleInfo::Change);
        _connections += category->Changed.Connect(this, &VehicleSaleInfo::Change);
        _connections += category->NewCountChanged.Connect(this, &VehicleSaleInfo::UpdateNewCount);
    }
    for (const auto& component : _components)
    {
        // The event carries only the flag, so the lambda remembers the sender. It holds a plain
        // pointer, which is valid as long as the vehicle keeps the component in its list.
        _connections += component->SelectionChanged.Connect(
            this, [this, sender = component.Get()](bool isSelected) { OnVehicleComponentSelectionChanged(*sender, isSelected); });
        _connections += component->Upgradable().LevelChanged.Connect(this, &VehicleSaleInfo::OnComponentUpgradableLevelChanged);
        _connections += component->NewCountChanged.Connect(this, &VehicleSaleInfo::UpdateNewCount);
    }
    // The vehicle's own level has a separate handler because it unlocks parts. The component
    // levels above only refresh the figures and the upgrade total.
    _connections += _upgradable.LevelChanged.Connect(this, &VehicleSaleInfo::OnUpgradableLevelChanged);
    _connections += _upgradable.CardsCollectedChanged.Connect(this, &VehicleSaleInfo::OnCardsCollectedChanged);
}

void VehicleSaleInfo::CreateCommands()
{
    _repairCommand = MakeRef<DelegateCommand>([this] { BuyRepair(); }, [this] { return CheckRepair(); },
                                              [this](AbstractCommand& command) {
                                                  // These are the events that can change the answer of
                                                  // CheckRepair. HealthChanged is among them because
                                                  // the price formula can use the remaining restore
                                                  // time. A new condition in the check needs its event
                                                  // here, or CanExecuteChanged would not follow it.
                                                  command.RecheckOn(CurrentPlayer().AfterCrystalChanged, Unlocked, Purchased,
                                                                    VehicleBrokenChange, HealthChanged);
                                              });
    _upgradeCommand = MakeRef<DelegateCommand>([this] { Upgrade(); }, [this] { return CheckUpgrade(); },
                                               [this](AbstractCommand& command) {
                                                   // Follows money, where the repair command follows
                                                   // crystals. The level and card events are needed
                                                   // because CheckUpgrade ends with the next level's
                                                   // requirements.
                                                   command.RecheckOn(CurrentPlayer().AfterMoneyChanged, Unlocked, Purchased,
                                                                     _upgradable.LevelChanged, _upgradable.CardsCollectedChanged,
                                                                     VehicleBrokenChange);
                                               });

    using ComponentCommand = SelectionCommand<VehicleComponent>;
    // Hands over the selected component, the event of a new selection, the component's own check
    // with its event, and the status for having nothing selected.
    _upgradeSelectedComponentCommand = MakeRef<ComponentCommand>(
        ComponentCommand::Source{[this] { return _selectedComponent; }, SelectedComponentChanged, &VehicleComponent::CanUpgrade,
                                 &VehicleComponent::CanUpgradeChanged, CommandStatus::VehicleComponentNotSelected});

    // Listeners can stay connected to the vehicle's own events while the commands behind them are
    // disposed and created again.
    _connections += Relay(_repairCommand->CanExecuteChanged, CanRepairChanged);
    _connections += Relay(_upgradeCommand->CanExecuteChanged, CanUpgradeChanged);
    _connections += Relay(_upgradeSelectedComponentCommand->CanExecuteChanged, CanUpgradeSelectedComponentChanged);
}

// Like the two methods below, it can be called only after OnInitialize has created the commands.
Ref<CommandResult> VehicleSaleInfo::CanRepair() const
{
    return _repairCommand->CanExecute();
}

Ref<CommandResult> VehicleSaleInfo::CanUpgrade() const
{
    return _upgradeCommand->CanExecute();
}

Ref<CommandResult> VehicleSaleInfo::CanUpgradeSelectedComponent() const
{
    return _upgradeSelectedComponentCommand->CanExecute();
}

Ref<ICommandData> VehicleSaleInfo::CheckRepair() const
{
    // The first condition that fails gives the status, so a locked vehicle that is also not
    // purchased answers VehicleIsLocked. The cost is looked at last.
    if (_isLocked)
        return CommandData::GetData(CommandStatus::VehicleIsLocked);
    if (!_isPurchased)
        return CommandData::GetData(CommandStatus::VehicleNotPurchased);
    if (!_isBroken)
        return CommandData::GetData(CommandStatus::VehicleIsAlreadyRepair);
    return CheckCost(ItemType::Crystal, RepairGemsCost());
}

Ref<ICommandData> VehicleSaleInfo::CheckUpgrade() const
{
    if (_isLocked)
        return CommandData::GetData(CommandStatus::VehicleIsLocked);
    if (!_isPurchased)
        return CommandData::GetData(CommandStatus::VehicleNotPurchased);
    // Any health above zero is enough here, since only zero sets the flag.
    if (_isBroken)
        return CommandData::GetData(CommandStatus::VehicleIsBroken);
    return CheckNextLevel(_upgradable);
}

// The constant names are what formulas refer to, so renaming one breaks the formulas that use it.
// The context is filled anew on each call and shows the state of that moment.
float VehicleSaleInfo::Evaluate(const std::string& formula) const
{
    ParserContext context;
    context.AddConstant("restore_time", BrokenRemainTime());
    context.AddConstant("car_max_luxury", _maxVehicleParams.Luxury);
    context.AddConstant("car_luxury", _vehicleParams.Luxury);
    // Luxury in thousands, converted before the division to keep the fraction: 2500 gives 2.5.
    context.AddConstant("lux", static_cast<float>(_vehicleParams.Luxury) / 1000.0f);
    context.AddConstant("base_luxury", _storeVehicleParams.Luxury);
    // True until some mission for this vehicle's kind has been completed.
    context.AddConstant("in_first_mission", !CurrentPlayer().IsCompleteAnyMission(_vehicleKind));
    context.AddConstant("is_locked", _isLocked);
    context.AddConstant("car_level", _upgradable.CurrentLevelIndex());
    context.AddConstant("car_potential_level", _upgradable.PotentialLevelIndex());
    // Never less than the levels that need no cards: a potential level of 1 and a start level of 3
    // give 3.
    context.AddConstant("potential_star_count", std::max(_upgradable.PotentialLevelIndex(), VehicleStartLevel()));
    context.AddConstant("car_cards_remain", _upgradable.CardsRemain());
    context.AddConstant("car_cards_total", _upgradable.CardsTotal());
    return ExpressionParser::Evaluate(formula, &context);
}

std::vector<Ref<IMission>> VehicleSaleInfo::ActiveMissions() const
{
    std::vector<Ref<IMission>> missions;
    // The list holds weak references, so missions that are gone are skipped. Those returned are
    // strong references and stay alive as long as the caller keeps them.
    for (const auto& mission : _activeMissions)
        if (mission)
            missions.push_back(mission.Lock());
    return missions;
}

bool VehicleSaleInfo::IsAnyActiveMission() const
{
    return !ActiveMissions().empty();
}

void VehicleSaleInfo::AddActiveMission(const Ref<IMission>& mission)
{
    // Clears out missions that no longer exist, so the list does not grow with dead entries. The
    // same mission added twice is stored twice, and RemoveActiveMission takes out one entry per
    // call.
    std::erase(_activeMissions, nullptr);
    _activeMissions.push_back(mission);
    Change();
}

void VehicleSaleInfo::RemoveActiveMission(const Ref<IMission>& mission)
{
    // An unknown mission leaves the list alone and raises no change.
    const auto found = std::find(_activeMissions.begin(), _activeMissions.end(), mission);
    if (found == _activeMissions.end())
        return;
    _activeMissions.erase(found);
    Change();
}

// Counts packs rather than missions, as each is judged by its first available mission alone. Three
// packs, of which one has only finished missions and two offer an unseen mission that this vehicle
// can start, give 2.
int VehicleSaleInfo::VehicleOrientiedMissionCount()
{
    const auto offersMission = [this](const Ref<IMissionPack>& pack) {
        // A pack without an available mission has only finished ones.
        const auto mission = As<AbstractMission>(pack->FirstAvailableMission());
        if (!mission || mission->IsFinished() || mission->ParentMission() || mission->IsShowed() || !mission->StartCommand())
            return false;
        // The vehicle is asked about last, once the cheaper conditions have passed. A missing
        // answer counts as a refusal.
        const auto answer = mission->CanStartWithVehicle(this);
        return answer && answer->IsOk();
    };
    return static_cast<int>(std::ranges::count_if(MissionPacksFor(_vehicleKind), offersMission));
}
}
