/*
 * Builds a test fixture on the shop screen: a state machine with one resting state and one state
 * per dialog type, updated every frame by a timer. A test posts a request, the machine moves from
 * rest into the matching dialog state, and the accessors read the view from whichever state is
 * current. The static helpers fetch or prepare the current player's cars, parts, offers and
 * missions for use as dialog models.
 */
#pragma once

#include "control/machine/EventListenerFsm.h"
#include "economy/city/City.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/store/CardPurchase.h"
#include "economy/player/store/GameStore.h"
#include "flow/dialogs/DialogState.h"
#include "platform/scene/Resources.h"
#include "presentation/shop/ShopScreen.h"
#include "world/engine/services/AdvertisementsManager.h"

namespace Autoryn::Presentation
{
/// A new player, and a machine that opens any one dialog from rest.
class DialogScreen : public ShopScreen
{
protected:
    DialogScreen()
    {
        _rest = &_machine->AddState(Return::Yes, nullptr);
        _machine->SetCurrentState(*_rest);
        for (const DialogType type : EnumValues<DialogType>())
        {
            auto& dialog = _machine->AddState<Flow::DialogState>(type, Return::Yes, nullptr);
            // No edge joins two different dialogs, so from one dialog the machine can go only to
            // rest or into the same dialog again.
            for (const auto& [from, to] : {std::pair<State*, State*>{_rest, &dialog}, {&dialog, _rest}, {&dialog, &dialog}})
                _machine->AddTransition<Flow::ShowHideDialogTransition>(*from, *to);
        }
        _machine->Activate();
        // The machine updates first, so a view that appears during the update gets its canvas
        // parent in the same frame. A view that already has a parent stays where it is.
        _updates = Timers::EveryFrame([this] {
            _machine->Update();
            if (Dialog() && !Dialog()->GetTransform().Parent())
                UiTools::InsertChild(Canvas(), Dialog(), 0);
        });
        AdvertisementsManager::Instance().Start();
        Run(1.5f);
    }

    template <class Request, class... Args>
    void Open(Args&&... args)
    {
        GameEventSystem::Post<Request>(std::forward<Args>(args)...);
        Run(0.5f);
    }

    /// None at rest.
    Handle<AbstractDialogView> Dialog() const
    {
        const auto* state = As<Flow::DialogState>(&_machine->CurrentState());
        return state ? state->DialogView() : nullptr;
    }

    DialogType Current() const { return Dialog() ? Dialog()->GetDialogType() : DialogType::Unknown; }
    // The state alone is not enough, because a transition may still be running.
    bool IsAtRest() const { return &_machine->CurrentState() == _rest && !_machine->InTransition(); }

    void Press(std::string_view button)
    {
        Click(Dialog(), button);
        Run(0.6f);
    }

    void PressBackKey()
    {
        As<ICanProcessAndroidBackButtonView>(Dialog())->OnAndroidBackButtonClick();
        Run(0.6f);
    }

    static void Own(ItemType type, std::int64_t count)
    {
        // Brings the balance to exactly the given count: with 200 owned and 500 asked it adds 300,
        // with 800 owned it removes 300.
        const std::int64_t change = count - Owned(type);
        change >= 0 ? CurrentPlayer().Inventory()->Add(type, change) : CurrentPlayer().Inventory()->Remove(type, -change);
    }

    template <class T>
    static Ref<T> Registered(Ref<T> entity)
    {
        entity->Register(EntityContainer::Instance());
        entity->Initialize();
        return entity;
    }

    static Ref<Player> ThePlayer() { return RefOf(&CurrentPlayer()); }
    static Ref<VehicleSaleInfo> Car() { return CurrentPlayer().GetGarage()->SelectedVehicleInfo(); }

    static Ref<VehicleSaleInfo> CarForSale()
    {
        return *std::ranges::find_if(CurrentPlayer().GetGarage()->VehiclesSaleInfos(),
                                     [](const auto& car) { return !car->IsPurchased(); });
    }

    static Ref<VehicleComponent> Part(bool isLocked = false)
    {
        return *std::ranges::find_if(Car()->Components(), [&](const auto& part) { return part->IsLocked() == isLocked; });
    }

    static Ref<CardPurchase> CardOnSale()
    {
        GameStore& store = *CurrentPlayer().GetGameStore();
        // Refilled only when empty, so repeated calls do not replace the offers a test already
        // holds.
        if (store.CardPurchases().empty())
            store.UpdatePurchases();
        return store.CardPurchases().at(0);
    }

    static Ref<IMissionPack> Pack()
    {
        // Takes the first pack made for the selected car, or null if there is none. Mission
        // dereferences the result, so it needs such a pack.
        for (const Ref<IMissionPack>& pack : CurrentPlayer().GetCity()->GetMissionPacks())
            if (pack->GetRequiredVehicleId() == Car()->Id())
                return pack;
        return nullptr;
    }

    static Ref<AbstractMission> Mission(std::size_t index = 0) { return As<AbstractMission>(Pack()->Missions().at(index)); }

private:
    Ref<EventListenerFsm> _machine = MakeRef<EventListenerFsm>();
    State* _rest = nullptr;
    Connection _updates;
};
}
