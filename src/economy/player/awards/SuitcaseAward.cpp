/*
 * Turns suitcase items into suitcases that the player holds. Both ways of applying the award end
 * in GiveSuitcases, which totals the suitcase items, calls the virtual CreateSuitcase once for
 * each and adds the results to the player. The base class has the card generator fill a suitcase
 * from its type, vehicle kind and configuration id. The store variant replaces that step: it finds
 * its offer by id and lets the offer generate the suitcase, or falls back to the base when there
 * is none.
 */
#include "economy/player/awards/SuitcaseAward.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(SuitcaseAward, ItemsAward)
{
    type.FullName("Autoryn.Economy.Award.SuitcaseAward")
        .Saved("0", "VehicleKind", &SuitcaseAward::_vehicleKind)
        .Saved("1", "SuitcaseType", &SuitcaseAward::_suitcaseType)
        .Saved("2", "SuitcaseConfigurationId", &SuitcaseAward::_suitcaseConfigurationId)
        .Saved("3", "AwardItems", &SuitcaseAward::_awardItems)
        .Saved("4", "IsExtra", &SuitcaseAward::_isExtra)
        .Saved("5", "_storage", &SuitcaseAward::_storage)
        .Saved("7", "AwardType", &SuitcaseAward::_awardType)
        .Saved("8", "IsApplied", &SuitcaseAward::_isApplied)
        .Saved("6", "Id", &SuitcaseAward::_id);
}

AUTORYN_DESCRIBE(StoreSuitcasePurchaseAward, SuitcaseAward)
{
    using Award = StoreSuitcasePurchaseAward;
    // The inherited fields are listed again under this class's own keys: VehicleKind is "4" here
    // but "0" in SuitcaseAward.
    type.FullName("Autoryn.Economy.Award.StoreSuitcasePurchaseAward")
        .Saved("0", "StoreSuitcasePurchaseId", &Award::_storeSuitcasePurchaseId)
        .Saved("4", "VehicleKind", &Award::_vehicleKind)
        .Saved("5", "SuitcaseType", &Award::_suitcaseType)
        .Saved("6", "SuitcaseConfigurationId", &Award::_suitcaseConfigurationId)
        .Saved("7", "AwardItems", &Award::_awardItems)
        .Saved("8", "IsExtra", &Award::_isExtra)
        .Saved("9", "_storage", &Award::_storage)
        .Saved("1", "AwardType", &Award::_awardType)
        .Saved("2", "IsApplied", &Award::_isApplied)
        .Saved("3", "Id", &Award::_id);
}

SuitcaseAward::SuitcaseAward(SuitcaseType suitcaseType, VehicleKind vehicleKind, int configurationId)
    : SuitcaseAward(AwardType::None, suitcaseType, vehicleKind, configurationId)
{
}

// Starts with a single suitcase item, so applying gives one suitcase unless AwardItems() is
// changed first.
SuitcaseAward::SuitcaseAward(AwardType type, SuitcaseType suitcaseType, VehicleKind vehicleKind, int configurationId)
    : ItemsAward(type, ItemType::Suitcase, 1), _vehicleKind(vehicleKind), _suitcaseType(suitcaseType),
      _suitcaseConfigurationId(configurationId)
{
}

Ref<SuitcaseInfo> SuitcaseAward::GetSuitcaseInfo() const
{
    Ref<SuitcaseInfo> info = ConfigHelper::LastSuccessConfig()->SuitcaseInfos().GetOr(_suitcaseType);
    // Failing here lets callers such as FreeCardCount use the row without a null test.
    if (!info)
        Fail("The configuration has no suitcase of type {}", _suitcaseType);
    return info;
}

int64_t SuitcaseAward::FreeCardCount() const
{
    return GetSuitcaseInfo()->FreeCardCount();
}

void SuitcaseAward::ApplyAward(std::vector<Ref<Suitcase>>& suitcases)
{
    // Cleared first, so that entries left from earlier do not pass for new suitcases when PayOnce
    // does not run the callback.
    suitcases.clear();
    PayOnce([&] { suitcases = GiveSuitcases(); });
}

Ref<Suitcase> SuitcaseAward::CreateSuitcase() const
{
    return CurrentPlayer().GetCardGenerator()->GenerateSuitcaseByType(_awardType, _suitcaseType, _vehicleKind,
                                                                      _suitcaseConfigurationId);
}

std::vector<Ref<Suitcase>> SuitcaseAward::GiveSuitcases()
{
    // Entries of the same type add up: suitcase items of 2 and 1 make three suitcases. Other item
    // types are passed over, and a total of zero or less makes none.
    int64_t count = 0;
    for (const auto& item : _awardItems)
        if (item->GetItemType() == ItemType::Suitcase)
            count += item->Quantity();

    // All suitcases are created before the first is handed over, so a creation that throws leaves
    // the player with none of them rather than with a part.
    std::vector<Ref<Suitcase>> suitcases;
    for (int64_t made = 0; made < count; ++made)
        suitcases.push_back(CreateSuitcase());
    for (const auto& suitcase : suitcases)
        CurrentPlayer().AddSuitcase(suitcase);
    return suitcases;
}

StoreSuitcasePurchaseAward::StoreSuitcasePurchaseAward(const SuitcasePurchase& purchase)
    : StoreSuitcasePurchaseAward(purchase.Id())
{
}

StoreSuitcasePurchaseAward::StoreSuitcasePurchaseAward(std::string purchaseId)
    : StoreSuitcasePurchaseAward(AwardType::None, std::move(purchaseId))
{
}

// The store type, universal kind and id 0 are what the base CreateSuitcase works from when the
// offer cannot be found.
StoreSuitcasePurchaseAward::StoreSuitcasePurchaseAward(AwardType type, std::string purchaseId)
    : SuitcaseAward(type, SuitcaseType::Store, VehicleKind::Universal, 0), _storeSuitcasePurchaseId(std::move(purchaseId))
{
}

Ref<SuitcasePurchase> StoreSuitcasePurchaseAward::GetSuitcasePurchase() const
{
    // The award keeps only the id, so each call finds the offer that has it at that moment. The
    // result can be null, and both callers below test for it.
    return EntityContainer::Instance().GetModelById<SuitcasePurchase>(_storeSuitcasePurchaseId);
}

int64_t StoreSuitcasePurchaseAward::IncomingItemCount() const
{
    const auto purchase = GetSuitcasePurchase();
    // FreeCardCount returns this too, so a missing offer gives zero there, whereas the base
    // version throws without its configuration row.
    return purchase ? purchase->IncomingItemCount() : 0;
}

Ref<Suitcase> StoreSuitcasePurchaseAward::CreateSuitcase() const
{
    const auto purchase = GetSuitcasePurchase();
    if (!purchase)
        return SuitcaseAward::CreateSuitcase();

    Ref<Suitcase> suitcase = purchase->GenerateSuitcase(nullptr);
    // The offer is not told the award type, so it is set afterwards; the base class passes it to
    // the generator instead.
    suitcase->SetAwardType(_awardType);
    return suitcase;
}

bool StoreSuitcasePurchaseAward::Equals(const IAward& other) const
{
    // Equality rests on the exact class and the offer id alone; item counts and award type play no
    // part.
    return typeid(other) == typeid(*this) &&
           As<StoreSuitcasePurchaseAward>(&other)->_storeSuitcasePurchaseId == _storeSuitcasePurchaseId;
}
}
