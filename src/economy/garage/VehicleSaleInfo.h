#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/commands/ICommand.h"
#include "economy/garage/NewBadge.h"
#include "economy/garage/VehicleKind.h"
#include "economy/garage/cards/CardUpgradable.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "economy/player/items/ItemStorage.h"

namespace Autoryn::Economy
{
class CardPurchase;
struct CarInfo;
class IMission;
class VehicleComponent;
class VehicleUpgradeCategory;

/// One vehicle of the garage, owned or not. Its sources are split by concern: VehicleSaleInfo.cpp (lifecycle and commands),
/// VehicleOwnership.cpp, VehicleHealth.cpp, VehicleCargo.cpp and VehicleFigures.cpp.
class VehicleSaleInfo : public AbstractEntity,
                        public ILockable,
                        public IPurchasable,
                        public IItemQuantityHolder,
                        public IShowable,
                        public IItemStorage,
                        public ITimeDependent,
                        public IChangable,
                        public IWorldObject,
                        public IConfigurable,
                        public NewBadge
{
public:
    AUTORYN_REFLECTED(VehicleSaleInfo);

    Event<bool> IsNewChanged;
    Event<bool> SelectionChanged;
    /// New component, old component.
    Event<Ref<VehicleComponent>, Ref<VehicleComponent>> SelectedComponentChanged;
    Event<int> TotalComponentUpgradedChanged;
    /// The previous parameters.
    Event<VehicleParameters> ParamsChanged;
    /// New health, old health; the two are equal when only the durability changed.
    Event<float, float> HealthChanged;
    Event<> VehicleBrokenChange;
    Event<> VehicleBrokenForGuiChange;
    /// The health restored.
    Event<float> VehicleRestoreCardApplied;
    /// The crystals spent.
    Event<int64_t> VehicleRepaired;
    Event<float> TravelledDistanceChanged;
    Event<Ref<CommandResult>> CanRepairChanged;
    Event<Ref<CommandResult>> CanUpgradeChanged;
    Event<Ref<CommandResult>> CanUpgradeSelectedComponentChanged;

    VehicleSaleInfo();
    VehicleSaleInfo(std::string carId, Vector3g position, float angle, const VehicleParameters& storeVehicleParams);

    // From the configuration.
    const Ref<CarInfo>& GetCarInfo() const { return _carInfo; }
    void SetCarInfo(Ref<CarInfo> info) { _carInfo = std::move(info); }
    VehicleKind GetVehicleKind() const { return _vehicleKind; }
    void SetVehicleKind(VehicleKind kind) { _vehicleKind = kind; }
    void SetRepairGemsExpression(std::string formula) { _repairGemsExpression = std::move(formula); }
    void SetProbabilityExpression(std::string formula) { _probabilityExpression = std::move(formula); }
    void SetHealthRestoreTimeExpression(std::string formula) { _healthRestoreTimeExpression = std::move(formula); }
    void ApplyConfig(IConfig& config) override;

    // Ownership and levels.
    bool IsLocked() const override { return _isLocked; }
    bool Unlock() override;
    bool IsPurchased() const override { return _isPurchased; }
    void Purchase() override;
    void Buy();
    /// The offer of one card of this vehicle.
    const Ref<CardPurchase>& GetCardPurchase() const;
    /// The weight with which the card generator picks this vehicle.
    float CardSelectProbability() const { return Evaluate(_probabilityExpression); }

    CardUpgradable<VehicleSaleInfoLevel>& Upgradable() { return _upgradable; }
    const CardUpgradable<VehicleSaleInfoLevel>& Upgradable() const { return _upgradable; }
    /// Buys and unlocks the vehicle as soon as its cards cover a level.
    void OnCardsCollectedChanged(int cards = 0);
    /// Takes every level that costs nothing and whose cards are there.
    void UpgradeWhileAvailable();
    /// Pays for the next level and takes it; nothing happens without the cards and the money.
    void Upgrade();
    int VehicleStarCount() const;
    int VehicleStarMaxCount() const;
    /// The level that a purchase reaches: the first step after the first that needs cards.
    int VehicleStartLevel() const;

    // Parts.
    std::vector<Ref<VehicleUpgradeCategory>>& UpgrageCategories() { return _upgradeCategories; }
    const std::vector<Ref<VehicleUpgradeCategory>>& UpgrageCategories() const { return _upgradeCategories; }
    std::vector<Ref<VehicleComponent>>& Components() { return _components; }
    const std::vector<Ref<VehicleComponent>>& Components() const { return _components; }
    const Ref<VehicleComponent>& SelectedComponent() const { return _selectedComponent; }
    void SetSelectedComponent(Ref<VehicleComponent> component);
    void UpgradeSelectedComponent();
    /// The sum of the component levels: cached, afresh, and at its highest.
    int TotalComponentUpgraded() const { return _totalComponentUpgraded; }
    int GetComponentUpgradedCount() const;
    int GetComponentMaxUpgradedCount() const;

    // Badges and selection.
    bool IsNew() const { return _isNew; }
    void SetIsNew(bool isNew);
    bool IsShowed() const override { return _isShowed; }
    void SetIsShowed(bool isShowed) override;
    int GetNewCount() const override;
    bool IsSelected() const { return _isSelected; }
    void SetIsSelected(bool isSelected);

    // Commands, while initialised. Executing an ok result performs the action.
    Ref<CommandResult> CanRepair() const;
    Ref<CommandResult> CanUpgrade() const;
    Ref<CommandResult> CanUpgradeSelectedComponent() const;
    const Ref<ICommand>& GetUpgradeCommand() const { return _upgradeCommand; }

    // Missions add and remove themselves.
    std::vector<Ref<IMission>> ActiveMissions() const;
    bool IsAnyActiveMission() const;
    void AddActiveMission(const Ref<IMission>& mission);
    void RemoveActiveMission(const Ref<IMission>& mission);
    /// The mission packs that offer an unseen mission which this vehicle could start now.
    int VehicleOrientiedMissionCount();

    // Health, from 0 to 1.
    float Health() const { return _freerideHealth; }
    void SetHealth(float health);
    /// Health has reached zero.
    bool IsBroken() const { return _isBroken; }
    /// Shown as damaged.
    bool IsBrokenForGui() const { return _freerideHealth < 1.0f; }
    int GetHealthPoints(std::optional<float> health = std::nullopt) const;
    float HealthRestorePerSecond() const { return _healthRestorePerSecond; }
    void SetHealthRestorePerSecond(float rate) { _healthRestorePerSecond = rate; }
    /// Seconds from no health to full: by the formula, and at the present rate.
    float HealthRestoreTime() const { return Evaluate(_healthRestoreTimeExpression); }
    float BrokenTotalTime() const { return 1.0f / _healthRestorePerSecond; }
    float BrokenRemainTime() const;
    int64_t RepairGemsCost() const;
    /// Damage and repair amounts are divided by the durability.
    void DamageReceived(float damage);
    void RepairOn(float health);
    void RepairTotal();
    /// A full repair for crystals; nothing happens without them.
    void BuyRepair();
    void UpdateTime(float deltaTime) override;

    // Cargo. `ItemAdded` and `ItemRemoved` report the quantity moved, when it takes space.
    using IItemStorage::Add;
    using IItemStorage::Remove;
    const Ref<ItemStorage<ItemQuantity>>& Inventory() const { return _inventory; }
    uint64_t GoodsCapacity() const { return _inventory->GoodsCapacity(); }
    uint64_t HumansCapacity() const { return _inventory->HumansCapacity(); }
    uint64_t GoodsMaxCapacity() const { return _vehicleParams.Capacity; }
    uint64_t HumansMaxCapacity() const { return _vehicleParams.HumanCapacity; }
    bool CanAdd(const ItemQuantity& item) const;
    bool CanRemove(const ItemQuantity& item) const { return CanRemove(item.Capacity(), item.HumanCapacity()); }
    bool CanRemove(const ItemQuantities& items) const;
    bool CanRemove(uint64_t itemsCapacity, uint64_t itemsHumanCapacity) const;
    bool Add(const ItemQuantity& item) override { return Add(item, true); }
    bool Add(const ItemQuantity& item, bool raiseEvent);
    bool Remove(const ItemQuantity& item) override { return Remove(item, true); }
    bool Remove(const ItemQuantity& item, bool raiseEvent);
    bool RemoveAll(ItemQuantities items) override;
    void Clear() override { _inventory->Clear(); }
    int64_t CountOf(ItemType type) const override { return _inventory->CountOf(type); }
    bool HasItems(const ItemQuantities& required) const override { return _inventory->HasItems(required); }
    Ref<ItemQuantity> GetItemQuantityClone(ItemType type) const override { return _inventory->GetItemQuantityClone(type); }
    Connection RegisterChangeAction(ItemType type, ChangeAction action) override;
    bool RemoveWhenEmpty() const override { return true; }
    void SetRemoveWhenEmpty(bool) override {}
    void ArrangeItems(const std::vector<Ref<ItemQuantityWorldObject>>& objects) override;
    /// Reported by the vehicle in the world; ignored in the main menu.
    void DistanceTravelled(Vector3g position, float angle, float distance);

    // Parameters: as configured, as they are now, and the highest and lowest that it can ever have.
    const VehicleParameters& StoreVehicleParams() const { return _storeVehicleParams; }
    void SetStoreVehicleParams(const VehicleParameters& params) { _storeVehicleParams = params; }
    const VehicleParameters& VehicleParams() const { return _vehicleParams; }
    const VehicleParameters& MaxVehicleParams() const { return _maxVehicleParams; }
    const VehicleParameters& MinVehicleParams() const { return _minVehicleParams; }
    void CalculateVehicleParams();
    void CalculateAndSetMaxVehicleParams();
    float GasolineConsumptionPerKilometer() const { return _vehicleParams.GasolinePerKilometer; }
    int64_t Luxury() const { return _vehicleParams.Luxury; }
    float Efficiency() const { return static_cast<float>(_vehicleParams.Efficiency); }
    float Accelerate() const { return static_cast<float>(_vehicleParams.Accelerate); }
    float Durability() const { return _vehicleParams.Durability; }
    /// The whole per cent by which its luxury exceeds the garage's lowest.
    float BonusForLuxery() const;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    void FollowParts();
    void CreateCommands();
    Ref<ICommandData> CheckRepair() const;
    Ref<ICommandData> CheckUpgrade() const;

    /// Evaluates one of the vehicle's formulas over its present state.
    float Evaluate(const std::string& formula) const;
    void OnUpgradableLevelChanged(int vehicleLevel);
    void OnComponentUpgradableLevelChanged();
    void OnVehicleComponentSelectionChanged(const VehicleComponent& component, bool isSelected);
    void OnCardPurchased();
    void UnlockPaintColors();
    void UpdateTotalComponentUpgraded();
    Ref<VehicleComponent> FindSelectedComponent() const;

    void SetIsBroken(bool isBroken);
    bool IsRegenerationHeld() const;
    void OnCargoMoved(const Ref<ItemQuantity>& item, const Event<Ref<ItemQuantity>>* event);
    void SetVehicleParams(const VehicleParameters& params);

    bool _isLocked = true;
    bool _isPurchased = false;
    bool _isNew = false;
    bool _isShowed = false;
    Ref<ItemStorage<ItemQuantity>> _inventory;
    std::vector<Ref<VehicleUpgradeCategory>> _upgradeCategories;
    std::vector<Ref<VehicleComponent>> _components;
    CardUpgradable<VehicleSaleInfoLevel> _upgradable;
    float _freerideHealth = 1.0f;
    bool _isBroken = false;
    float _healthRestorePerSecond = 0.0f;

    // Not saved.
    Ref<CarInfo> _carInfo;
    VehicleKind _vehicleKind = VehicleKind::None;
    std::string _repairGemsExpression;
    std::string _probabilityExpression;
    std::string _healthRestoreTimeExpression;
    VehicleParameters _storeVehicleParams;
    VehicleParameters _vehicleParams;
    VehicleParameters _maxVehicleParams;
    VehicleParameters _minVehicleParams;
    bool _isSelected = false;
    int _totalComponentUpgraded = 0;
    Ref<VehicleComponent> _selectedComponent;
    std::vector<WeakRef<IMission>> _activeMissions;
    mutable Ref<CardPurchase> _cardPurchase; // Made on first use: its card links back to this object
    Ref<ICommand> _repairCommand;
    Ref<ICommand> _upgradeCommand;
    Ref<ICommand> _upgradeSelectedComponentCommand;
};
}
