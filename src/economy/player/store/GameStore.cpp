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

Ref<VehicleSaleInfo> ChosenCar()
{
    const Ref<Garage> garage = CurrentPlayer().GetGarage();
    return garage ? garage->SelectedVehicleInfo() : nullptr;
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
    else if (_isDealDue || _isChoiceDue)
        DealForChosenCar();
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
    const Ref<VehicleSaleInfo> chosen = ChosenCar();
    _dealtFor = chosen ? chosen->Id() : std::string();
    FollowCardPurchases();
}

void GameStore::DealForChosenCar()
{
    _isDealDue = false;
    _isChoiceDue = false;
    const Ref<VehicleSaleInfo> chosen = ChosenCar();
    if (!chosen || chosen->Id() == _dealtFor)
        return;
    std::optional<LaidAside> kept;
    if (const auto entry = std::ranges::find(_laidAside, chosen->Id(), &LaidAside::VehicleId); entry != _laidAside.end())
    {
        kept = std::move(*entry);
        _laidAside.erase(entry);
    }

    _cardConnections.Clear();
    for (const auto& offer : _cardPurchases)
        Retire(*offer);
    std::vector<Ref<CardPurchase>> present = std::exchange(_cardPurchases, {});
    if (!_dealtFor.empty())
        _laidAside.push_back({_dealtFor, std::move(present), _isShowed});

    if (kept)
    {
        for (const auto& offer : kept->Offers)
            Enlist(*offer);
        _cardPurchases = std::move(kept->Offers);
        _dealtFor = chosen->Id();
        FollowCardPurchases();
        SetIsShowed(kept->IsShowed || _cardPurchases.empty());
    }
    else
    {
        DealCards();
        SetIsShowed(_cardPurchases.empty());
    }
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
    // A new period deals afresh for every car.
    _laidAside.clear();
    _isChoiceDue = false;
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
    // What was laid aside may name what the configuration no longer has; those cars are dealt afresh.
    _laidAside.clear();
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
    // The day's cards were dealt for the car driven then. A car just bought is the one the player goes on in: once it is
    // chosen, they are dealt again for it at the next step, when the player's figures follow the choice, on the same clock.
    // Another car chosen has its own, laid aside since it was chosen last in this period, or dealt then.
    if (const Ref<Garage> garage = CurrentPlayer().GetGarage())
    {
        // An offer of a car's purchase is spent with the purchase, wherever the car was bought: the day is dealt again then,
        // for the car chosen, or it would go on selling the car's own cards at the car's price.
        _connections += garage->VehiclePurchased.Connect(this, [this](const Ref<VehicleSaleInfo>& vehicle) {
            _boughtVehicle = vehicle;
            if (vehicle && HoldsCardFor(*vehicle))
            {
                _dealtFor.clear();
                _isChoiceDue = true;
            }
        });
        _connections +=
            garage->VehicleInfoSelectionChanged.Connect(this, [this](const Ref<VehicleSaleInfo>& vehicle, const auto&) {
                if (!vehicle)
                    return;
                _isDealDue = _isDealDue || vehicle == std::exchange(_boughtVehicle, nullptr);
                _isChoiceDue = _isChoiceDue || (vehicle->IsPurchased() && vehicle->Id() != _dealtFor);
            });
    }

    _period = UpdatePeriod();
    if (_lastCommandGenerateTime)
        ResumeTimer();
    else
        UpdatePurchases();
    if (const Ref<VehicleSaleInfo> chosen = ChosenCar(); chosen && HoldsCardFor(*chosen))
        _dealtFor = chosen->Id();
    // Whatever the first step brings has passed before now: it is counted in the phase, or it came before these offers.
    _resumedAt = DateTime::UtcNow();
}

void GameStore::OnUninitialize()
{
    _cardConnections.Clear();
    _boughtVehicle = nullptr;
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
