/*
 * Carries out the sale of one card. The inherited purchase checks the price and takes the payment;
 * this class adds the card's level track as a further condition and applies the card at the end.
 * The check and the watched events find the track through the same lookup.
 */
#include "economy/player/store/CardPurchase.h"

#include "economy/core/commands/AbstractCommand.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(CardPurchase, IGamePurchase, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Store.CardPurchase")
        .Saved("0", "Card", &CardPurchase::_card)
        .Saved("1", "_purchasesCount", &CardPurchase::_purchasesCount)
        .Saved("3", "name", &CardPurchase::_name)
        .Saved("2", "Id", &CardPurchase::_id);
}

void CardPurchase::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void CardPurchase::CollectChildren(EntityList& children) const
{
    children.Add(_card);
}

void CardPurchase::OnInitialize()
{
    GamePurchaseForItems::OnInitialize();
    Children().Initialize();
}

void CardPurchase::OnUninitialize()
{
    GamePurchaseForItems::OnUninitialize();
    Children().Uninitialize();
}

Ref<ICommandData> CardPurchase::CheckPurchase() const
{
    // Asked before the price, so a track with no cards remaining gives CardAlreadyApplied even
    // when the money is short as well.
    if (const ICardUpgradable* track = CardTrack(); track && track->CardsRemain() <= 0)
        return CommandData::GetData(CommandStatus::CardAlreadyApplied);
    return GamePurchaseForItems::CheckPurchase();
}

void CardPurchase::WatchPurchase(AbstractCommand& command)
{
    GamePurchaseForItems::WatchPurchase(command);
    if (const ICardUpgradable* track = CardTrack())
        command.RecheckOn(track->CardsCollectedChanged);
}

void CardPurchase::SetParserContext(ParserContext& context) const
{
    GamePurchaseForItems::SetParserContext(context);
    // With an initial cost of 200, a spending formula of just "cost" gives 200.
    context.AddConstant(InitialCostKey, _initialCost);
}

void CardPurchase::Deliver()
{
    // Purchase calls this last, so PurchaseCompleted has been raised before the card is applied.
    _card->Apply();
    if (_afterPurchase)
        _afterPurchase();
}

const ICardUpgradable* CardPurchase::CardTrack() const
{
    if (const auto card = As<VehicleCard>(_card))
        return &card->Vehicle()->Upgradable();
    if (const auto card = As<VehicleUpgradeCard>(_card))
        return &card->UpgradeCategory()->Upgradable();
    // Without a track, the price alone decides whether the card can be bought.
    return nullptr;
}
}
