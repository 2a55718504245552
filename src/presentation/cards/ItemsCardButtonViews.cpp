/*
 * Shows cards that hold items, in two families with a presenter each. Currency cards are bound to
 * the ItemsCard and write the amount into the description; repair kits are bound to the
 * ItemQuantity and write there what one kit restores. Both refresh on the quantity's Changed event
 * as well as on the job change that their base follows. Icon, title and description come from the
 * item type in the shared base view.
 */
#include "presentation/cards/ItemsCardButtonViews.h"

#include "economy/garage/cards/Cards.h"
#include "economy/player/items/ItemQuantity.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/cards/CardButtonPresenter.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
namespace
{
class BaseCurrencyItemsCardButtonPresenter final
    : public AbstractCardButtonPresenter<ItemsCard, AbstractCurrencyItemsCardButtonView>
{
    using AbstractCardButtonPresenter::AbstractCardButtonPresenter;

    void SubscribeEvents() override
    {
        AbstractCardButtonPresenter::SubscribeEvents();
        // The event belongs to the quantity inside the card, since that is where the amount shown
        // in the text is kept.
        RefreshOn(Model()->GetItemQuantity()->Changed);
    }

    void SetViewFields() override
    {
        AbstractCardButtonPresenter::SetViewFields();
        // Currency views hide the badge, but the count still reaches the animator through this
        // call.
        View().SetCardCount(Model()->Count());
        View().SetItemType(Model()->GetItemQuantity()->GetItemType());
        View().SetQuantity(Model()->GetItemQuantity()->Quantity());
    }
};

class BaseRepairItemsCardButtonPresenter final
    : public AbstractCardButtonPresenter<ItemQuantity, AbstractRepairItemsCardButtonView>
{
    using AbstractCardButtonPresenter::AbstractCardButtonPresenter;

    void SubscribeEvents() override
    {
        AbstractCardButtonPresenter::SubscribeEvents();
        RefreshOn(Model()->Changed);
    }

    void SetViewFields() override
    {
        AbstractCardButtonPresenter::SetViewFields();
        // The quantity itself serves as the card count here. With 3 kits of capacity 50, the badge
        // reads "x3" and the text gets 50, not 150.
        View().SetCardCount(Model()->Quantity());
        View().SetItemType(Model()->GetItemType());
        View().SetItemCapacity(static_cast<std::int64_t>(Model()->GetItem()->Capacity()));
    }
};
}

AUTORYN_DESCRIBE(ItemsCardButtonView, AbstractCardButtonView)
{
    type.Field("IconImage", &ItemsCardButtonView::_iconImage);
}

// The abstract views are registered too, as links between ItemsCardButtonView and the concrete
// ones. The concrete views of a family inherit the same CreatePresenter.
AUTORYN_REGISTER(AbstractCurrencyItemsCardButtonView, ItemsCardButtonView);
AUTORYN_REGISTER(CurrencyItemsCardButtonView, AbstractCurrencyItemsCardButtonView);
AUTORYN_REGISTER(CurrencyItemsCardCloneButtonView, AbstractCurrencyItemsCardButtonView);
AUTORYN_REGISTER(AbstractRepairItemsCardButtonView, ItemsCardButtonView);
AUTORYN_REGISTER(RepairItemsCardButtonView, AbstractRepairItemsCardButtonView);
AUTORYN_REGISTER(RepairItemsCardCloneButtonView, AbstractRepairItemsCardButtonView);

void ItemsCardButtonView::SetItemType(ItemType type)
{
    _iconImage->SetSprite(SpriteManager::GetCardIconByItemType(type));
    _titleTextLabel->SetSourceString(PlayerKeyBuilder::BuildItemNameKey(type));
    // Derived views may replace this parameter after calling this method, as the repair kit view
    // does.
    _descriptionTextLabel->AddParameter(TextParameters::ItemTypeText, type);
    _descriptionTextLabel->SetSourceString(PlayerKeyBuilder::BuildCardItemsDescriptionKey(type));
}

void AbstractCurrencyItemsCardButtonView::SetCardCount(std::int64_t count)
{
    ItemsCardButtonView::SetCardCount(count);
    // Has to follow the base call, which turns the badge on for counts above 1: with a count of 3
    // the base shows it and this line hides it again.
    UiTools::SetActive(_cardCountRoot, false);
}

void AbstractCurrencyItemsCardButtonView::SetQuantity(std::int64_t quantity)
{
    // Fills the same Num1 parameter that repair kits use for their capacity, so its meaning
    // depends on the text chosen by item type.
    _descriptionTextLabel->AddParameter(TextParameters::Num1, quantity);
}

Ref<IPresenter> AbstractCurrencyItemsCardButtonView::CreatePresenter()
{
    return MakeRef<BaseCurrencyItemsCardButtonPresenter>(*this);
}

void AbstractRepairItemsCardButtonView::SetItemType(ItemType type)
{
    ItemsCardButtonView::SetItemType(type);
    // The base call has just put the kit's own type into this parameter. It is replaced with
    // HealthPoint, because the description names what is restored, so the order of the two calls
    // matters.
    _descriptionTextLabel->AddParameter(TextParameters::ItemTypeText, ItemType::HealthPoint);
}

void AbstractRepairItemsCardButtonView::SetItemCapacity(std::int64_t capacity)
{
    _descriptionTextLabel->AddParameter(TextParameters::Num1, capacity);
}

Ref<IPresenter> AbstractRepairItemsCardButtonView::CreatePresenter()
{
    return MakeRef<BaseRepairItemsCardButtonPresenter>(*this);
}
}
