/*
 * Groups the garage's vehicles by kind and shows each group in a widget with its owned and total
 * counts. The presenter rebuilds the groups from the model on every refresh and passes them to
 * SetVehicleGroups, which maps them by position onto a pool of widgets. Vehicle cards come from a
 * view cache keyed by vehicle id, so a refresh looks them up again by id. The presenter also asks
 * for tutorials when the cars window or its purchase confirmation becomes active.
 */
#include "presentation/windows/CarsWindowView.h"

#include "control/FsmInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "platform/base/Describe.h"
#include "platform/canvas/controls/ScrollArea.h"
#include "platform/canvas/layout/Layout.h"
#include "presentation/garage/VehicleSaleInfoGarageMenuView.h"
#include "presentation/runtime/ViewCache.h"
#include "presentation/windows/WindowPresenter.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/GroupWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
class CarsWindowPresenter final : public AbstractWindowPresenter<CarsWindowView>
{
    using AbstractPresenter::AbstractPresenter;

    Garage& GetGarage() const { return *Model()->GetGarage(); }

    void SubscribeEvents() override
    {
        // A vehicle bought with its cards is purchased first and unlocked after, and only then counts as owned.
        RefreshOn(GetGarage().Changed, GetGarage().VehiclePurchased, GetGarage().VehicleUnlocked);
        // Both states can be entered without any change in the garage, so a refresh alone would
        // not give the tutorials their chance.
        Listen(FsmInfo::Instance().CarsWindowState->OnActivate, [this] { TryStartTutorial(); });
        Listen(FsmInfo::Instance().CarsConfirmVehiclePurchaseDialogState->OnActivate, [this] { TryStartTutorial(); });
    }

    void SetViewFields() override { View().SetVehicleGroups(GetVehicleGroupDatas()); }

    /// In the order in which the kinds first occur in the garage.
    std::vector<VehicleGroupData> GetVehicleGroupDatas() const
    {
        std::vector<VehicleGroupData> groups;
        for (const Ref<VehicleSaleInfo>& vehicle : GetGarage().VehiclesSaleInfos())
        {
            // A linear search keeps the groups in order of first appearance. Vehicles of kinds A,
            // B, A give two groups: A with a total of 2, then B with 1.
            auto group = std::ranges::find(groups, vehicle->GetVehicleKind(), &VehicleGroupData::VehicleKind);
            // Inserting at end() appends, and the returned iterator replaces the old one, which
            // the insertion makes invalid.
            if (group == groups.end())
                group = groups.insert(group, {.VehicleKind = vehicle->GetVehicleKind()});
            ++group->TotalCount;
            // A vehicle counts as owned only when both hold, so one that is purchased but still
            // locked raises just the total.
            if (!vehicle->IsLocked() && vehicle->IsPurchased())
                ++group->UnlockedCount;
            group->VehicleSaleInfoGarageMenuViews.push_back(_vehicleSaleInfoGarageMenuViews.GetViewById(vehicle->Id()));
        }
        return groups;
    }

    void TryStartTutorial()
    {
        if (CanSet())
            RequestStartableTutorials(*Model());
    }

    ViewCacheList<VehicleSaleInfoGarageMenuView> _vehicleSaleInfoGarageMenuViews{
        this, [this] { return GetGarage().VehiclesSaleInfos(); }};
};
}

AUTORYN_DESCRIBE(CarsWindowView, AbstractWindowView)
{
    using Self = CarsWindowView;
    type.Field("VehicleGroupWidgetPrefab", &Self::_vehicleGroupWidgetPrefab);
    type.Field("VehicleGroupScrollRect", &Self::_vehicleGroupScrollRect)
        .Field("VehicleGroupWidgetsRoot", &Self::_vehicleGroupWidgetsRoot);
}

void CarsWindowView::SetVehicleGroups(const std::vector<VehicleGroupData>& groups)
{
    // The pool grows to the largest number of groups seen and is never shrunk here, so later calls
    // with fewer groups reuse what is there.
    while (_groupWidgets.size() < groups.size())
        UiTools::AddChild(_vehicleGroupWidgetsRoot, _groupWidgets.emplace_back(Instantiate(_vehicleGroupWidgetPrefab)));

    for (std::size_t i = 0; i < _groupWidgets.size(); ++i)
    {
        VehicleGroupWidget& widget = *_groupWidgets[i];
        if (i < groups.size())
        {
            widget.SetVehicleKind(groups[i].VehicleKind);
            widget.SetUnlockedVehicleCount(groups[i].UnlockedCount);
            widget.SetVehicleCount(groups[i].TotalCount);
            widget.SetViews(groups[i].VehicleSaleInfoGarageMenuViews);
        }
        // Widgets past the last group keep their old content but are hidden. With 4 widgets and 3
        // groups, the one at index 3 goes inactive.
        widget.GetObject().SetActive(i < groups.size());
    }
}

void CarsWindowView::ResetScroll()
{
    // Covers the hidden widgets too, so one that is shown again later does not come back half
    // scrolled.
    for (const Handle<VehicleGroupWidget>& widget : _groupWidgets)
        widget->ResetScroll();
    _vehicleGroupScrollRect->ScrollToStart();
}

Ref<IPresenter> CarsWindowView::CreatePresenter()
{
    return MakeRef<CarsWindowPresenter>(*this);
}
}
