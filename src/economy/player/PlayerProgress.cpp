/*
 * Keeps the player's running figures: level, money limit, spending totals, counters and play time.
 * OnInventoryChanged turns item changes into spending totals, level cards, vehicle repair and the
 * trimming of money above the limit. UpdateLevel moves one step up the level track and sets the
 * limit that belongs to the new level. UpdateTime advances the clocks and then passes the elapsed
 * time on to the city, the garage and the player's other parts.
 */
#include "economy/player/Player.h"

#include "core/KestrovLogger.h"
#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/daily/DailyFortuneWheel.h"
#include "economy/player/PlayerDriftInfo.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/GameStore.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
namespace
{
constexpr float HealthPerRepairKit = 0.1f;
// Stops the fraction short of 1, so a full track that is not upgraded yet does not read as the
// next level: level 4 with 10 of 10 collected gives 4.99, not 5.
constexpr float MaxLevelProgress = 0.99f;
}

// The whole part is the level and the fraction is the share collected towards the next: level 3
// with 5 of 20 gives 3.25. With no cards remaining there is no fraction.
float Player::GetLevelProgress() const
{
    const auto level = static_cast<float>(GetLevel());
    if (_upgradable.CardsRemain() == 0)
        return level;
    const int required = _upgradable.RequiredToNextLevel();
    // A requirement of zero counts as a full share, which also avoids dividing by zero.
    const float share =
        required > 0 ? static_cast<float>(_upgradable.CollectedToNextLevel()) / static_cast<float>(required) : 1.0f;
    return level + std::min(share, MaxLevelProgress);
}

// Takes one level per call, even when the cards collected would pay for several. A null config
// means the one that ConfigHelper holds.
void Player::UpdateLevel(const Config* config)
{
    if (!_upgradable.CanUpgrade())
        return;
    const std::vector<PlayerLevelInfo> rows = (config ? *config : *ConfigHelper::LastSuccessConfig()).PlayerLevels();
    _upgradable.Upgrade();
    const int level = GetLevel();

    // The limit is found by the number in the row, the award further down by position. On reaching
    // level 3, the limit comes from the row numbered 3 and the award from rows[2]. Without a
    // numbered row there is no limit.
    const auto numbered = std::ranges::find(rows, level, &PlayerLevelInfo::PlayerLevel);
    SetMoneyLimit(numbered != rows.end() ? numbered->MoneyLimit() : NoMoneyLimit);
    LevelChanged.Raise(level);

    // The award is that of the step just completed, whatever number its row carries.
    if (level > std::ssize(rows))
        return;
    const PlayerLevelInfo& completed = rows[static_cast<size_t>(level - 1)];
    if (!completed.IsEmptySuitcase())
        AddAward(MakeRef<SuitcaseAward>(AwardType::PlayerLevelUp, completed.GetSuitcaseType(), completed.SuitcaseVehicleKind(),
                                        completed.SuitcaseConfigurationId()));
}

void Player::SetMoneyLimit(int64_t limit)
{
    // RemoveMoneyAboveLimit has no special case for NoMoneyLimit, so that constant must not be
    // lower than an amount a player can hold.
    _moneyLimit = limit < 0 ? NoMoneyLimit : limit;
    RemoveMoneyAboveLimit();
}

void Player::RemoveMoneyAboveLimit()
{
    // The removal leads back here through OnInventoryChanged, but by then the money equals the
    // limit and the recursion ends. With 1200 held and a limit of 1000, 200 go.
    if (const int64_t money = _inventory->CountOf(ItemType::Money); money > _moneyLimit)
        _inventory->Remove(ItemType::Money, money - _moneyLimit);
}

void Player::OnInventoryChanged(const ItemQuantityEventArgs& args)
{
    if (!args.After)
        return;
    const int64_t before = args.Before ? args.Before->Quantity() : 0;
    const int64_t after = args.After->Quantity();
    // At most one of the two is above zero: going from 100 to 70 gives 30 spent and 0 gained.
    const int64_t spent = std::max<int64_t>(0, before - after);
    const int64_t gained = std::max<int64_t>(0, after - before);

    switch (args.After->GetItemType())
    {
    case ItemType::Money:
        _totalMoneySpent += spent;
        // Raised before the trimming, so listeners may first see an amount above the limit and
        // then the trimmed one.
        AfterMoneyChanged.Raise(after, before);
        RemoveMoneyAboveLimit(); // Comes back here, so the excess counts as spent
        break;
    case ItemType::Crystal:
        _totalCrystalsSpent += spent;
        AfterCrystalChanged.Raise(after, before);
        break;
    case ItemType::Star: AfterStarChanged.Raise(after, before); break;
    case ItemType::Experience:
        // Losing experience passes zero here, so it takes no cards off the level track.
        _upgradable.AddCards(ToInt(static_cast<double>(gained)));
        AfterExperienceChanged.Raise(after, before);
        break;
    case ItemType::RepairKit:
        if (gained > 0)
            _garage->SelectedVehicleInfo()->RepairOn(static_cast<float>(gained) * HealthPerRepairKit);
        break;
    default: break;
    }
}

void Player::IncrementCardsGranted(const Ref<ICard>& card, int count)
{
    _cardsGranted += count;
    CardsGrantedChanged.Raise(card, _cardsGranted, _cardsGranted - count);
}

void Player::IncrementMissionsPassed(int count)
{
    _missionsPassed += count;
    MissionsPassedChanged.Raise(_missionsPassed, _missionsPassed - count);
}

void Player::IncrementFreerideMissionsPassed(int count)
{
    _freerideMissionsPassed += count;
    FreerideMissionsPassedChanged.Raise(_freerideMissionsPassed, _freerideMissionsPassed - count);
}

void Player::UpdateTime(bool isSessionEnter, float deltaTime)
{
    if (!IsInitialized())
        return;

    // Holds a reference for the whole call, so a listener that lets go of this player cannot
    // destroy it midway.
    const auto keepAlive = RefOf(this);
    const TimeSpan away = TimeSpan::FromSeconds(deltaTime);
    if (isSessionEnter)
    {
        // The time away is not counted into the new session, which starts from zero.
        _sessionTime = 0.0;
        ++_sessionNumber;
        KestrovLogger::LogFormat("Session #{} enter time update, {}", _sessionNumber,
                                 _sessionNumber == 1 ? "new player"
                                                     : fmt::format("returned on {} day ({})", away.Days(), away.ToText()));
    }
    else
        _sessionTime += deltaTime;
    _totalGameTime += deltaTime;

    _city->UpdateTime(deltaTime);
    _garage->UpdateTime(deltaTime);
    _gameStore->UpdateTime(deltaTime);
    _campaign->UpdateTime(deltaTime);
    _fortuneWheel->UpdateTime(deltaTime);
    _playerDriftInfo->UpdateTime(deltaTime);

    // Raised last, so listeners find the parts already brought up to date for the time away.
    if (isSessionEnter)
        SessionEnterAfterTimeUpdate.Raise(away);
}

float Player::ElapsedTimeFromLastSave() const
{
    return _lastSaveTime ? static_cast<float>((DateTime::UtcNow() - *_lastSaveTime).TotalSeconds()) : 0.0f;
}
}
