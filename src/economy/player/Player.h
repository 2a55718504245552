#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/cards/CardUpgradable.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/player/tutorials/TutorialType.h"
#include "platform/base/DateTime.h"
#include "platform/base/Decimal.h"

#include <memory>

namespace Autoryn::Economy
{
class Campaign;
class CardGenerator;
class City;
class Config;
class DailyFortuneWheel;
class DailyMissionElement;
class GameStore;
class Garage;
class IAward;
class ICard;
class IMission;
class PlayerDataInfo;
class PlayerDriftInfo;
class PlayerEventManager;
class Suitcase;
class Tutorial;

/// The root of the saved game: everything that the player owns hangs below it.
class Player : public AbstractEntity, public IChangable, public IConfigurable
{
public:
    AUTORYN_REFLECTED(Player);

    static constexpr int64_t NoMoneyLimit = std::numeric_limits<int64_t>::max();

    // Counters carry the new value, then the old one.
    Event<int64_t, int64_t> AfterMoneyChanged;
    Event<int64_t, int64_t> AfterCrystalChanged;
    Event<int64_t, int64_t> AfterStarChanged;
    Event<int64_t, int64_t> AfterExperienceChanged;
    GuardedEvent<Ref<ICard>, int64_t, int64_t> CardsGrantedChanged;
    GuardedEvent<int64_t, int64_t> MissionsPassedChanged;
    GuardedEvent<int64_t, int64_t> FreerideMissionsPassedChanged;
    Event<int64_t> LevelChanged;
    /// The time away, once the whole model has caught up with it.
    Event<TimeSpan> SessionEnterAfterTimeUpdate;
    Event<Ref<Suitcase>> SuitcaseAdded;
    Event<Ref<Suitcase>> SuitcaseRemoved;
    Event<Ref<IAward>> AwardAdded;
    Event<Ref<IAward>> AwardRemoved;
    Event<TutorialType> TutorialStarted;
    Event<TutorialType> TutorialCompleted;
    Event<float> BonusForLuxuryChanged;
    Event<Ref<DailyMissionElement>, Ref<DailyMissionElement>> JobMoneyCounterChanged;

    Player();
    ~Player() override;

    const Ref<ItemStorage<ItemQuantity>>& Inventory() const { return _inventory; }
    const Ref<Campaign>& GetCampaign() const { return _campaign; }
    const Ref<City>& GetCity() const { return _city; }
    const Ref<Garage>& GetGarage() const { return _garage; }
    const Ref<GameStore>& GetGameStore() const { return _gameStore; }
    const Ref<PlayerDataInfo>& GetPlayerDataInfo() const { return _playerDataInfo; }
    const Ref<PlayerDriftInfo>& GetPlayerDriftInfo() const { return _playerDriftInfo; }
    const Ref<DailyFortuneWheel>& FortuneWheel() const { return _fortuneWheel; }
    const Ref<CardGenerator>& GetCardGenerator() const { return _cardGenerator; }
    void SetCardGenerator(Ref<CardGenerator> generator) { _cardGenerator = std::move(generator); }

    /// The awards that the presentation has yet to apply and remove.
    const std::vector<Ref<IAward>>& Awards() const { return _awards; }
    /// False when this very object is already pending.
    bool AddAward(Ref<IAward> award);
    bool RemoveAward(Ref<IAward> award);

    /// Those not yet opened and closed, which the save keeps.
    std::vector<Ref<Suitcase>>& Suitcases() { return _suitcases; }
    void AddSuitcase(Ref<Suitcase> suitcase);
    void RemoveSuitcase(Ref<Suitcase> suitcase);
    /// A suitcase with just what the card's vehicle or component lacks for its next level; empty when nothing would be in it.
    Ref<Suitcase> CreateSpecialSuitcase(const Ref<ICard>& requiredCard) const;

    OrderedMap<TutorialType, Ref<Tutorial>>& Tutorials() { return _tutorials; }
    /// Empty before the first configuration is applied.
    Ref<Tutorial> GetTutorial(TutorialType type) const { return _tutorials.GetOr(type); }
    const Ref<Tutorial>& ActiveTutorial() const { return _activeTutorial; }
    void SetActiveTutorial(Ref<Tutorial> tutorial) { _activeTutorial = std::move(tutorial); }
    bool IsInTutorial() const { return static_cast<bool>(_activeTutorial); }

    const Ref<DailyMissionElement>& JobMoneyCounter() const { return _jobMoneyCounter; }
    void SetJobMoneyCounter(Ref<DailyMissionElement> counter);
    Ref<IMission> GetJobMission(bool restart) const;
    bool IsCompleteAnyMission(VehicleKind kind) const;
    bool IsAttemptAnyMission(VehicleKind kind) const;

    /// Per cent, from the selected vehicle.
    float BonusForLuxury() const { return _bonusForLuxury; }
    void SetBonusForLuxury(float bonus);
    void CalculateBonusForLuxury();

    /// The level track, whose cards are experience points.
    CardUpgradable<UpgradeLevel>& Upgradable() { return _upgradable; }
    const CardUpgradable<UpgradeLevel>& Upgradable() const { return _upgradable; }
    int GetLevel() const { return _upgradable.CurrentLevelIndex(); }
    /// The level plus the share collected towards the next, which stays below 1.
    float GetLevelProgress() const;
    /// Takes one level if the experience is there. Without a configuration, reads the applied one.
    void UpdateLevel(const Config* config = nullptr);

    int64_t MoneyLimit() const { return _moneyLimit; }
    /// Removes the money above it; a negative limit is none.
    void SetMoneyLimit(int64_t limit);

    int64_t TotalMoneySpent() const { return _totalMoneySpent; }
    int64_t TotalCrystalsSpent() const { return _totalCrystalsSpent; }
    Decimal RealMoneySpent() const { return _realMoneySpent; }
    void SetRealMoneySpent(Decimal amount) { _realMoneySpent = amount; }
    int64_t CardsGranted() const { return _cardsGranted; }
    int64_t MissionsPassed() const { return _missionsPassed; }
    int64_t FreerideMissionsPassed() const { return _freerideMissionsPassed; }
    void IncrementCardsGranted(const Ref<ICard>& card, int count);
    void IncrementMissionsPassed(int count);
    void IncrementFreerideMissionsPassed(int count);

    /// Advances the whole model. On a session enter the step is the time away.
    void UpdateTime(bool isSessionEnter, float deltaTime);
    /// Seconds; zero for a player who was never saved.
    float ElapsedTimeFromLastSave() const;
    int64_t SessionNumber() const { return _sessionNumber; }
    /// New at every start of the program.
    const std::string& SessionId() const { return _sessionId; }
    double SessionTime() const { return _sessionTime; }
    double TotalGameTime() const { return _totalGameTime; }

    const std::optional<DateTime>& CreationTime() const { return _creationTime; }
    void SetCreationTime(std::optional<DateTime> utc) { _creationTime = utc; }
    const std::optional<DateTime>& LastSaveTime() const { return _lastSaveTime; }
    void SetLastSaveTime(std::optional<DateTime> utc) { _lastSaveTime = utc; }
    /// The device's clock has been seen running backwards.
    bool IsCheater() const { return _isCheater; }
    void SetIsCheater(bool isCheater) { _isCheater = isCheater; }
    const std::string& UserId() const { return _userId; }
    const std::string& SocialLocalUserName() const { return _socialLocalUserName; }
    void SetSocialLocalUserName(std::string name) { _socialLocalUserName = std::move(name); }
    int SaveVersion() const { return _saveVersion; }
    void SetSaveVersion(int version) { _saveVersion = version; }

    bool Equals(const Player& other) const { return Id() == other.Id(); }

    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    /// The parts in the order in which they start and stop.
    EntityList Parts() const;
    void OnInventoryChanged(const ItemQuantityEventArgs& args);
    void RemoveMoneyAboveLimit();

    Ref<ItemStorage<ItemQuantity>> _inventory;
    Ref<Garage> _garage;
    Ref<Campaign> _campaign;
    Ref<City> _city;
    Ref<GameStore> _gameStore;
    Ref<DailyFortuneWheel> _fortuneWheel;
    Ref<PlayerDataInfo> _playerDataInfo;
    Ref<PlayerDriftInfo> _playerDriftInfo;
    std::vector<Ref<Suitcase>> _suitcases;
    std::vector<Ref<IAward>> _awards;
    CardUpgradable<UpgradeLevel> _upgradable;
    OrderedMap<TutorialType, Ref<Tutorial>> _tutorials;

    std::optional<DateTime> _creationTime;
    std::optional<DateTime> _lastSaveTime;
    bool _isCheater = false;
    std::string _userId;
    std::string _socialLocalUserName;
    int _saveVersion = 0;
    double _totalGameTime = 0.0; // Seconds
    Decimal _realMoneySpent;
    int64_t _totalMoneySpent = 0;
    int64_t _totalCrystalsSpent = 0;
    int64_t _cardsGranted = 0;
    int64_t _missionsPassed = 0;
    int64_t _freerideMissionsPassed = 0;
    int64_t _sessionNumber = 0;

    // Not saved.
    Ref<Tutorial> _activeTutorial;
    Ref<CardGenerator> _cardGenerator;
    Ref<DailyMissionElement> _jobMoneyCounter;
    Ref<PlayerEventManager> _eventManager;
    int64_t _moneyLimit = NoMoneyLimit;
    std::string _sessionId;
    double _sessionTime = 0.0; // Seconds
    float _bonusForLuxury = 0.0f;
};
}
