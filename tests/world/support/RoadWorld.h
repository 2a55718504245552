/*
 * Sets up a free-ride game with the player's car, and lets road tests change the game's status,
 * move the car, hand a road graph to a system and pass time. The car and the state source are
 * members, so they exist before the constructor's body starts the game and registers them.
 */
#pragma once

#include "core/geometry/Conversions.h"
#include "economy/core/GameInfo.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/support/TinyConfig.h"
#include "platform/base/MainThread.h"
#include "world/engine/location/Location.h"
#include "world/navigation/graph/WaypointsRoot.h"
#include "world/support/TestRoads.h"
#include "world/support/TestVehicles.h"
#include "world/vehicles/PlayerVehicle.h"

namespace Autoryn::Testing
{
/// A game in progress on flat ground, with the player's car at the origin.
struct RoadWorld : Economy::TinyConfigTest
{
    struct GameState : Economy::IGameStateSource
    {
        Economy::GameStatus Status() const override { return Current; }
        Economy::GameMode Mode() const override { return Economy::GameMode::Freeride; }
        bool IsSplashScreen() const override { return false; }
        bool IsTiresBurnedStateActive() const override { return false; }
        Ref<Economy::IMission> SelectedMission() const override { return {}; }

        Economy::GameStatus Current = Economy::GameStatus::Game;
    };

    RoadWorld()
    {
        Start();
        Economy::GameInfo::Initialize(Game);
        World::SetCurrentPlayerVehicle(Car);
    }

    void SetStatus(Economy::GameStatus status) const
    {
        Game->Current = status;
        // GameInfo has to be told to take in the new status.
        Economy::GameInfo::Recompute();
    }

    void PutPlayer(const Vector3& position, float yaw = 0.0f) const
    {
        // Moves both the car in the scene and its record in the garage, so that the two agree.
        Car->MoveTO(position, FromEuler(0.0f, yaw, 0.0f));
        Economy::CurrentPlayer().GetGarage()->SelectedVehicleInfo()->SetPosition(Core::ToVector3g(position));
    }

    template <class System>
    static void Open(System& system, const TestRoads& roads)
    {
        const auto root = SceneObject::Create("Roads")->AddComponent<World::WaypointsRoot>();
        root->Graph = roads.Graph;
        system.Initialize(MakeRef<World::Location>(), root);
    }

    /// Workers finish between frames.
    static void Run(float seconds)
    {
        // Plays 50 frames a second: 1.5 seconds make 75, and less than a hundredth of a second
        // makes none.
        for (int frame = RoundToInt(seconds * 50.0f); frame > 0; --frame)
        {
            Workers::WaitUntilIdle();
            FrameLoop::Instance().RunFrame(0.02f);
        }
    }

    // Declared before Car, so it is built first and destroyed last.
    TestVehicles Vehicles;
    Ref<GameState> Game = MakeRef<GameState>();
    Handle<World::Vehicle> Car = TestVehicles::Spawn("Car");
};
}
