#pragma once

#include "economy/config/IConfig.h"
#include "economy/core/Capabilities.h"
#include "economy/core/RepeatedAction.h"
#include "economy/core/entities/AbstractEntity.h"
#include "economy/player/store/PurchaseType.h"
#include "platform/base/DateTime.h"
#include "platform/base/Reflection.h"

#include <vector>

namespace Autoryn::Economy
{
class CardPurchase;
class IGamePurchase;
class ItemsIAPGamePurchase;
class MoneyPurchase;
class SuitcasePurchase;
class VehicleSaleInfo;

/// The configured offers of crystals, suitcases and money, and a set of card offers that is replaced every period. The card
/// offers are dealt for the car chosen then, and stay whichever car is chosen until the period ends.
class GameStore : public AbstractEntity, public ITimeDependent, public IConfigurable, public IShowable, public IChangable
{
public:
    AUTORYN_REFLECTED(GameStore);

    Event<float> GenerationCardPurchasesTimeRemainChange;
    Event<std::vector<Ref<CardPurchase>>> CardPurchasesChanged;
    Event<Ref<IGamePurchase>> PurchaseCompleted;
    Event<Ref<IGamePurchase>, PurchaseResult> PurchaseIAPFailed;

    std::vector<Ref<ItemsIAPGamePurchase>>& IAPPurchases() { return _iapPurchases; }
    std::vector<Ref<SuitcasePurchase>>& SuitcasePurchases() { return _suitcasePurchases; }
    std::vector<Ref<MoneyPurchase>>& MoneyPurchases() { return _moneyPurchases; }
    std::vector<Ref<CardPurchase>>& CardPurchases() { return _cardPurchases; }

    /// Whether the present card offers have been seen; true when there are none.
    bool IsShowed() const override { return _isShowed; }
    void SetIsShowed(bool isShowed) override;

    /// The configured seconds between two sets of card offers.
    float UpdatePeriod() const;
    float GenerationCardPurchasesTimePeriod() const { return _period; }
    float GenerationCardPurchasesTimePassed() const { return static_cast<float>(_timePassed); }
    float GenerationCardPurchasesTimeRemain() const { return static_cast<float>(_period - _timePassed); }

    /// Replaces the card offers once their period is over.
    void UpdateTime(float deltaTime) override;
    void UpdatePurchases();
    /// Drops the card offers of a store that has just been read, so that new ones are drawn.
    void ForgetCardPurchases()
    {
        _cardPurchases.clear();
        _lastCommandGenerateTime.reset();
    }

    /// First drops the card offers for vehicles and parts that the garage no longer has.
    void ApplyConfig(IConfig& config) override;

protected:
    void CollectChildren(EntityList& children) const override;
    void OnInitialize() override;
    void OnUninitialize() override;

private:
    double SecondsSinceGeneration() const;
    void ResumeTimer();
    void FollowCardPurchases();
    void DropOrphanedCardPurchases();
    void DealCards();
    /// Deals the card offers afresh within the period, on the same clock.
    void DealAgain();
    bool HoldsCardFor(const VehicleSaleInfo& vehicle) const;

    std::vector<Ref<ItemsIAPGamePurchase>> _iapPurchases;
    std::vector<Ref<SuitcasePurchase>> _suitcasePurchases;
    std::vector<Ref<MoneyPurchase>> _moneyPurchases;
    std::vector<Ref<CardPurchase>> _cardPurchases;
    std::optional<DateTime> _lastCommandGenerateTime; // Local start of the present period
    bool _isShowed = false;

    float _period = 0.0f;               // Seconds
    double _timePassed = 0.0;           // Seconds
    bool _isOverdue = false;            // A period ended while the store was not running
    std::optional<DateTime> _resumedAt; // UTC; the time up to here is already counted
    Connections _cardConnections;
    bool _isDealDue = false; // A car bought that the offers held: they are dealt afresh at the next step
};
}
