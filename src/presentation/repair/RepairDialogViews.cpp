/*
 * Runs two repair dialogs: one embeds the card list and the selected vehicle's health, the other
 * confirms the use of a card. Both presenters hold a connection to the selected vehicle's broken
 * state and move it when the selection changes. On confirmation the second presenter checks again,
 * repairs the vehicle, removes one card and reports the change. When the vehicle's event then
 * finds nothing left to repair, the first presenter asks for all the repair dialogs to close.
 */
#include "presentation/repair/RepairDialogViews.h"

#include "control/events/DialogEvents.h"
#include "economy/city/AnalyticEventManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/settings/analytics/Analytics.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"
#include "presentation/repair/RepairCardViews.h"
#include "presentation/repair/VehicleSaleInfoRepairView.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/widgets/RequirementWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
/// Innermost first.
template <class Request>
void CloseRepairDialogs()
{
    // The request goes out for all three types, without asking which of them are open.
    for (const DialogType type : {DialogType::OfferBuyCards, DialogType::UseRepair, DialogType::SpeedUpRepair})
        GameEventSystem::Post<Request>(type);
}

class SpeedUpRepairDialogRepairPresenter final : public AbstractPresenter<Player, SpeedUpRepairDialogView>
{
    using AbstractPresenter::AbstractPresenter;

    Ref<VehicleSaleInfo> SelectedVehicle() const { return Model()->GetGarage()->SelectedVehicleInfo(); }

    void SubscribeEvents() override
    {
        for (const Handle<IButton>& button : View().CloseButtons())
            Listen(button->ButtonClicked, [this] { Close(); });
        // The back button obeys the same rule as the visible ones: with no active close button it
        // does nothing.
        Listen(View().AndroidBackButtonClicked, [this] {
            if (View().HasActiveCloseButton())
                Close();
        });
        RefreshOn(Model()->Changed);
        Listen(Model()->GetGarage()->VehicleInfoSelectionChanged, [this] { OnVehicleInfoSelectionChanged(); });
        FollowSelectedVehicle();
    }

    // _brokenChanged is not among the base's connections, so it has to be dropped here.
    void UnsubscribeEvents() override { _brokenChanged.Disconnect(); }

    void SetViewFields() override
    {
        View().SetItemStorageRepairCardView(_itemStorageRepairCardView.View());
        View().SetVehicleSaleInfoRepairView(_vehicleSaleInfoRepairView.View());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        // Catches a vehicle that became whole while the dialog was hidden, since CloseIfWhole does
        // nothing then. The dialogs get a destroy request here, not the close request that is used
        // while the dialog is on screen.
        if (isActive && !SelectedVehicle()->IsBrokenForGui())
            CloseRepairDialogs<DestroyDialogControlEvent>();
    }

    void Close() { Post<CloseDialogControlEvent>(View().GetDialogType()); }

    void FollowSelectedVehicle()
    {
        // The event belongs to one vehicle, so the connection must be made anew for each
        // selection; otherwise the dialog would go on watching the previous vehicle.
        _brokenChanged =
            SelectedVehicle()->VehicleBrokenForGuiChange.Connect(this, &SpeedUpRepairDialogRepairPresenter::CloseIfWhole);
    }

    void OnVehicleInfoSelectionChanged()
    {
        FollowSelectedVehicle();
        // Taken before Refresh, which may put another view in the cache.
        const Handle<VehicleSaleInfoRepairView> old = _vehicleSaleInfoRepairView.View();
        Refresh();
        // A view that was given up can last until the frame ends, so it is hidden now and does not
        // show beside its successor. If the dialog was hidden, the refresh is only owed and the
        // old view stays.
        if (old && old->IsViewDestroyed())
            old->SetActive(false);
        CloseIfWhole();
    }

    /// Later, because the repair may come from inside the machine that is to close the dialogs.
    void CloseIfWhole()
    {
        // The posted function captures nothing, so it does not matter whether this presenter still
        // exists when it runs.
        if (CanSet() && !SelectedVehicle()->IsBrokenForGui())
            MainThread::Post(CloseRepairDialogs<CloseDialogControlEvent>);
    }

    ViewCache<ItemStorageRepairCardView> _itemStorageRepairCardView{this, [this] { return Model()->Inventory(); }};
    // The model is given as a function because the selected vehicle can change while the dialog is
    // open.
    ViewCache<VehicleSaleInfoRepairView> _vehicleSaleInfoRepairView{this, [this] { return SelectedVehicle(); }};
    Connection _brokenChanged;
};

class UseRepairDialogPresenter final : public AbstractConfirmDialogPresenter<ItemQuantity, UseRepairDialogView>
{
    using AbstractConfirmDialogPresenter::AbstractConfirmDialogPresenter;

    static Garage& GetGarage() { return *CurrentPlayer().GetGarage(); }

    Ref<ICommandData> GetCanRepair() const
    {
        const ItemType type = Model()->GetItemType();
        // Counts the cards in the inventory at this moment and does not use the model's own
        // quantity. The display and the confirmation both ask here, so they follow one rule.
        return CanUseRepair(ItemQuantity(type, CurrentPlayer().Inventory()->CountOf(type)));
    }

    void SubscribeEvents() override
    {
        AbstractConfirmDialogPresenter::SubscribeEvents();
        // Stock, selection and the vehicle's broken state each change the answer of GetCanRepair,
        // so each leads to a refresh; the last one comes through _brokenChanged.
        RefreshOn(CurrentPlayer().Inventory()->Changed, GetGarage().VehicleInfoSelectionChanged);
        Listen(GetGarage().VehicleInfoSelectionChanged, [this] { FollowSelectedVehicle(); });
        FollowSelectedVehicle();
    }

    void UnsubscribeEvents() override { _brokenChanged.Disconnect(); }

    void FollowSelectedVehicle()
    {
        _brokenChanged = GetGarage().SelectedVehicleInfo()->VehicleBrokenForGuiChange.Connect(this, [this] { Refresh(); });
    }

    void SetViewFields() override
    {
        View().SetItemType(Model()->GetItemType());
        View().SetCanRepair(GetCanRepair());
        View().SetItemCapacity(static_cast<std::int64_t>(Model()->GetItem()->Capacity()));
    }

    void ConfirmButtonClicked() override
    {
        // Tested again at the click, because the cards or the vehicle may have changed since the
        // button was last updated. On refusal no card is spent.
        const Ref<ICommandData> canRepair = GetCanRepair();
        if (!canRepair->IsOk())
            return RefuseRepair(Model(), canRepair);

        // Capacity is a percentage and RepairOn takes a fraction: 25 becomes 0.25.
        const std::uint64_t percent = As<RepairCardItem>(Model()->GetItem())->Capacity();
        GetGarage().SelectedVehicleInfo()->RepairOn(static_cast<float>(percent) * 0.01f);
        Model()->Remove(1);
        // The -1 reports the one card taken by Remove(1), so the two numbers must change together.
        Analytics::SendToAllPlatformEvent(
            AnalyticEventManager::CreateItemsChangesEvent("UseRepairCard", Model()->GetItemType(), -1));
    }

    Connection _brokenChanged;
};
}

AUTORYN_DESCRIBE(SpeedUpRepairDialogView, AbstractConfirmDialogView)
{
    type.Field("VehicleSaleInfoRepairViewRoot", &SpeedUpRepairDialogView::_vehicleSaleInfoRepairViewRoot);
    type.Field("ItemStorageRepairCardViewRoot", &SpeedUpRepairDialogView::_itemStorageRepairCardViewRoot);
}

AUTORYN_DESCRIBE(UseRepairDialogView, AbstractConfirmDialogView)
{
    type.Field("DescriptionLabel", &UseRepairDialogView::_descriptionLabel);
    type.Field("RepairCommandDataWidget", &UseRepairDialogView::_repairCommandDataWidget);
}

void SpeedUpRepairDialogView::SetVehicleSaleInfoRepairView(const Handle<VehicleSaleInfoRepairView>& view)
{
    _vehicleSaleInfoRepairView = view;
    UiTools::AddChild(_vehicleSaleInfoRepairViewRoot, view);
    UpdateItemStorageRepairCardName();
}

void SpeedUpRepairDialogView::SetItemStorageRepairCardView(const Handle<ItemStorageRepairCardView>& view)
{
    _itemStorageRepairCardView = view;
    UiTools::AddChild(_itemStorageRepairCardViewRoot, view);
    UpdateItemStorageRepairCardName();
}

// Runs from both setters and does nothing until both views are there, so the setters may come in
// either order. A replaced view is named again, and the rebind comes last, when both objects sit
// under their roots with the names set.
void SpeedUpRepairDialogView::UpdateItemStorageRepairCardName()
{
    if (!_itemStorageRepairCardView || !_vehicleSaleInfoRepairView)
        return;
    _itemStorageRepairCardView->GetObject().SetName("ItemStorageRepairCardView");
    _vehicleSaleInfoRepairView->GetObject().SetName("VehicleSaleInfoRepairView");
    Saver().Rebind();
}

Ref<IPresenter> SpeedUpRepairDialogView::CreatePresenter()
{
    return MakeRef<SpeedUpRepairDialogRepairPresenter>(*this);
}

void UseRepairDialogView::SetItemType(ItemType type)
{
    _descriptionLabel->SetSourceString(DialogsKeyBuilder::BuildUseRepairDialogDescriptionKey(type));
}

void UseRepairDialogView::SetCanRepair(const Ref<ICommandData>& data)
{
    _repairCommandDataWidget->SetCommandData(data);
}

void UseRepairDialogView::SetItemCapacity(std::int64_t capacity)
{
    // The parameter is HealthPoint and not the card's type, because the text tells what the card
    // restores. SetItemType picks the sentence that these values go into.
    _descriptionLabel->AddParameters({{TextParameters::ItemTypeText, ItemType::HealthPoint}, {TextParameters::Num1, capacity}});
}

Ref<IPresenter> UseRepairDialogView::CreatePresenter()
{
    return MakeRef<UseRepairDialogPresenter>(*this);
}
}
