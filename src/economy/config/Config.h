#pragma once

#include "core/formula/ParserContext.h"
#include "economy/config/EconomyRecords.h"
#include "economy/config/GlobalVariables.h"
#include "economy/config/IConfig.h"
#include "economy/config/SystemRecords.h"
#include "economy/config/VehicleRecords.h"
#include "economy/config/WorldRecords.h"

#include <optional>

namespace Autoryn::Economy
{
class ConversionRule;
class IItem;

/// The configuration document: tables whose rows are records of texts, each parsed where it is read.
/// The overloads of Update, which bind it to the model, are in the folder `binding`.
class Config : public IConfig
{
public:
    AUTORYN_REFLECTED(Config);

    template <class Row>
    using Table = std::optional<std::vector<Row>>;

    // Each throws when the document lacks the table.
    const std::vector<ConfigurationInfo>& Configurations() const { return Rows(configurations, "configurations"); }
    const std::vector<ItemInfo>& Items() const { return Rows(items, "items"); }
    const std::vector<PlayerLevelInfo>& PlayerLevels() const { return Rows(player_levels, "player_levels"); }
    const std::vector<MissionPackInfo>& MissionPackInfos() const { return Rows(mission_pack_infos, "mission_pack_infos"); }
    const std::vector<MissionInfo>& Missions() const { return Rows(missions, "missions"); }
    const std::vector<CarInfo>& Cars() const { return Rows(cars, "cars"); }
    const std::vector<CarUpgradeInfo>& CarUpgrades() const { return Rows(car_upgrades, "car_upgrades"); }
    const std::vector<ParkingPlaceInfo>& ParkingPlaces() const { return Rows(parking_places, "parking_places"); }
    const std::vector<CoinInfo>& Coins() const { return Rows(coins, "coins"); }
    const std::vector<AreaInfo>& Areas() const { return Rows(areas, "areas"); }
    const std::vector<StatusMessageInfo>& StatusMessages() const { return Rows(status_messages, "status_messages"); }
    const std::vector<SlotInfo>& Slots() const { return Rows(slots, "slots"); }
    const std::vector<CarLevelInfo>& CarLevels() const { return Rows(car_levels, "car_levels"); }
    const std::vector<UpgradeCategoryLevelInfo>& CarUpgradeLevels() const
    {
        return Rows(car_upgrade_levels, "car_upgrade_levels");
    }
    const std::vector<PurchaseInfo>& Purchases() const { return Rows(purchases, "purchases"); }
    const std::vector<Ref<SuitcaseInfo>>& Suitcases() const { return Rows(suitcases, "suitcases"); }
    const std::vector<CarComponentParameterInfo>& CarComponentParameters() const
    {
        return Rows(car_component_parameters, "car_component_parameters");
    }
    const std::vector<CardGeneratorInfo>& CardGeneratorInfos() const { return Rows(card_generator, "card_generator"); }

    /// The first row of the table, or an empty one.
    const ConfigInfo& GetConfigInfo() const;
    const GlobalVariables& GetGlobalVariables() const override;

    /// Of several rows for one item type, the last counts.
    OrderedMap<ItemType, Ref<IItem>> GetItems() const;
    OrderedMap<ItemType, std::uint64_t> GetItemCosts() const;
    const OrderedMap<std::string, Circle2g>& MissionAreas() const;
    /// The standard suitcase of each type.
    const OrderedMap<SuitcaseType, Ref<SuitcaseInfo>>& SuitcaseInfos() const;
    Ref<SuitcaseInfo> GetSuitcaseInfoById(int configurationId) const;

    void Update(Player& player) override;
    void Update(City& city) override;
    void Update(Campaign& campaign) override;
    void Update(BaseCampaignMission& mission) override;
    void Update(AbstractMission& mission) override;
    void Update(Garage& garage) override;
    void Update(ItemManager& items) override;
    void Update(VehicleSaleInfo& vehicle) override;
    void Update(VehicleUpgradeCategory& category) override;
    void Update(VehicleComponent& component) override;
    void Update(VehicleUpgrade& upgrade) override;
    void Update(VehicleSkin& skin) override;
    void Update(ParkingPlace& place) override;
    void Update(AwardWorldHolder& holder) override;
    void Update(DailyMissionItemCounter& counter) override;
    void Update(PickupMissionSlot& slot) override;
    void Update(TaxiMissionSlot& slot) override;
    void Update(PizzaMissionSlot& slot) override;
    void Update(GarbageMissionSlot& slot) override;
    void Update(CityState& state) override;
    void Update(GameStore& store) override;
    void Update(ItemsIAPGamePurchase& purchase) override;
    void Update(SuitcasePurchase& purchase) override;
    void Update(MoneyPurchase& purchase) override;
    void Update(CardPurchase& purchase) override;
    void Update(CardGenerator& generator) override;

    /// Prices the card of every car and part of the garage, whichever the store offers now: the day may offer any of them
    /// later, long after the document was taken. Throws as the pricing of an offer would.
    void CheckCardPrices(const Garage& garage);
    /// Rebuilds the mission's two awards for its present state.
    void UpdateAward(BaseCampaignMission& mission, bool andInitialize);
    int GetUpgradeCardCount(const CarUpgradeInfo& upgrade);
    /// Makes the rule's inputs and results follow the configured rule's, by item type. A type that both list keeps the rule's
    /// own quantity; one that only the configured rule lists is taken over as it is.
    void Update(ConversionRule& rule, const ConversionRule& configured);

    // These ids key the saved game.
    static std::string GetVehicleComponentId(const VehicleSaleInfo& vehicle, VehicleComponentType type);
    static std::string GetUpgradeCategoryId(const VehicleSaleInfo& vehicle, UpgradeType type);
    static std::string GetVehicleUpgradeColorId(const VehicleSkin& skin, int index);

    DateTime LoadingDate; // UTC: when it was read from downloaded text

    Table<ConfigInfo> system;
    Table<ConfigurationInfo> configurations;
    Table<ItemInfo> items;
    Table<PlayerLevelInfo> player_levels;
    Table<MissionPackInfo> mission_pack_infos{std::in_place};
    Table<MissionInfo> missions;
    Table<CarInfo> cars;
    Table<CarUpgradeInfo> car_upgrades;
    Table<ParkingPlaceInfo> parking_places;
    Table<CoinInfo> coins;
    Table<AreaInfo> areas;
    Table<GlobalVariables> global_variables;
    Table<StatusMessageInfo> status_messages;
    Table<SlotInfo> slots;
    Table<CarLevelInfo> car_levels;
    Table<UpgradeCategoryLevelInfo> car_upgrade_levels;
    Table<PurchaseInfo> purchases;
    Table<Ref<SuitcaseInfo>> suitcases;
    Table<CarComponentParameterInfo> car_component_parameters;
    Table<CardGeneratorInfo> card_generator;

private:
    template <class Row>
    static const std::vector<Row>& Rows(const Table<Row>& table, std::string_view name)
    {
        if (!table)
            FailMissingTable(name);
        return *table;
    }

    [[noreturn]] static void FailMissingTable(std::string_view name);

    ParserContext _context; // Shared by the bindings: a constant keeps the value that was set last
    mutable std::optional<OrderedMap<std::string, Circle2g>> _missionAreas;
    mutable std::optional<OrderedMap<SuitcaseType, Ref<SuitcaseInfo>>> _suitcaseInfos;
};
}
