/*
 * Shows the selected vehicle in the garage with its lock and repair state and a panel of parameter
 * bars. Each bar combines three inputs that arrive separately: the garage's range, the vehicle's
 * values, and the difference that the selected component's next step would make. The range has to
 * be stored before the values are set. The panel is visible only in the two upgrade states, and
 * the presenter moves its component subscriptions along whenever another component is selected.
 */
#include "presentation/garage/VehicleSaleInfoGarageView.h"

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "economy/city/City.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "presentation/garage/UpgradePreview.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/SimpleButton.h"
#include "ui/kit/widgets/VehicleWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
/// A bar starts at this share of the garage's lowest value, so that small differences between vehicles show.
float BarStartShare(VehicleParameterType type)
{
    // With a garage minimum of 200, a MaxSpeed bar starts at about 180, so 210 and 220 are clearly
    // apart. Types that are not listed start at 0.
    switch (type)
    {
    case VehicleParameterType::MaxSpeed: return 0.9f;
    case VehicleParameterType::EnginePower: return 0.7f;
    case VehicleParameterType::MaxSteerAngle: return 0.98f;
    case VehicleParameterType::BreakingForce:
    case VehicleParameterType::Durability: return 0.92f;
    default: return 0.0f;
    }
}

class VehicleSaleInfoGaragePresenter final : public AbstractPresenter<VehicleSaleInfo, VehicleSaleInfoGarageView>
{
    using AbstractPresenter::AbstractPresenter;

    static std::array<Ref<State>, 2> UpgradeStates()
    {
        return {FsmInfo::Instance().GarageUpgradesViewState, FsmInfo::Instance().GarageFastUpgradesViewState};
    }

    void SubscribeEvents() override
    {
        VehicleSaleInfo& vehicle = *Model();
        RefreshOn(vehicle.Changed);
        Follow(vehicle.Unlocked, [this] { View().SetLocked(Model()->IsLocked()); });
        Follow(vehicle.VehicleBrokenForGuiChange, [this] { SetRepairState(); });
        Follow(vehicle.HealthChanged, [this] { SetRepairState(); });
        Listen(vehicle.SelectionChanged, [this] { View().SetActive(Model()->IsSelected()); });
        // The event brings the previous parameters, which gives the bars both ends of the change.
        // The preview is computed again as well, because it is a difference from the vehicle's
        // current values.
        Listen(vehicle.ParamsChanged, [this](const VehicleParameters& previous) {
            SetViewField([&] {
                SetPreview(false);
                View().SetVehicleParams(previous, Model()->VehicleParams());
            });
        });
        Listen(vehicle.SelectedComponentChanged, [this] {
            WatchSelectedComponent();
            SetViewField([this] { SetPreview(true); });
        });
        // A component may be selected already, and no change event would come for it.
        WatchSelectedComponent();

        for (const Ref<State>& state : UpgradeStates())
        {
            // Each event asks both states again, so the end of one does not hide the panel while
            // the other is active.
            Follow(state->OnActivate, [this] { SetParamsVisible(); });
            Follow(state->OnDeactivate, [this] { SetParamsVisible(); });
        }
        Listen(View().SpeedUpRepairButton().ButtonClicked, [] { Post<ShowSpeedUpRepairDialogControlEvent>(); });
    }

    void UnsubscribeEvents() override { _componentConnections.Clear(); }

    void WatchSelectedComponent()
    {
        // Drops the previous component first, which would otherwise go on triggering preview
        // updates. This also covers a cleared selection, where nothing new is connected.
        _componentConnections.Clear();
        const Ref<VehicleComponent> component = Model()->SelectedComponent();
        if (!component)
            return;
        // Not immediate, unlike the preview for a newly selected component: here the same
        // component has moved on.
        const auto preview = [this] { SetViewField([this] { SetPreview(false); }); };
        _componentConnections += component->Upgradable().LevelChanged.Connect(preview);
        _componentConnections += component->Unlocked.Connect(preview);
    }

    void SetViewFields() override
    {
        const Garage& garage = *CurrentPlayer().GetGarage();
        // Comes before SetVehicleParams, which takes the ends of the bars from the stored range.
        View().SetGarageVehicleParams(garage.MinGarageVehicleParams(), garage.MaxGarageVehicleParams());
        SetParamsVisible();
        SetPreview(true);
        // Old and new are the same, because a full refresh reports no change of parameters.
        View().SetVehicleParams(Model()->VehicleParams(), Model()->VehicleParams());
        View().SetLocked(Model()->IsLocked());
        SetRepairState();
        View().SetActive(Model()->IsSelected());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (!isActive)
            return;
        // Equal values again, so that a vehicle coming into view does not present an earlier
        // change as new.
        View().SetVehicleParams(Model()->VehicleParams(), Model()->VehicleParams());
        // Hands the vehicle those items of the city that it owns, each time the view becomes
        // active.
        Model()->ArrangeItems(CurrentPlayer().GetCity()->GetItemsByOwner(Model()));
    }

    void SetRepairState()
    {
        View().SetRepairState(Model()->IsBrokenForGui(), Model()->BrokenTotalTime(), Model()->BrokenRemainTime());
    }

    void SetParamsVisible()
    {
        View().SetIsVehicleParamsVisible(
            std::ranges::any_of(UpgradeStates(), [](const Ref<State>& state) { return state->IsActive(); }));
    }

    void SetPreview(bool immediate)
    {
        const Ref<VehicleComponent> component = Model()->SelectedComponent();
        const VehicleParameters& current = Model()->VehicleParams();
        // Without a selected component the current values are compared with themselves, so every
        // bar gets a difference of 0.
        View().SetVehicleUpgradeParameters(current, component ? GetVehicleUpgradeParameters(*component) : current, immediate);
    }

    Connections _componentConnections;
};
}

AUTORYN_DESCRIBE(VehicleSaleInfoGarageView, AbstractAnimatorView)
{
    using Self = VehicleSaleInfoGarageView;
    type.Field("SpeedUpRepairButton", &Self::_speedUpRepairButton)
        .Field("RepairProgressWidget", &Self::_repairProgressWidget)
        .Field("ParametersPanel", &Self::_parametersPanel)
        .Field("ParameterBarPrefab", &Self::_parameterBarPrefab);
}

Ref<IPresenter> VehicleSaleInfoGarageView::CreatePresenter()
{
    return MakeRef<VehicleSaleInfoGaragePresenter>(*this);
}

IButton& VehicleSaleInfoGarageView::SpeedUpRepairButton() const
{
    return *_speedUpRepairButton;
}

void VehicleSaleInfoGarageView::SetLocked(bool isLocked)
{
    Saver().SetBool("IsLocked", isLocked);
}

void VehicleSaleInfoGarageView::SetRepairState(bool isBroken, float totalSeconds, float remainingSeconds)
{
    Saver().SetBool("IsBroken", isBroken);
    _repairProgressWidget->SetTimes(totalSeconds, remainingSeconds);
}

void VehicleSaleInfoGarageView::SetIsVehicleParamsVisible(bool visible)
{
    // Uses alpha and leaves the active flag alone, because ForEachBar sets that flag by the number
    // of bars. Neither setting overrides the other.
    _parametersPanel->SetAlpha(visible ? 1.0f : 0.0f);
}

void VehicleSaleInfoGarageView::SetGarageVehicleParams(const VehicleParameters& min, const VehicleParameters& max)
{
    _minGarageVehicleParameters = min;
    _maxGarageVehicleParameters = max;
}

void VehicleSaleInfoGarageView::SetVehicleParams(const VehicleParameters& oldParams, const VehicleParameters& newParams)
{
    ForEachBar([&](BarVehicleParameterWidget& bar, VehicleParameterType type) {
        // Both ends of the bar come from the garage and not from the vehicle, which keeps bars of
        // different vehicles comparable. Only the lower end is reduced by the start share.
        bar.SetContent(type, oldParams.GetCeilScaledParameter(type), newParams.GetCeilScaledParameter(type),
                       _maxGarageVehicleParameters.GetCeilScaledParameter(type),
                       _minGarageVehicleParameters.GetCeilScaledParameter(type, BarStartShare(type)));
    });
}

void VehicleSaleInfoGarageView::SetVehicleUpgradeParameters(const VehicleParameters& current, const VehicleParameters& upgraded,
                                                            bool immediate)
{
    ForEachBar([&](BarVehicleParameterWidget& bar, VehicleParameterType type) {
        // Each side is rounded before subtracting, so the difference agrees with the numbers on
        // the bars: if 10.2 is shown as 11 and 11.6 as 12, the difference is 1.
        bar.SetDeltaValue(upgraded.GetCeilScaledParameter(type) - current.GetCeilScaledParameter(type), immediate);
    });
}

void VehicleSaleInfoGarageView::ForEachBar(FunctionRef<void(BarVehicleParameterWidget&, VehicleParameterType)> fill)
{
    std::size_t shown = 0;
    for (const auto& [type, scale] : VehicleParameters::ScaleVehicleParams())
    {
        // Bars are made on demand and reused afterwards. The bar at a given index belongs to the
        // type at that place in the table, so both callers reach the same bar for the same type.
        if (shown == _bars.size())
            UiTools::AddChild(_parametersPanel, _bars.emplace_back(Instantiate(_parameterBarPrefab)));
        fill(*_bars[shown++], type);
    }
    // Surplus bars are hidden and kept for later: with five bars and three types, indices 0 to 2
    // stay active.
    for (std::size_t i = 0; i < _bars.size(); ++i)
        UiTools::SetActive(_bars[i], i < shown);
    // With no types at all, the whole panel is switched off.
    UiTools::SetActive(_parametersPanel, shown > 0);
}
}
