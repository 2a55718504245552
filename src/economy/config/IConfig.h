/*
 * Sets up a double dispatch between entities and a configuration. Code that holds an IConfigurable
 * calls ApplyConfig with a config; the entity's override passes itself to Update, and the overload
 * for its class fills it in. Entities thus need no knowledge of where values come from, and the
 * config needs no type checks.
 */
#pragma once

#include "platform/base/Ref.h"

namespace Autoryn::Economy
{
class AbstractMission;
class AwardWorldHolder;
class BaseCampaignMission;
class Campaign;
class CardGenerator;
class CardPurchase;
class City;
class CityState;
class DailyMissionItemCounter;
class GameStore;
class Garage;
class GarbageMissionSlot;
class ItemManager;
class ItemsIAPGamePurchase;
class MoneyPurchase;
class ParkingPlace;
class PickupMissionSlot;
class PizzaMissionSlot;
class Player;
class SuitcasePurchase;
class TaxiMissionSlot;
class VehicleComponent;
class VehicleSaleInfo;
class VehicleSkin;
class VehicleUpgrade;
class VehicleUpgradeCategory;
struct GlobalVariables;

/// The visitor through which entities take their values from a configuration.
class IConfig : public virtual Object
{
public:
    // The compiler picks the overload from the static type of the argument. A class that inherits
    // ApplyConfig without overriding it is therefore updated as its base. Adding an overload
    // obliges every concrete config to implement it.
    virtual void Update(Player& player) = 0;
    virtual void Update(City& city) = 0;
    virtual void Update(Campaign& campaign) = 0;
    virtual void Update(BaseCampaignMission& mission) = 0;
    virtual void Update(AbstractMission& mission) = 0;
    virtual void Update(Garage& garage) = 0;
    virtual void Update(ItemManager& items) = 0;
    virtual void Update(VehicleSaleInfo& vehicle) = 0;
    virtual void Update(VehicleUpgradeCategory& category) = 0;
    virtual void Update(VehicleComponent& component) = 0;
    virtual void Update(VehicleUpgrade& upgrade) = 0;
    virtual void Update(VehicleSkin& skin) = 0;
    virtual void Update(ParkingPlace& place) = 0;
    virtual void Update(AwardWorldHolder& holder) = 0;
    virtual void Update(DailyMissionItemCounter& counter) = 0;
    virtual void Update(PickupMissionSlot& slot) = 0;
    virtual void Update(TaxiMissionSlot& slot) = 0;
    virtual void Update(PizzaMissionSlot& slot) = 0;
    virtual void Update(GarbageMissionSlot& slot) = 0;
    virtual void Update(CityState& state) = 0;
    virtual void Update(GameStore& store) = 0;
    virtual void Update(ItemsIAPGamePurchase& purchase) = 0;
    virtual void Update(SuitcasePurchase& purchase) = 0;
    virtual void Update(MoneyPurchase& purchase) = 0;
    virtual void Update(CardPurchase& purchase) = 0;
    virtual void Update(CardGenerator& generator) = 0;

    // A reference, not a copy: it must not be used after the config is gone.
    virtual const GlobalVariables& GetGlobalVariables() const = 0;
};

// Virtual inheritance keeps a single Object base when an entity also reaches Object by another
// path.
class IConfigurable : public virtual Object
{
public:
    /// As a rule, calls the overload of Update for its own class.
    virtual void ApplyConfig(IConfig& config) = 0;
};
}
