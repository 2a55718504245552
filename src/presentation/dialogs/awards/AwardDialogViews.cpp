/*
 * Runs the dialogs that pay a waiting award, pay one for an advert, or raise the player's level.
 * The presenters fill their views from the award and act in ConfirmButtonClicked. Plain and
 * suitcase awards are paid at once through PayAward, while the advert dialogs pay from a callback
 * after the video. The advert presenter is a template with a virtual ApplyAward, which the items
 * version replaces to treat repair kits differently.
 */
#include "presentation/dialogs/awards/AwardDialogViews.h"

#include "economy/city/AnalyticEventManager.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/player/store/GameStore.h"
#include "economy/player/store/SuitcasePurchase.h"
#include "economy/settings/analytics/Analytics.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/dialogs/common/DialogActions.h"
#include "presentation/dialogs/common/DialogWidgets.h"
#include "ui/kit/base/LocalizedText.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(ConfirmApplyAwardDialogView, AbstractConfirmDialogView)
{
    type.Field("DescriptionText", &ConfirmApplyAwardDialogView::_descriptionText);
}

AUTORYN_DESCRIBE(ConfirmApplySuitcaseAwardDialogView, ConfirmApplyAwardDialogView)
{
    using Self = ConfirmApplySuitcaseAwardDialogView;
    type.Field("QuantityLabel", &Self::_quantityLabel).Field("IconImage", &Self::_iconImage);
}

AUTORYN_DESCRIBE(ConfirmWatchAdAwardDialogView, AbstractConfirmDialogView)
{
    type.Field("DescriptionText", &ConfirmWatchAdAwardDialogView::_descriptionText);
}

AUTORYN_REGISTER(ConfirmWatchAdItemsAwardDialogView, ConfirmWatchAdAwardDialogView);
AUTORYN_REGISTER(PlayerLevelUpDialogView, AbstractConfirmDialogView);

namespace
{
// The award is applied while it is still with the player and only then removed, so it cannot be
// confirmed from there again.
void PayAward(const Ref<IAward>& award)
{
    award->ApplyAward();
    CurrentPlayer().RemoveAward(award);
}

class ConfirmApplyAwardDialogPresenter final : public AbstractConfirmDialogPresenter<IAward, ConfirmApplyAwardDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    void SetViewFields() override { View().SetAwardType(Model()->GetAwardType()); }
    void ConfirmButtonClicked() override { PayAward(Model()); }
};

class ConfirmApplySuitcaseAwardDialogPresenter final
    : public AbstractConfirmDialogPresenter<SuitcaseAward, ConfirmApplySuitcaseAwardDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    void SetViewFields() override
    {
        View().SetAwardType(Model()->GetAwardType());
        View().SetFreeCardCount(Model()->FreeCardCount());
        // The award carries no picture of its own, so the purchase id is looked up from the number
        // of free cards.
        View().SetAssignedGamePurchaseId(GetAssignedSuitcasePurchaseId(Model()->FreeCardCount()));
    }

    void ConfirmButtonClicked() override { PayAward(Model()); }
};

// Shared by the plain and the items advert dialogs. Being a template, it reaches the members of
// its dependent base through this.
template <class TAward, class TView>
class ConfirmWatchAdAwardDialogPresenter : public AbstractConfirmDialogPresenter<TAward, TView>
{
    using Base = AbstractConfirmDialogPresenter<TAward, TView>;

public:
    using Base::Base;

protected:
    // Runs only once the advert has been watched. Override it to change how the award is paid; the
    // click handling and the advert check stay here.
    virtual void ApplyAward() { PayAward(this->Model()); }

    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        // Readiness can be lost while the dialog is open. The button is updated first, and the
        // dialog then closes if no advert can be shown.
        this->Follow(AdvertisementsManager::Instance().IsReadyChanged, [this] {
            this->View().SetCanShowAdvertisement(CheckAdvertisement());
            if (!CheckAdvertisement()->IsOk())
                this->OnCloseButtonClicked();
        });
    }

    void SetViewFields() override
    {
        this->View().SetAwardType(this->Model()->GetAwardType());
        this->View().SetCanShowAdvertisement(CheckAdvertisement());
    }

    void ConfirmButtonClicked() override
    {
        // Readiness is asked again at the click rather than taken from the button's state. The
        // callback holds a reference to the presenter, because the video's result arrives later
        // and ApplyAward still needs the model.
        if (const Ref<ICommandData> canShow = CheckAdvertisement(); canShow->IsOk())
            WatchAdvertisement([self = RefOf(this)] { self->ApplyAward(); });
        else
            GameEventSystem::Post<WarningMessageEvent>(canShow->ToString());
    }
};

class ConfirmWatchAdItemsAwardDialogPresenter final
    : public ConfirmWatchAdAwardDialogPresenter<ItemsAward, ConfirmWatchAdItemsAwardDialogView>
{
    using ConfirmWatchAdAwardDialogPresenter::ConfirmWatchAdAwardDialogPresenter;

    // Null for an award with no items. Only the first item is shown, and only it decides how the
    // award is paid.
    Ref<ItemQuantity> FirstItem() const { return Model()->AwardItems().empty() ? nullptr : Model()->AwardItems().front(); }

    void SubscribeEvents() override
    {
        ConfirmWatchAdAwardDialogPresenter::SubscribeEvents();
        // The items shown can change while the dialog is open, so the fields are refreshed with
        // them.
        RefreshOn(Model()->Changed);
    }

    void SetViewFields() override
    {
        ConfirmWatchAdAwardDialogPresenter::SetViewFields();
        const Ref<ItemQuantity> item = FirstItem();
        if (!item)
            return;
        // A repair kit is shown as the health that it gives.
        const bool isKit = IsRepairKit(item->GetItemType());
        // A kit with a capacity of 50 is shown as 50 health points, whatever its quantity; other
        // items show their own type and quantity.
        View().SetItemType(isKit ? ItemType::HealthPoint : item->GetItemType());
        View().SetQuantity(isKit ? static_cast<std::int64_t>(item->Capacity()) : item->Quantity());
    }

    // Replaces PayAward for items. With no first item nothing is paid, removed or reported.
    void ApplyAward() override
    {
        const Ref<ItemQuantity> item = FirstItem();
        if (!item)
            return;
        if (IsRepairKit(item->GetItemType()))
        {
            // Capacity is a percentage and RepairOn is given a fraction: 50 becomes 0.5. The kit
            // is used on the selected vehicle straight away, so its award is then removed from the
            // player.
            SelectedVehicle()->RepairOn(static_cast<float>(item->Capacity()) * 0.01f);
            CurrentPlayer().RemoveAward(Model());
        }
        else
        {
            // Other items are handed to the player through AddAward, not through the apply and
            // remove steps of PayAward.
            CurrentPlayer().AddAward(Model());
        }
        // Reports the item's real type and quantity, so a kit is counted as a kit and not as the
        // health that the dialog showed.
        Analytics::SendToAllPlatformEvent(
            AnalyticEventManager::CreateItemsChangesEvent("WatchAd", item->GetItemType(), item->Quantity()));
    }
};

class PlayerLevelUpDialogPresenter final : public SelfConfirmingDialogPresenter<Player>
{
    using SelfConfirmingDialogPresenter::SelfConfirmingDialogPresenter;

    // The level is updated from the confirmation, so it depends on the dialog confirming itself.
    void ConfirmButtonClicked() override { Model()->UpdateLevel(); }
};
}

Ref<IPresenter> ConfirmApplyAwardDialogView::CreatePresenter()
{
    return MakeRef<ConfirmApplyAwardDialogPresenter>(*this);
}

Ref<IPresenter> ConfirmApplySuitcaseAwardDialogView::CreatePresenter()
{
    return MakeRef<ConfirmApplySuitcaseAwardDialogPresenter>(*this);
}

// The base version does nothing; here the description text is chosen by the award's type.
void ConfirmApplySuitcaseAwardDialogView::SetAwardType(AwardType type)
{
    _descriptionText->SetSourceString(DialogsKeyBuilder::BuildConfirmApplySuitcaseAwardDialogDescriptionKey(type));
}

void ConfirmApplySuitcaseAwardDialogView::SetFreeCardCount(std::int64_t count)
{
    // The same count fills the sentence and the label by the icon, so both must be set together.
    _descriptionText->AddParameter(TextParameters::Num1, count);
    _quantityLabel->SetText(std::to_string(count));
}

void ConfirmApplySuitcaseAwardDialogView::SetAssignedGamePurchaseId(const std::string& id)
{
    ShowSuitcaseIcon(_iconImage, *_quantityLabel, id);
}

Ref<IPresenter> ConfirmWatchAdAwardDialogView::CreatePresenter()
{
    // Uses the general award interface, so payment goes through the template's own ApplyAward.
    return MakeRef<ConfirmWatchAdAwardDialogPresenter<IAward, ConfirmWatchAdAwardDialogView>>(*this);
}

void ConfirmWatchAdAwardDialogView::SetCanShowAdvertisement(const Ref<ICommandData>& data)
{
    // Shows on the button whether confirming is possible. ConfirmButtonClicked still makes its own
    // check.
    ShowIsPossible(*ConfirmButton(), data->IsOk());
}

Ref<IPresenter> ConfirmWatchAdItemsAwardDialogView::CreatePresenter()
{
    return MakeRef<ConfirmWatchAdItemsAwardDialogPresenter>(*this);
}

void ConfirmWatchAdItemsAwardDialogView::SetAwardType(AwardType type)
{
    _descriptionText->SetSourceString(DialogsKeyBuilder::BuildConfirmWatchAdItemsAwardDialogDescriptionKey(type));
}

void ConfirmWatchAdItemsAwardDialogView::SetItemType(ItemType type)
{
    // The type and the quantity are separate parameters of one text, so a change of item needs
    // both setters.
    _descriptionText->AddParameter(TextParameters::ItemTypeText, type);
}

void ConfirmWatchAdItemsAwardDialogView::SetQuantity(std::int64_t quantity)
{
    _descriptionText->AddParameter(TextParameters::Num1, quantity);
}

Ref<IPresenter> PlayerLevelUpDialogView::CreatePresenter()
{
    return MakeRef<PlayerLevelUpDialogPresenter>(*this);
}
}
