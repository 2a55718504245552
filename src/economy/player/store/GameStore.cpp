#include "economy/player/store/GameStore.h"

#include "economy/city/City.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/core/Relay.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/formulas/ExpressionParser.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/garage/cards/ICard.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/player/Player.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/IAPGamePurchase.h"
#include "economy/player/store/MoneyPurchase.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "platform/base/Describe.h"

#include <cmath>

namespace Autoryn::Economy
{
namespace
{
constexpr float MinPeriod = 1.0f; // Seconds

void Retire(CardPurchase& offer)
{
    offer.Uninitialize();
    offer.Unregister(EntityContainer::Instance());
}

void Enlist(CardPurchase& offer)
{
    offer.ApplyConfig(*ConfigHelper::LastSuccessConfig());
    offer.Register(EntityContainer::Instance());
    offer.Initialize();
}

Ref<VehicleSaleInfo> VehicleOf(const Ref<ICard>& card)
{
    if (const auto vehicle = As<VehicleCard>(card))
        return vehicle->Vehicle();
    if (const auto part = As<VehicleUpgradeCard>(card); part && part->UpgradeCategory())
        return part->UpgradeCategory()->Vehicle();
    return nullptr;
}
}

AUTORYN_DESCRIBE(GameStore, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Store.GameStore")
        .Saved("3", "CardPurchases", &GameStore::_cardPurchases)
        .Saved("4", "_lastCommandGenerateTime", &GameStore::_lastCommandGenerateTime)
        .Saved("5", "_IsShowed", &GameStore::_isShowed)
        .Saved("6", "Id", &GameStore::_id);
}

void GameStore::SetIsShowed(bool isShowed)
{
    if (std::exchange(_isShowed, isShowed) != isShowed)
        IsShowedChanged.Raise(isShowed);
}

float GameStore::UpdatePeriod() const
{
    const float period =
        ExpressionParser::Evaluate(CurrentPlayer().GetCity()->GetGlobalVariables().StoreCardUpdatePeriodExpression());
    return period > MinPeriod ? period : MinPeriod;
}

void GameStore::UpdateTime(float deltaTime)
{
    // The first step after a start is the time away, which resuming has already read from the clock.
    double step = deltaTime;
    if (const auto resumedAt = std::exchange(_resumedAt, std::nullopt))
        step = std::min(step, std::max(0.0, (DateTime::UtcNow() - *resumedAt).TotalSeconds()));
    _timePassed += step;

    if (std::exchange(_isOverdue, false) || _timePassed >= _period)
    {
        // A timer that ran ahead of the clock starts a fresh period, or the clock would end this one a second time.
        if (SecondsSinceGeneration() < _period)
            _lastCommandGenerateTime.reset();
        UpdatePurchases();
    }
    else if (std::exchange(_isDealDue, false))
        DealAgain();
    GenerationCardPurchasesTimeRemainChange.Raise(GenerationCardPurchasesTimeRemain());
}

void GameStore::DealCards()
{
    _cardConnections.Clear();
    for (const auto& offer : std::exchange(_cardPurchases, {}))
        Retire(*offer);

    for (const auto& card : CurrentPlayer().GetCardGenerator()->GenerateStoreCardList())
    {
        const auto offer = MakeRef<CardPurchase>(card);
        Enlist(*offer);
        _cardPurchases.push_back(offer);
    }
    FollowCardPurchases();
}

void GameStore::DealAgain()
{
    DealCards();
    SetIsShowed(_cardPurchases.empty());
    CardPurchasesChanged.Raise(_cardPurchases);
}

bool GameStore::HoldsCardFor(const VehicleSaleInfo& vehicle) const
{
    return std::ranges::any_of(_cardPurchases, [&](const Ref<CardPurchase>& offer) {
        const Ref<VehicleSaleInfo> target = offer ? VehicleOf(offer->Card()) : nullptr;
        return target.Get() == &vehicle;
    });
}

void GameStore::UpdatePurchases()
{
    DealCards();

    // Periods stay on the grid of the first generation.
    _timePassed = std::fmod(SecondsSinceGeneration(), _period);
    _lastCommandGenerateTime = DateTime::Now().AddSeconds(-_timePassed);
    _isOverdue = false;
    _isDealDue = false;

    SetIsShowed(_cardPurchases.empty());
    CardPurchasesChanged.Raise(_cardPurchases);
}

void GameStore::ApplyConfig(IConfig& config)
{
    DropOrphanedCardPurchases();
    config.Update(*this);
}

void GameStore::CollectChildren(EntityList& children) const
{
    children.Add(_iapPurchases, _suitcasePurchases, _moneyPurchases, _cardPurchases);
}

void GameStore::OnInitialize()
{
    Children().Initialize();
    for (const auto& purchase : _iapPurchases)
    {
        _connections += Relay(purchase->PurchaseCompleted, PurchaseCompleted);
        _connections += Relay(purchase->IAPPurchaseFailed, PurchaseIAPFailed);
    }
    for (const auto& purchase : _suitcasePurchases)
        _connections += Relay(purchase->PurchaseCompleted, PurchaseCompleted);
    for (const auto& purchase : _moneyPurchases)
        _connections += Relay(purchase->PurchaseCompleted, PurchaseCompleted);
    // The day's cards stay whichever car is chosen, until the period ends. Only an offer spent with a car's purchase, wherever
    // the car was bought, deals the day again: it would go on selling the car's own card at the car's price. That is done at
    // the next step, when the garage has chosen the car that the player goes on in.
    if (const Ref<Garage> garage = CurrentPlayer().GetGarage())
        _connections += garage->VehiclePurchased.Connect(this, [this](const Ref<VehicleSaleInfo>& vehicle) {
            _isDealDue = _isDealDue || (vehicle && HoldsCardFor(*vehicle));
        });

    _period = UpdatePeriod();
    if (_lastCommandGenerateTime)
        ResumeTimer();
    else
        UpdatePurchases();
    // Whatever the first step brings has passed before now: it is counted in the phase, or it came before these offers.
    _resumedAt = DateTime::UtcNow();
}

void GameStore::OnUninitialize()
{
    _cardConnections.Clear();
    _isDealDue = false;
    Children().Uninitialize();
}

double GameStore::SecondsSinceGeneration() const
{
    return _lastCommandGenerateTime ? (DateTime::Now() - *_lastCommandGenerateTime).TotalSeconds() : 0.0;
}

void GameStore::ResumeTimer()
{
    const double elapsed = SecondsSinceGeneration();
    _timePassed = std::fmod(elapsed, _period);
    _isOverdue = elapsed >= _period;

    FollowCardPurchases();
    if (_cardPurchases.empty())
        SetIsShowed(true);
}

void GameStore::FollowCardPurchases()
{
    for (const auto& offer : _cardPurchases)
        _cardConnections += Relay(offer->PurchaseCompleted, PurchaseCompleted);
}

void GameStore::DropOrphanedCardPurchases()
{
    std::erase(_cardPurchases, nullptr);
    for (const auto& offer : std::vector(_cardPurchases))
    {
        if (offer->Card() && offer->Card()->HasTarget())
            continue;
        std::erase(_cardPurchases, offer);
        Retire(*offer);
    }
}
}
