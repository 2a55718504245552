/*
 * Shows the player's repair cards, decides whether one can be used, and answers a tap with a
 * repair request, an offer or a warning. The presenter filters the inventory, the view lays the
 * card views out in slots, and a tap comes back to the presenter, which asks CanUseRepair before
 * it requests a repair. The garage and road views share all of this and differ only in the
 * presenter they create, whose Refuse picks the answer. The dialog that confirms a card's use
 * calls CanUseRepair and RefuseRepair too, so both places follow the same rules.
 */
#include "presentation/repair/RepairCardViews.h"

#include "control/events/DialogEvents.h"
#include "control/events/MenuEvents.h"
#include "economy/core/commands/ItemCommandData.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "economy/player/items/ItemManager.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "presentation/cards/ItemsCardButtonViews.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/CardWidgets.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
namespace
{
void WarnOfRefusal(const Ref<ICommandData>& refusal)
{
    GameEventSystem::Post<WarningMessageEvent>(GarageKeyBuilder::BuildRepairButtonKey(refusal));
}

class ItemStorageRepairCardPresenter
    : public BaseItemStoragePresenter<AbstractItemStorageRepairCardView, RepairItemsCardButtonView>
{
public:
    using BaseItemStoragePresenter::BaseItemStoragePresenter;

private:
    virtual void Refuse(const Ref<ItemQuantity>& card, const Ref<ICommandData>& refusal) { RefuseRepair(card, refusal); }

    // The button and the filter in GetItems both ask this, so they make the same choice: with 0
    // small cards the button is on and the card is filtered out, with 1 it is the other way round.
    bool GetAdvertisementButtonActive() const { return Model()->CountOf(ItemType::RepairSmall) <= 0; }

    static Ref<ICommandData> GetCanShowAdvertisementCommandData()
    {
        // The status is Error while no advert is ready, but the percent is filled in either way,
        // so the view can still name the reward. It is the capacity of a small card, the same item
        // that the click handler puts in the award.
        const CommandStatus status = AdvertisementsManager::Instance().IsReady() ? CommandStatus::Ok : CommandStatus::Error;
        const auto percent = static_cast<std::int64_t>(ItemManager::GetItem(ItemType::RepairSmall)->Capacity());
        return MakeRef<ItemQuantityCommandData>(status, ItemType::HealthPoint, 0, percent);
    }

    ItemQuantities GetItems() const override
    {
        ItemQuantities items = Model()->GetItems();
        // Erases from a local list, so the inventory keeps its items. Middle and large cards are
        // not tested for quantity, so one that is listed with 0 stays, can be tapped and is then
        // refused.
        std::erase_if(items, [this](const Ref<ItemQuantity>& item) {
            const ItemType type = item->GetItemType();
            return type == ItemType::RepairSmall ? GetAdvertisementButtonActive()
                                                 : type != ItemType::RepairMiddle && type != ItemType::RepairLarge;
        });
        return items;
    }

    void SubscribeEvents() override
    {
        BaseItemStoragePresenter::SubscribeEvents();
        RefreshOn(AdvertisementsManager::Instance().IsReadyChanged);
        Listen(View().AdvertisementsButton().ButtonClicked, [] { OnAdvertisementsButtonClicked(); });
    }

    // These connections lie outside the base's own bag, so the base would not drop them.
    void UnsubscribeEvents() override { _cardConnections.Clear(); }

    void SetViewFields() override
    {
        // Runs at every refresh, when the set of card views may have changed. Without the clear, a
        // card that stays would be connected twice and one tap handled twice.
        _cardConnections.Clear();
        for (const Handle<RepairItemsCardButtonView>& view : _itemViews.ViewList())
            _cardConnections += view->Selected.Connect(this, &ItemStorageRepairCardPresenter::OnCardViewSelected);

        BaseItemStoragePresenter::SetViewFields();
        View().SetAdvertisementButtonActive(GetAdvertisementButtonActive());
        View().SetCanShowAdvertisement(GetCanShowAdvertisementCommandData());
    }

    // Finds the tapped item by id; when the inventory no longer lists it, nothing happens. The
    // refusal comes before the double-tap test, so a refused tap still gets its answer and does
    // not start the waiting time.
    void OnCardViewSelected(const Handle<AbstractCardButtonView>& view)
    {
        for (const Ref<ItemQuantity>& card : Model()->GetItems())
        {
            if (card->Id() != view->Id())
                continue;
            const Ref<ICommandData> canRepair = CanUseRepair(*card);
            if (!canRepair->IsOk())
                return Refuse(card, canRepair);
            if (IsSecondTapOfDoubleTap())
                return;
            return Post<SelectRepairCardControlEvent>(card);
        }
    }

    /// A card is used the moment it is tapped, so the second tap of a double tap, which comes before the first card's
    /// repair shows, would use a second card.
    bool IsSecondTapOfDoubleTap()
    {
        constexpr double SecondsBetweenUses = 0.3; // longer than a double tap, shorter than a deliberate second tap
        const double now = FrameTime::UnscaledNow();
        // A tap at 10.0 counts, one at 10.2 is dropped and leaves _lastUse at 10.0, so one at
        // 10.35 counts again. If dropped taps were stored too, steady fast tapping would block the
        // cards for as long as it lasts.
        if (now - _lastUse < SecondsBetweenUses)
            return true;
        _lastUse = now;
        return false;
    }

    static void OnAdvertisementsButtonClicked()
    {
        // The kit has quantity 1 and is not taken from the inventory, so CanUseRepair finds no
        // card missing and refuses only when the vehicle is not broken. That is tested first, so
        // the player does not watch an advert for a repair that is not needed.
        const auto kit = MakeRef<ItemQuantity>(ItemType::RepairSmall, 1);
        if (const Ref<ICommandData> canRepair = CanUseRepair(*kit); !canRepair->IsOk())
            return WarnOfRefusal(canRepair);
        if (const Ref<ICommandData> canWatch = GetCanShowAdvertisementCommandData(); !canWatch->IsOk())
            return Post<WarningMessageEvent>(DialogsKeyBuilder::BuildSpeedUpRepairWatchAdButtonKey(canWatch));

        // No view shows this award, so it stays out of the registry and ends with the request, however the advert goes.
        Post<RewardedAdvertisementControlEvent>(MakeRef<ItemsAward>(AwardType::WatchAD, nullptr, ItemQuantities{kit}));
    }

    Connections _cardConnections;
    // Far enough in the past for the first tap to pass, even if the clock starts at 0.
    double _lastUse = -1.0e9; // unscaled seconds
};

// Only the answer to a refused card differs: too few cards also end in a warning here. Refusals of
// the advert do not go through Refuse and are the same for both presenters.
class VehicleBrokenItemStorageRepairCardPresenter final : public ItemStorageRepairCardPresenter
{
    using ItemStorageRepairCardPresenter::ItemStorageRepairCardPresenter;

    void Refuse(const Ref<ItemQuantity>&, const Ref<ICommandData>& refusal) override { WarnOfRefusal(refusal); }
};
}

AUTORYN_DESCRIBE(AbstractItemStorageRepairCardView, BaseItemStorageView)
{
    using Self = AbstractItemStorageRepairCardView;
    type.Field("CardWidgetPrefab", &Self::_cardWidgetPrefab).Field("AdvertisementsButton", &Self::_advertisementsButton);
}

AUTORYN_REGISTER(ItemStorageRepairCardView, AbstractItemStorageRepairCardView);
AUTORYN_REGISTER(VehicleBrokenItemStorageRepairCardView, AbstractItemStorageRepairCardView);

// Needs a selected vehicle. The vehicle is tested before the card, so a player who has no card but
// whose vehicle is whole is told so and gets no offer to buy.
Ref<ICommandData> CanUseRepair(const ItemQuantity& card)
{
    if (!CurrentPlayer().GetGarage()->SelectedVehicleInfo()->IsBrokenForGui())
        return CommandData::GetData(CommandStatus::VehicleIsAlreadyRepair);
    // One card is required, and the second argument is how many are missing: quantity 0 gives 1,
    // while quantity 3 gives max(0, -2) = 0.
    return MakeRef<ItemQuantityCommandData>(card.GetItemType(), std::max<std::int64_t>(0, 1 - card.Quantity()), 1);
}

void RefuseRepair(const Ref<ItemQuantity>& card, const Ref<ICommandData>& refusal)
{
    if (refusal->GetCommandStatus() != CommandStatus::NotEnoughItems)
        return WarnOfRefusal(refusal);

    const ItemType type = card->GetItemType();
    // This range test relies on the order of the enum: a type inserted between Cards and
    // RepairLarge would get the card offer as well.
    if (type >= ItemType::Cards && type <= ItemType::RepairLarge)
        GameEventSystem::Post<ShowOfferBuyCardsDialogControlEvent>(card);
    else if (type == ItemType::Crystal)
        GameEventSystem::Post<ShowOfferBuyCrystalsDialogControlEvent>(card);
    else if (type == ItemType::Money)
        GameEventSystem::Post<ShowOfferBuyMoneyDialogControlEvent>(card);
}

IButton& AbstractItemStorageRepairCardView::AdvertisementsButton() const
{
    return *_advertisementsButton;
}

void AbstractItemStorageRepairCardView::SetAdvertisementButtonActive(bool active)
{
    _advertisementsButton->SetActive(active);
}

void AbstractItemStorageRepairCardView::SetCanShowAdvertisement(const Ref<ICommandData>& data)
{
    _advertisementsButton->SetIsPrepare(data->IsOk());
    _advertisementsButton->SetIsValid(data->IsOk());
    // Filled in whatever the status, so the button names its reward even while it cannot be used.
    // Data of another class leaves the text as it was.
    if (const auto reward = As<ItemQuantityCommandData>(data))
        _advertisementsButton->GetLocalizedText()->AddParameters(
            {{TextParameters::ItemTypeText, reward->ItemType}, {TextParameters::Num1, reward->Total}});
}

void AbstractItemStorageRepairCardView::SetItems(const std::vector<Handle<AbstractView>>& items)
{
    _cardViews = items;
    UpdateCardWidgets();
}

void AbstractItemStorageRepairCardView::AddItem(const Handle<AbstractView>& item)
{
    _cardViews.push_back(item);
    UpdateCardWidgets();
}

// Slots are reused and never destroyed. With 2 slots and 3 cards, one slot named "Card2" is added;
// back at 2 cards, the third is only hidden. Each child of the root is taken for a slot, so each
// must carry a SuitcaseCardWidget.
void AbstractItemStorageRepairCardView::UpdateCardWidgets()
{
    const int count = static_cast<int>(_cardViews.size());
    for (int i = _itemViewsRoot->ChildCount(); i < count; ++i)
        Instantiate(_cardWidgetPrefab, {.Parent = _itemViewsRoot})->GetObject().SetName("Card" + std::to_string(i));

    for (int i = 0; i < _itemViewsRoot->ChildCount(); ++i)
    {
        SuitcaseCardWidget& slot = *_itemViewsRoot->Child(i).GetComponent<SuitcaseCardWidget>();
        if (i < count)
        {
            slot.SetCardView(_cardViews[i]);
            slot.SetCanApply(CommandData::GetData(CommandStatus::UnknownError)); // These cards are not a suitcase's to pick
        }
        slot.GetObject().SetActive(i < count);
    }
}

Ref<IPresenter> ItemStorageRepairCardView::CreatePresenter()
{
    return MakeRef<ItemStorageRepairCardPresenter>(*this);
}

Ref<IPresenter> VehicleBrokenItemStorageRepairCardView::CreatePresenter()
{
    return MakeRef<VehicleBrokenItemStorageRepairCardPresenter>(*this);
}
}
