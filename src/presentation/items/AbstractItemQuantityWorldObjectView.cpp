/*
 * Connects an item lying in the world, or carried as cargo, with its view. The model supplies the
 * item's type, place and angle, while the view reports being attached, detached or moved.
 * Attaching and detaching go through the player's city, and movement is written straight to the
 * model. Whether the attach button shows depends on the selected vehicle, its missions and the
 * state of the game, so it is worked out again when any of these sources reports a change.
 */
#include "presentation/items/AbstractItemQuantityWorldObjectView.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"

namespace Autoryn::Presentation
{
namespace
{
class ItemQuantityWorldObjectPresenter final
    : public AbstractPresenter<ItemQuantityWorldObject, AbstractItemQuantityWorldObjectView>
{
    using AbstractPresenter::AbstractPresenter;

    // Can be empty, which CanShowAttachButton allows for.
    static Ref<VehicleSaleInfo> SelectedVehicle() { return CurrentPlayer().GetGarage()->SelectedVehicleInfo(); }

    void SubscribeEvents() override
    {
        const Garage& garage = *CurrentPlayer().GetGarage();
        Follow(garage.VehicleInfoSelectionChanged, [this] { SetButtonAndPhysics(); });
        Follow(garage.SelectedVehicleChanged, [this] { SetButtonAndPhysics(); });
        Follow(garage.VehicleBeforePositionChanged, [this] { View().SetIsKinematic(false); });
        RegisterDisposable(GameInfo::GameStatusChanged().Connect(this, [this] { SetViewField([this] { SetButton(); }); }));
        RegisterDisposable(GameInfo::GameModeChanged().Connect(this, [this] { SetButton(); }));
        RefreshOn(Model()->Changed);

        // The vehicle is looked up when the item is attached, so the cargo goes to the one
        // selected at that moment.
        Listen(View().Attached, [this] { CurrentPlayer().GetCity()->AttachItemQuantityWorldObject(Model(), SelectedVehicle()); });
        Listen(View().Detached, [this] { CurrentPlayer().GetCity()->DetachItemQuantityWorldObject(Model()); });
        Listen(View().PositionChanged, [this](Vector3g position, float angle) { Model()->SetPosition(position, angle); });
    }

    void SetViewFields() override
    {
        View().SetItemType(Model()->GetItemQuantity()->GetItemType());
        SetButtonAndPhysics();
        PlaceIfLoose();
    }

    void OnIsActiveChanged(bool isActive) override
    {
        // Puts a loose item in its place before the base handles the activation, since the model
        // may have moved while the view was inactive.
        if (isActive)
            PlaceIfLoose();
        AbstractPresenter::OnIsActiveChanged(isActive);
    }

    /// Carried cargo is placed by its holder.
    void PlaceIfLoose()
    {
        // Moving an attached item here would pull it away from the vehicle that carries it.
        if (!Model()->IsAttached())
            View().SetPosition(Model()->Position(), Model()->Angle());
    }

    void SetButton() { View().SetAttachButtonActive(CanShowAttachButton(SelectedVehicle())); }

    void SetButtonAndPhysics()
    {
        SetButton();
        // This presenter only ever passes false, giving the item back to the physics after a
        // change of vehicle or a refresh.
        View().SetIsKinematic(false);
    }

    bool CanShowAttachButton(const Ref<VehicleSaleInfo>& vehicle) const
    {
        // The empty vehicle has to be ruled out first, because the later tests use it.
        if (!vehicle || !Model()->CanBeAttached(*vehicle) || !GameInfo::IsPlaying() || !vehicle->IsAnyActiveMission())
            return false;
        // Garbage needs a fitting mission as well: with only other missions active it gets no
        // button, while any other type passes at once.
        return Model()->GetItemQuantity()->GetItemType() != ItemType::Garbage ||
               std::ranges::any_of(vehicle->ActiveMissions(),
                                   [](const Ref<IMission>& mission) { return Is<GarbageMission>(mission); });
    }
};
}

AUTORYN_REGISTER(AbstractItemQuantityWorldObjectView, AbstractView);

Ref<IPresenter> AbstractItemQuantityWorldObjectView::CreatePresenter()
{
    return MakeRef<ItemQuantityWorldObjectPresenter>(*this);
}
}
