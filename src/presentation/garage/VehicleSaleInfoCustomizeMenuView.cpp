/*
 * Builds a vehicle's customization menu from a row of category buttons and one list for each
 * category, both held in view caches. Buttons exist only for categories within reach of the
 * vehicle's next level, while lists are made for all of its categories. A refresh hands both sets
 * to the view, then marks a category with news as the row's favourite and shows the menu only
 * while its vehicle is selected.
 */
#include "presentation/garage/VehicleSaleInfoCustomizeMenuView.h"

#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "platform/base/Describe.h"
#include "presentation/garage/ButtonStrip.h"
#include "presentation/garage/CustomizeVehicleUpgradeCategoryButtonView.h"
#include "presentation/garage/VehicleUpgradeCategoryListView.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowFaces.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Presentation
{
namespace
{
/// A new list stays hidden until its category is opened.
Handle<AbstractView> GetOrCreateListView(const Ref<IEntity>& category)
{
    // An existing list is returned untouched, so a refresh does not hide one that is open.
    if (const auto existing = ViewFactory::GetView<VehicleUpgradeCategoryListView>(category))
        return existing;
    const bool isSkin = As<VehicleUpgradeCategory>(category)->GetUpgradeType() == UpgradeType::Skin;
    const Handle<AbstractView> list = ViewFactory::CreateView(
        isSkin ? typeid(VehicleUpgradeCategorySkinListView) : typeid(VehicleUpgradeCategoryListView), category);
    UiTools::SetActive(list, false);
    return list;
}

class VehicleSaleInfoCustomizeMenuPresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoCustomizeMenuView>
{
    using AbstractPresenter::AbstractPresenter;

    /// Those that are unlocked, or will be by the vehicle's next level.
    std::vector<Ref<VehicleUpgradeCategory>> ReachableCategories() const
    {
        // A local copy, since the erasing below must not take categories away from the vehicle.
        std::vector<Ref<VehicleUpgradeCategory>> categories = Model()->UpgrageCategories();
        const int nextLevel = Model()->Upgradable().CurrentLevelIndex() + 1;
        // At level 3 the limit is 4: a category that unlocks at 4 stays and one that unlocks at 5
        // goes. A level change refreshes the menu, so further buttons appear as the vehicle grows.
        std::erase_if(categories, [&](const auto& category) { return category->UnlockLevel() > nextLevel; });
        return categories;
    }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed, Model()->Upgradable().LevelChanged);
        Listen(Model()->SelectionChanged, [this] { View().SetActive(Model()->IsSelected()); });
        // News affects nothing but the favourite, so it is updated alone, without a full refresh.
        for (const Ref<VehicleUpgradeCategory>& category : Model()->UpgrageCategories())
            Follow(category->NewCountChanged, [this] { SetFavourite(); });
    }

    void SetViewFields() override
    {
        View().CategoryButtons().SetButtons(_vehicleUpgradeCategoryButtonViews.ViewList());
        for (const auto& list : _vehicleUpgradeCategoryListViews.ViewList())
            View().AddListView(list);
        SetFavourite();
        View().SetActive(Model()->IsSelected());
    }

    void SetFavourite()
    {
        const auto& categories = Model()->UpgrageCategories();
        // If several categories have news, the first in the vehicle's order wins. If none has, the
        // row is given a null favourite, which replaces the earlier one.
        const auto withNews = std::ranges::find_if(categories, [](const auto& category) { return category->NewCount() > 0; });
        View().CategoryButtons().SetFavourite(
            withNews != categories.end() ? _vehicleUpgradeCategoryButtonViews.GetViewById((*withNews)->Id()) : nullptr);
    }

    ViewCacheList<CustomizeVehicleUpgradeCategoryButtonView> _vehicleUpgradeCategoryButtonViews{
        this, [this] { return ReachableCategories(); }};
    // The custom factory gives skins their own list class and makes new lists start hidden.
    ViewCacheList<VehicleUpgradeCategoryListView> _vehicleUpgradeCategoryListViews{
        this, [this] { return Model()->UpgrageCategories(); }, {}, {}, GetOrCreateListView};
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoCustomizeMenuView, AbstractAnimatorView)
{
    using Self = VehicleSaleInfoCustomizeMenuView;
    type.Field("CategoryButtons", &Self::_categoryButtons)
        .Field("VehicleUpgradeCategoryListViewsRoot", &Self::_vehicleUpgradeCategoryListViewsRoot);
}

Ref<IPresenter> VehicleSaleInfoCustomizeMenuView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoCustomizeMenuPresenter>(*this);
}

void VehicleSaleInfoCustomizeMenuView::ResetUpgradeMenuScroll()
{
    _categoryButtons->ResetScroll();
}

void VehicleSaleInfoCustomizeMenuView::ShowCustomizeVehicleUpgradeCategoryButtonView(const Handle<AbstractView>& button)
{
    _categoryButtons->Show(button);
}

void VehicleSaleInfoCustomizeMenuView::SetViewState(CustomizeMenuViewState state)
{
    ShowFace(*this, state);
}

void VehicleSaleInfoCustomizeMenuView::AddListView(const Handle<AbstractView>& list)
{
    // The presenter passes each list again on every refresh, so a list that is already below this
    // root can arrive here once more.
    UiTools::AddChild(_vehicleUpgradeCategoryListViewsRoot, list);
}
}
