/*
 * Lists what an award would pay, without paying it. Each view makes its own presenter, which reads
 * the award, keeps a list of child views for the items or the nested awards, and hands them to the
 * view to be placed under its root. A complex award recurses: its children come from
 * `GetOrCreateMissionAwardView`, which may answer with another complex view.
 */
#include "presentation/awards/AwardViews.h"

#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "presentation/items/ItemViews.h"
#include "presentation/runtime/ViewCache.h"
#include "ui/kit/base/UiTools.h"
#include <algorithm>

namespace Autoryn::Presentation
{
namespace
{
template <class TItemView>
class ItemsAwardPresenter : public AbstractPresenter<ItemsAward, ItemsAwardView>
{
public:
    using AbstractPresenter::AbstractPresenter;

protected:
    // A stable sort keeps quantities of the same type in the award's order: types 3, 1, 3 become
    // 1, 3, 3 without swapping the two 3s.
    virtual ItemQuantities GetAwardItems() const
    {
        ItemQuantities items = Model()->AwardItems();
        std::ranges::stable_sort(items, {}, [](const Ref<ItemQuantity>& item) { return item->GetItemType(); });
        return items;
    }

    void SubscribeEvents() override { RefreshOn(Model()->Changed); }

    void SetViewFields() override
    {
        // The list may hold handles to a derived row class, while the view takes handles to
        // `ItemQuantityView`, so the vector is rebuilt from the range.
        const auto views = _awardItemViews.ViewList();
        View().SetItemViews({views.begin(), views.end()});
        View().SetIsExtra(Model()->IsExtra());
    }

    // The lambda looks `GetAwardItems` up when it is called, so once the object is fully built the
    // override of a derived presenter decides the rows.
    ViewCacheList<TItemView> _awardItemViews{this, [this] { return GetAwardItems(); }};
};

using MissionItemsAwardPresenter = ItemsAwardPresenter<MissionAwardItemView>;

class MissionInfoItemsAwardPresenter final : public ItemsAwardPresenter<MissionInfoAwardItemView>
{
    using ItemsAwardPresenter::ItemsAwardPresenter;

    ItemQuantities GetAwardItems() const override { return Model()->AwardItems(); }
};

class SuitcaseAwardPresenter final : public MissionItemsAwardPresenter
{
    using MissionItemsAwardPresenter::MissionItemsAwardPresenter;

    // The base fills the rows first, then each row's quantity is overwritten with the same number:
    // if `FreeCardCount` is 5, each row reads 5, whatever quantity its item has.
    void SetViewFields() override
    {
        MissionItemsAwardPresenter::SetViewFields();
        for (const Handle<MissionAwardItemView>& row : _awardItemViews.ViewList())
            row->SetQuantity(As<SuitcaseAward>(Model())->FreeCardCount());
    }
};

class MissionComplexAwardPresenter final : public AbstractPresenter<ComplexAward, MissionComplexAwardView>
{
    using AbstractPresenter::AbstractPresenter;

    void SetViewFields() override { View().SetAwardViews(_awardViews.ViewList()); }

    ViewCacheList<AwardView> _awardViews{this, [this] { return Model()->Awards(); }, {}, {}, GetOrCreateMissionAwardView};
};
}

AUTORYN_REGISTER(AwardView, AbstractView);

AUTORYN_DESCRIBE(ItemsAwardView, AwardView)
{
    type.Field("AwardItemViewsRoot", &ItemsAwardView::_awardItemViewsRoot).Field("IsExtraLabel", &ItemsAwardView::_isExtraLabel);
}

AUTORYN_REGISTER(MissionItemsAwardView, ItemsAwardView);
AUTORYN_REGISTER(MissionInfoItemsAwardView, ItemsAwardView);
AUTORYN_REGISTER(SuitcaseAwardView, MissionItemsAwardView);

AUTORYN_DESCRIBE(MissionComplexAwardView, AwardView)
{
    type.Field("AwardViewsRoot", &MissionComplexAwardView::_awardViewsRoot);
}

Handle<AwardView> GetOrCreateMissionAwardView(const Ref<IEntity>& award)
{
    // Must come before the test for `ItemsAward`: a `SuitcaseAward` is one too, and would
    // otherwise get rows with its item quantities instead of its free picks.
    if (Is<SuitcaseAward>(award))
        return ViewFactory::GetOrCreateView<SuitcaseAwardView>(award);
    if (Is<ItemsAward>(award))
        return ViewFactory::GetOrCreateView<MissionItemsAwardView>(award);
    if (Is<ComplexAward>(award))
        return ViewFactory::GetOrCreateView<MissionComplexAwardView>(award);
    return nullptr;
}

void ItemsAwardView::SetItemViews(const std::vector<Handle<ItemQuantityView>>& views)
{
    UiTools::AddChilds(_awardItemViewsRoot, views);
}

void ItemsAwardView::SetIsExtra(bool isExtra)
{
    // The text is written only when the label exists and is about to be shown; otherwise the old
    // text stays.
    if (_isExtraLabel && isExtra)
        _isExtraLabel->SetText("Bonus\nfor 100%");
    UiTools::SetActive(_isExtraLabel, isExtra);
}

void MissionComplexAwardView::SetAwardViews(const std::vector<Handle<AwardView>>& views)
{
    UiTools::AddChilds(_awardViewsRoot, views);
}

Ref<IPresenter> ItemsAwardView::CreatePresenter()
{
    return MakeRef<ItemsAwardPresenter<ItemQuantityView>>(*this);
}

Ref<IPresenter> MissionItemsAwardView::CreatePresenter()
{
    return MakeRef<MissionItemsAwardPresenter>(*this);
}

Ref<IPresenter> MissionInfoItemsAwardView::CreatePresenter()
{
    return MakeRef<MissionInfoItemsAwardPresenter>(*this);
}

Ref<IPresenter> SuitcaseAwardView::CreatePresenter()
{
    return MakeRef<SuitcaseAwardPresenter>(*this);
}

Ref<IPresenter> MissionComplexAwardView::CreatePresenter()
{
    return MakeRef<MissionComplexAwardPresenter>(*this);
}
}
