#pragma once

#include "economy/core/GameInfo.h"
#include "platform/base/DateTime.h"
#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn::Economy
{
class IMission;
class Player;
}

namespace Autoryn::World
{
class AbstractUpgrade;
class DefaultVehicleController;
class PreviewCamera;
class Vehicle;
}

namespace Autoryn::Presentation
{
class BackgroundSaver;

/// The root of the world. It gives the economy its time, starts the saves, paces the engine, and joins the model to the town.
/// Ask for a save with `PlayerManager::SavePlayerState`; the player's vehicle is `World::CurrentPlayerVehicle`.
class WorldContainer final : public Component
{
public:
    AUTORYN_REFLECTED(WorldContainer);

    /// A gap of this many seconds starts a new session.
    static constexpr float SessionRestartPeriod = 300.0f;
    static constexpr int TimescaleChangesFrameCount = 120;
    /// Real seconds that a ramp of the time scale lasts at most, past the 4 s of its frames at the idle 30 frames a second.
    /// Counted in frames alone, it lasted 12 s at 10 frames a second, and all that while after a drive began or a dialog
    /// closed a car answered the keys at a fraction of their rate.
    static constexpr float TimescaleChangeSecondsMost = 4.5f;

    /// Made from "Prefabs/WorldContainer" on first use, and never again: throws once that one is gone.
    static WorldContainer& Instance();
    /// Installs the preferences as the save's storage, and loads the settings.
    static void LoadSettings();

    /// The parent of the views in the town; inactive in the menu.
    SceneObject& CityRoot() const { return *_cityRoot; }
    const Handle<Transform>& PreviewRoot() const { return _previewRoot; }
    Handle<World::PreviewCamera> GetPreviewCamera() const;

    /// At the origin. None for an unknown id, whose case does not matter.
    Handle<World::Vehicle> CreateVehicleObject(std::string_view vehicleId) const;
    /// Both give none for an upgrade without a template.
    static Handle<World::AbstractUpgrade> GetVehicleUpgradeObjectPrefab(const std::string& upgradeId);
    static Handle<World::AbstractUpgrade> CreateVehicleUpgradeObject(const std::string& upgradeId);
    /// Hands the vehicle, which may be none, to the player's controller.
    void SetPlayerVehicle(const Handle<World::Vehicle>& vehicle) const;

    /// Starts the player's next job.
    void StartJob();

private:
    void OnCreated() override;
    void OnUpdate() override;
    void OnAfterFrame() override;
    void OnQuit() override;
    void OnFocusChanged(bool focused) override;
    void OnPauseChanged(bool paused) override;

    /// Writes the save that is due before the game may end.
    void WriteSave();

    void OnGameStatusChanged(Economy::GameStatus status);
    void OnPlayerLoaded(const Ref<Economy::Player>& player, bool isNew);
    void OnPlayerBeforeUnloaded();
    void ConnectTutorials(Economy::Player& player);
    /// What has changed is saved before a tutorial starts, which would hold the save until its end.
    void OnTutorialStarting();
    /// Seconds since the player's time last moved on, or since the save when it has not yet.
    float TimeGap(const Economy::Player& player) const;
    /// Time moves on in whole seconds, and at once when the clock has been set back.
    bool IsTimeDue(const Economy::Player& player) const;
    /// A clock set back marks the player as a cheat, a change that is saved as any other.
    void NoticeClockSetBack(Economy::Player& player) const;
    void AdvanceTime(Economy::Player& player);
    void StepTimeScale();

    Handle<SceneObject> _cityRoot;
    Handle<Transform> _previewRoot;
    std::string _vehiclesRootPrefab; // The path of a template with a child for each vehicle
    Handle<World::DefaultVehicleController> _playerVehicleController;

    Ref<BackgroundSaver> _saver;
    std::optional<DateTime> _lastPlayerUpdateTime;
    float _playedSinceUpdate = 0.0f; // Seconds of the game's own clock, while it was played in sight
    float _timeScaleTarget = 0.0f;
    int _timeScaleStepsLeft = 0;
    bool _isStoppedByPauseMenu = false;
    Connections _connections;
    Connections _playerConnections;
    Connections _tutorialConnections; // Of the player's tutorials, which a configuration may replace
};
}
