#pragma once

#include "economy/garage/VehicleKind.h"
#include "economy/player/awards/ItemsAward.h"

namespace Autoryn::Economy
{
class Suitcase;
struct SuitcaseInfo;
class SuitcasePurchase;

/// Gives the player one newly generated suitcase for each suitcase item.
class SuitcaseAward : public ItemsAward
{
public:
    AUTORYN_REFLECTED(SuitcaseAward);

    SuitcaseAward() : SuitcaseAward(SuitcaseType::CampaignMission, VehicleKind::Universal, 0) {}
    SuitcaseAward(SuitcaseType suitcaseType, VehicleKind vehicleKind, int configurationId);
    SuitcaseAward(AwardType type, SuitcaseType suitcaseType, VehicleKind vehicleKind, int configurationId);

    SuitcaseType GetSuitcaseType() const { return _suitcaseType; }
    VehicleKind GetVehicleKind() const { return _vehicleKind; }
    int SuitcaseConfigurationId() const { return _suitcaseConfigurationId; }

    /// The applied configuration's standard row for this suitcase type; throws without one.
    Ref<SuitcaseInfo> GetSuitcaseInfo() const;
    virtual int64_t FreeCardCount() const;

    using ItemsAward::ApplyAward;
    /// Also hands out the suitcases that this call gave to the player.
    void ApplyAward(std::vector<Ref<Suitcase>>& suitcases);
    virtual Ref<Suitcase> CreateSuitcase() const;

protected:
    void ApplyAwardOnce() override { GiveSuitcases(); }

    VehicleKind _vehicleKind;
    SuitcaseType _suitcaseType;
    int _suitcaseConfigurationId;

private:
    std::vector<Ref<Suitcase>> GiveSuitcases();
};

/// A suitcase award that is filled like one of the store's suitcase offers.
class StoreSuitcasePurchaseAward : public SuitcaseAward
{
public:
    AUTORYN_REFLECTED(StoreSuitcasePurchaseAward);

    StoreSuitcasePurchaseAward() = default;
    explicit StoreSuitcasePurchaseAward(const SuitcasePurchase& purchase);
    explicit StoreSuitcasePurchaseAward(std::string purchaseId);
    StoreSuitcasePurchaseAward(AwardType type, std::string purchaseId);

    const std::string& StoreSuitcasePurchaseId() const { return _storeSuitcasePurchaseId; }
    /// Empty when the store has no such offer.
    Ref<SuitcasePurchase> GetSuitcasePurchase() const;
    int64_t IncomingItemCount() const;

    int64_t FreeCardCount() const override { return IncomingItemCount(); }
    Ref<Suitcase> CreateSuitcase() const override;
    void Clear() override { _storeSuitcasePurchaseId.clear(); }
    bool Equals(const IAward& other) const override;

private:
    std::string _storeSuitcasePurchaseId;
};
}
