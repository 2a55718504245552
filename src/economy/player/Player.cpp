/*
 * Ties the parts of the saved game together and runs their life cycle. The constructor creates the
 * parts; OnInitialize then connects the player to them, starts them, and finally brings up the
 * event manager and the pending awards. OnUninitialize stops the event manager before the children
 * it works beside. Awards and the job money counter can also come and go in between, so their
 * methods do the registering and initializing themselves. Changes in the garage lead to a new
 * luxury bonus, which is announced when it differs.
 */
#include "economy/player/Player.h"

#include "economy/city/City.h"
#include "economy/city/PlayerEventManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/PlayerDataInfo.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/IAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ItemManager.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Describe.h"
#include "platform/base/Guid.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
// Builds one entry with quantity 0 for each card, currency and player item that ItemManager lists.
Ref<ItemStorage<ItemQuantity>> CreateInventory()
{
    ItemQuantities entries;
    for (const ItemKind kind : {ItemKind::Card, ItemKind::Currency, ItemKind::Player})
        for (const auto& item : ItemManager::GetItems(kind))
            entries.push_back(MakeRef<ItemQuantity>(item->GetItemType(), 0));

    auto inventory = MakeRef<ItemStorage<ItemQuantity>>(entries);
    // Without this an entry paid down to zero would leave the storage, and the prepared set of
    // entries would shrink.
    inventory->SetRemoveWhenEmpty(false);
    return inventory;
}
}

AUTORYN_DESCRIBE(Player, AbstractEntity)
{
    // Each field has its own short key, in no particular order, so a new field needs a key that is
    // not yet in the list. The session id, session time, money limit and luxury bonus are not
    // listed and start afresh with each object.
    type.FullName("Autoryn.Economy.Existing.Player")
        .Saved("0", "Inventory", &Player::_inventory)
        .Saved("2", "Campaign", &Player::_campaign)
        .Saved("3", "City", &Player::_city)
        .Saved("4", "Garage", &Player::_garage)
        .Saved("5", "GameStore", &Player::_gameStore)
        .Saved("l", "PlayerDataInfo", &Player::_playerDataInfo)
        .Saved("r", "PlayerDriftInfo", &Player::_playerDriftInfo)
        .Saved("6", "CreationTime", &Player::_creationTime)
        .Saved("7", "LastSaveTime", &Player::_lastSaveTime)
        .Saved("8", "IsCheater", &Player::_isCheater)
        .Saved("9", "Suitcases", &Player::_suitcases)
        .Saved("a", "FortuneWheel", &Player::_fortuneWheel)
        .Saved("o", "Awards", &Player::_awards)
        .Saved("b", "Upgradable", &Player::_upgradable)
        .Saved("c", "Tutorials", &Player::_tutorials)
        .Saved("d", "UserId", &Player::_userId)
        .Saved("k", "SocialLocalUserName", &Player::_socialLocalUserName)
        .Saved("i", "SaveVersion", &Player::_saveVersion)
        .Saved("e", "TotalGameTime", &Player::_totalGameTime)
        .Saved("m", "RealMoneySpent", &Player::_realMoneySpent)
        .Saved("f", "TotalMoneySpent", &Player::_totalMoneySpent)
        .Saved("j", "TotalCrystalsSpent", &Player::_totalCrystalsSpent)
        .Saved("g", "CardsGranted", &Player::_cardsGranted)
        .Saved("n", "MissionsPassed", &Player::_missionsPassed)
        .Saved("q", "FreerideMissionsPassed", &Player::_freerideMissionsPassed)
        .Saved("p", "SessionNumber", &Player::_sessionNumber)
        .Saved("h", "Id", &Player::_id);
}

// Both ids begin as new GUIDs, but just the user id is among the saved fields.
Player::Player()
    : _inventory(CreateInventory()), _garage(MakeRef<Garage>()), _campaign(MakeRef<Campaign>()), _city(MakeRef<City>()),
      _gameStore(MakeRef<GameStore>()), _fortuneWheel(MakeRef<DailyFortuneWheel>()), _playerDataInfo(MakeRef<PlayerDataInfo>()),
      _playerDriftInfo(MakeRef<PlayerDriftInfo>()), _userId(Guid::New().ToString()), _sessionId(Guid::New().ToString())
{
}

Player::~Player() = default;

bool Player::AddAward(Ref<IAward> award)
{
    // Compares references, so two separate awards with equal contents can both be pending.
    if (std::ranges::count(_awards, award) > 0)
        return false;
    // The award is registered, initialized and listed before the event, so a handler finds it
    // ready and already in Awards().
    award->Register(EntityContainer::Instance());
    award->Initialize();
    _awards.push_back(award);
    AwardAdded.Raise(award);
    return true;
}

bool Player::RemoveAward(Ref<IAward> award)
{
    // The parameter is a copy of the reference, which keeps the award alive for the steps below
    // even if the list held the last other one.
    if (std::erase(_awards, award) == 0)
        return false;
    // Raised before the teardown: handlers still get an initialized award, though Awards() no
    // longer contains it.
    AwardRemoved.Raise(award);
    award->Uninitialize();
    award->Unregister(EntityContainer::Instance());
    return true;
}

void Player::SetJobMoneyCounter(Ref<DailyMissionElement> counter)
{
    // Setting the same counter again must stop here, or it would be initialized twice and then
    // torn down as the old one while still in use.
    if (counter == _jobMoneyCounter)
        return;
    if (counter)
    {
        counter->Initialize();
        counter->Register(EntityContainer::Instance());
    }
    // The new counter is ready before the swap and the old one is torn down after the event, so
    // handlers can read both. Either may be null: passing null just retires the present counter.
    const auto old = std::exchange(_jobMoneyCounter, counter);
    JobMoneyCounterChanged.Raise(counter, old);
    if (old)
    {
        old->Uninitialize();
        old->Unregister(EntityContainer::Instance());
    }
}

Ref<IMission> Player::GetJobMission(bool restart) const
{
    // Needs a selected vehicle, since its kind picks the mission.
    const VehicleKind kind = _garage->SelectedVehicleInfo()->GetVehicleKind();
    // The number of passed freeride missions serves as the position, so the request changes once
    // another one is passed.
    return _city->GetJobMissionContainer().GetMission(kind, static_cast<int>(_freerideMissionsPassed), restart);
}

bool Player::IsCompleteAnyMission(VehicleKind kind) const
{
    return std::ranges::any_of(_campaign->Missions(), [kind](const auto& mission) {
        // Vehicle kinds are flags: a mission made for several kinds counts as soon as one of them
        // is in the argument.
        return HasAnyFlag(mission->GetVehicleKind(), kind) && mission->IsFinished();
    });
}

bool Player::IsAttemptAnyMission(VehicleKind kind) const
{
    return std::ranges::any_of(_campaign->Missions(), [kind](const auto& mission) {
        // Counts a mission that was tried, whether or not it was finished.
        return HasAnyFlag(mission->GetVehicleKind(), kind) && mission->AttemptCount() > 0;
    });
}

void Player::SetBonusForLuxury(float bonus)
{
    // An unchanged bonus raises no event. A NaN fails this comparison too, so the previous bonus
    // stays.
    if (std::fabs(bonus - _bonusForLuxury) > 1e-9f)
    {
        _bonusForLuxury = bonus;
        BonusForLuxuryChanged.Raise(bonus);
    }
}

void Player::CalculateBonusForLuxury()
{
    const auto vehicle = _garage->SelectedVehicleInfo();
    // With no vehicle selected the bonus falls back to 0 and does not keep the last vehicle's
    // value.
    SetBonusForLuxury(vehicle ? vehicle->BonusForLuxery() : 0.0f);
}

void Player::ApplyConfig(IConfig& config)
{
    // The config does the writing; the player just hands itself over.
    config.Update(*this);
}

EntityList Player::Parts() const
{
    // The awards are left out because OnInitialize starts them later, after the event manager.
    // CollectChildren adds them again.
    return EntityList().Add(_inventory, _garage, _campaign, _city, _gameStore, _playerDataInfo, _fortuneWheel, _playerDriftInfo,
                            _suitcases);
}

void Player::CollectChildren(EntityList& children) const
{
    children.Add(Parts(), _awards);
}

void Player::OnInitialize()
{
    for (const auto& tutorial : _tutorials.Values())
    {
        // Copied out so that the handlers capture a plain value and hold no reference to the
        // tutorial.
        const TutorialType type = tutorial->GetTutorialType();
        _connections += tutorial->Started.Connect(this, [this, type] { TutorialStarted.Raise(type); });
        _connections += tutorial->Completed.Connect(this, [this, type] { TutorialCompleted.Raise(type); });
    }
    // Connected before the parts start, so an inventory change made during their start is not
    // missed.
    _connections += _inventory->Changed.Connect(this, &Player::OnInventoryChanged);
    Parts().Initialize();

    _connections += _garage->VehicleInfoSelectionChanged.Connect(this, &Player::CalculateBonusForLuxury);
    _connections += _garage->SelectedVehicleChanged.Connect(this, &Player::CalculateBonusForLuxury);
    // A new level announces its change before it recomputes the luxury.
    _connections += _garage->SelectedVehicleParamsChanged.Connect(this, &Player::CalculateBonusForLuxury);
    // The garage handlers were connected after the parts had started, so a selection made during
    // the start is picked up here.
    CalculateBonusForLuxury();

    // Created once the parts are running, because it receives the whole player.
    _eventManager = MakeRef<PlayerEventManager>();
    _eventManager->Initialize(*this);
    // Last, so that an award starts with the parts and the event manager in place.
    EntityList().Add(_awards).Initialize();
}

void Player::OnUninitialize()
{
    // The member is emptied before the call, so a second pass finds null and skips it.
    if (const auto eventManager = std::exchange(_eventManager, nullptr))
        eventManager->Uninitialize();
    // Unlike Parts(), the children include the pending awards.
    Children().Uninitialize();
}
}
