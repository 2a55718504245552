/*
 * Checks when the load button of a piece of cargo is allowed, and who places the piece once it is
 * loaded. Cargo feeds a game state of its own into GameInfo, Drive picks the vehicle and its
 * mission, and Lay puts down an item with a CargoProbe that records what its presenter tells it.
 * Set changes the game state and has it worked out again. Events raised on the probe go the other
 * way, to the item.
 */
#include "ShopScreen.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/kinds/GarbageMission.h"
#include "economy/missions/kinds/PickupMission.h"
#include "economy/player/items/ItemQuantityWorldObject.h"
#include "presentation/items/AbstractItemQuantityWorldObjectView.h"

namespace Autoryn::Presentation
{
namespace
{
struct PlayedGame final : IGameStateSource
{
    GameStatus Status() const override { return Current; }
    GameMode Mode() const override { return Kind; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<IMission> SelectedMission() const override { return nullptr; }

    GameStatus Current = GameStatus::Game;
    GameMode Kind = GameMode::Freeride;
};

/// Keeps what its presenter last told it, in place of the physical piece of cargo.
class CargoProbe final : public AbstractItemQuantityWorldObjectView
{
public:
    void SetItemType(ItemType) override {}
    void SetAttachButtonActive(bool active) override { ButtonAllowed = active; }
    // Once true it stays true, so a check at the end of a test catches a change made at any time
    // before.
    void SetIsKinematic(bool kinematic) override { Kinematic = Kinematic || kinematic; }
    void SetPosition(Vector3g, float) override { ++Placings; }

    bool ButtonAllowed = false;
    bool Kinematic = false;
    int Placings = 0;
};

class Cargo : public ShopScreen
{
protected:
    // The member initializers have run by now, so _game exists when GameInfo gets it.
    Cargo() { GameInfo::Initialize(_game); }

    /// Selects a pickup that runs only a mission of that kind, or none.
    template <class Mission>
    void Drive()
    {
        Garage& garage = *CurrentPlayer().GetGarage();
        const auto pickup = std::ranges::find_if(garage.VehiclesSaleInfos(), [](const Ref<VehicleSaleInfo>& vehicle) {
            return vehicle->GetVehicleKind() == VehicleKind::Pickup;
        });
        ASSERT_NE(pickup, garage.VehiclesSaleInfos().end());
        // The mission of the last call is removed first, so the pickup is never left with two.
        if (_mission)
            (*pickup)->RemoveActiveMission(_mission);
        _mission = nullptr;
        // There is no object to make for void, so this branch must not be compiled for it.
        if constexpr (!std::is_same_v<Mission, void>)
        {
            _mission = MakeRef<Mission>();
            (*pickup)->AddActiveMission(_mission);
        }
        // Selected last, when its missions are already right.
        garage.SetSelectedVehicleInfo(*pickup);
    }

    Handle<CargoProbe> Lay(ItemType type)
    {
        const auto item = MakeRef<ItemQuantityWorldObject>(MakeRef<ItemQuantity>(type, 1));
        item->SetPosition({10.0f, 0.0f, 20.0f}, 90.0f);
        item->SetCanBeAttachedSelf(true);
        item->Register(EntityContainer::Instance());
        item->Initialize();
        // Items are kept in the order in which they are laid, which is what Item counts by.
        _items.push_back(item);
        const auto view = SceneObject::Create("Cargo")->AddComponent<CargoProbe>();
        // The probe takes the id of an item that is already registered and initialized; that ties
        // the two together.
        view->SetId(item->Id(), false);
        Run(0.1f);
        return view;
    }

    const Ref<ItemQuantityWorldObject>& Item(std::size_t index) const { return _items.at(index); }

    void Set(GameStatus status, GameMode mode = GameMode::Freeride)
    {
        // Both values are in place before Recompute, so listeners never see a mix of old and new.
        _game->Current = status;
        _game->Kind = mode;
        GameInfo::Recompute();
    }

private:
    Ref<PlayedGame> _game = MakeRef<PlayedGame>();
    Ref<IMission> _mission;
    std::vector<Ref<ItemQuantityWorldObject>> _items;
};

TEST_F(Cargo, GarbageWaitsForAGarbageTruckAndNothingLoadsOutsideAPlayedJob)
{
    Drive<PickupMission>();
    const auto bag = Lay(ItemType::Garbage);
    const auto box = Lay(ItemType::Box);
    EXPECT_FALSE(bag->ButtonAllowed) << "a pickup job takes no garbage";
    EXPECT_TRUE(box->ButtonAllowed);

    Drive<GarbageMission>();
    // A change of vehicle is given a frame to reach the probes; a call of Set needs none.
    Run(0.1f);
    EXPECT_TRUE(bag->ButtonAllowed);

    Set(GameStatus::GamePause);
    EXPECT_FALSE(bag->ButtonAllowed);
    Set(GameStatus::Game, GameMode::Campaign);
    EXPECT_FALSE(bag->ButtonAllowed);
    Set(GameStatus::Game);
    EXPECT_TRUE(bag->ButtonAllowed);
    Drive<void>();
    Run(0.1f);
    EXPECT_FALSE(box->ButtonAllowed) << "a vehicle with no job loads nothing";
    EXPECT_FALSE(box->Kinematic || bag->Kinematic);
}

TEST_F(Cargo, AHiddenPieceHearsAtOnceOfTheModeButOnlyLaterOfThePause)
{
    Drive<GarbageMission>();
    const auto bag = Lay(ItemType::Garbage);
    ASSERT_TRUE(bag->ButtonAllowed);

    bag->SetActive(false);
    Set(GameStatus::Game, GameMode::Campaign);
    EXPECT_FALSE(bag->ButtonAllowed);
    Set(GameStatus::Game);
    EXPECT_TRUE(bag->ButtonAllowed);
    Set(GameStatus::GamePause);
    EXPECT_TRUE(bag->ButtonAllowed) << "the pause waits for the piece to show";
    bag->SetActive(true);
    EXPECT_FALSE(bag->ButtonAllowed);
}

TEST_F(Cargo, ItsButtonLoadsItAndThenItsVehicleAloneCarriesIt)
{
    Drive<GarbageMission>();
    const auto bag = Lay(ItemType::Garbage);
    const Ref<ItemQuantityWorldObject>& item = Item(0);
    bag->PositionChanged.Raise({12.0f, 0.5f, 21.0f}, 45.0f);
    EXPECT_EQ(item->Position(), (Vector3g{12.0f, 0.5f, 21.0f}));
    EXPECT_EQ(item->Angle(), 45.0f);

    bag->Attached.Raise();
    ASSERT_TRUE(item->IsAttached());
    EXPECT_EQ(item->Owner(), CurrentPlayer().GetGarage()->SelectedVehicleInfo());
    EXPECT_FALSE(bag->ButtonAllowed);
    // Neither showing the piece again nor a change of its item may add a placing while it is
    // loaded; unloading must add at least one.
    const int placings = bag->Placings;
    bag->SetActive(false);
    bag->SetActive(true);
    item->Change();
    EXPECT_EQ(bag->Placings, placings) << "a loaded piece is placed by its vehicle";

    bag->Detached.Raise();
    EXPECT_FALSE(item->IsAttached());
    EXPECT_GT(bag->Placings, placings);
}
}
}
