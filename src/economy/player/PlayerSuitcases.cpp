#include "economy/player/Player.h"

#include "economy/core/entities/EntityContainer.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/items/ConversionRule.h"
#include "economy/player/store/CardPurchase.h"

namespace Autoryn::Economy
{
namespace
{
using CardList = std::vector<Ref<ICard>>;

/// The cards that the next level of a vehicle or component still lacks, and its price. Cards already collected are left out:
/// the gift fills the track to its next level and no further, so its card reads the same count as the part's tile.
template <class Card, class Target>
CardList CardsForNextLevel(const Ref<Target>& target)
{
    CardList cards;
    const auto& track = target->Upgradable();
    if (const int count = std::min(track.CardsRemain(), track.RemainToNextLevel()); count > 0)
        cards.push_back(MakeRef<Card>(target, count));
    if (const auto* next = track.NextLevel())
        for (const auto& item : next->Requirements->ItemsForConversion())
            if (item->Quantity() > 0)
                cards.push_back(MakeRef<ItemsCard>(MakeRef<ItemQuantity>(item->GetItemType(), item->Quantity())));
    return cards;
}

CardList CardsForPriceOf(const CardPurchase& purchase)
{
    const int64_t price = purchase.SpeindingItemCount();
    if (price <= 0)
        return {};
    return {MakeRef<ItemsCard>(MakeRef<ItemQuantity>(purchase.SpendingItemType(), price))};
}

CardList CardsRequiredFor(const Ref<ICard>& card)
{
    if (const auto vehicleCard = As<VehicleCard>(card))
    {
        const auto vehicle = vehicleCard->Vehicle();
        return vehicle->IsLocked() ? CardsForPriceOf(*vehicle->GetCardPurchase()) : CardsForNextLevel<VehicleCard>(vehicle);
    }
    if (const auto componentCard = As<VehicleUpgradeCard>(card); componentCard && !componentCard->UpgradeCategory()->IsLocked())
        return CardsForNextLevel<VehicleUpgradeCard>(componentCard->UpgradeCategory());
    return {};
}
}

void Player::AddSuitcase(Ref<Suitcase> suitcase)
{
    suitcase->Register(EntityContainer::Instance());
    suitcase->Initialize();
    _suitcases.push_back(suitcase);
    SuitcaseAdded.Raise(suitcase);
}

void Player::RemoveSuitcase(Ref<Suitcase> suitcase)
{
    std::erase(_suitcases, suitcase);
    if (_inventory->CountOf(ItemType::Suitcase) > 0)
        _inventory->Remove(ItemType::Suitcase, 1);
    SuitcaseRemoved.Raise(suitcase);
    suitcase->Uninitialize();
    suitcase->Unregister(EntityContainer::Instance());
}

Ref<Suitcase> Player::CreateSpecialSuitcase(const Ref<ICard>& requiredCard) const
{
    CardList cards = CardsRequiredFor(requiredCard);
    if (cards.empty())
        return nullptr;
    const int picks = static_cast<int>(cards.size());
    auto suitcase = MakeRef<Suitcase>(AwardType::ExplorationAward, SuitcaseType::Store, std::move(cards), picks, picks);
    // The tutorial that hands it out takes it back as it ends, and hands it out again when it runs again.
    suitcase->SetIsSaved(false);
    return suitcase;
}
}
