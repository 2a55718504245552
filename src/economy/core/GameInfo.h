#pragma once

#include "economy/core/CustomEvent.h"
#include "platform/base/Enum.h"

#include <optional>

namespace Autoryn::Economy
{
class IMission;

AUTORYN_ENUM(GameMode, None, StartScreen, Freeride, Campaign);
AUTORYN_ENUM(GameStatus, None, MainMenu, Game, GamePause);

struct GameState
{
    Economy::GameMode GameMode = Economy::GameMode::None;
    Economy::GameStatus GameStatus = Economy::GameStatus::None;
};

/// What the model needs to know of the game's state machines. It calls GameInfo::Recompute whenever an answer may have changed.
class IGameStateSource : public virtual Object
{
public:
    virtual GameStatus Status() const = 0;
    virtual GameMode Mode() const = 0;
    virtual bool IsSplashScreen() const = 0;
    virtual bool IsTiresBurnedStateActive() const = 0;
    virtual bool IsCameraSettingsOpen() const { return false; }
    virtual Ref<IMission> SelectedMission() const = 0;
};

/// Tells where the player is: in the menu, playing or paused, and in which kind of mission.
class GameInfo
{
public:
    static void Initialize(Ref<IGameStateSource> source);
    /// The cached states stay as they were.
    static void Uninitialize();
    /// Takes the status and then the mode from the source, raising the event of each that has changed.
    static void Recompute();

    static GameState CurrentState();
    /// The whole pair as it was before the last change of either member.
    static GameState PreviousState();

    /// Listeners get the new value and the previous one.
    static CustomEvent<GameMode, GameMode>& GameModeChanged();
    static CustomEvent<GameStatus, GameStatus>& GameStatusChanged();

    // These ask the source afresh. Without one the game counts as being played.
    static bool IsInGame();
    static bool IsMainMenu() { return !IsInGame(); }
    static bool IsGamePaused();
    static bool IsPlaying() { return IsInGame() && !IsGamePaused(); }
    static bool IsSplashScreen();
    static bool IsTiresBurnedStateActive();
    /// The game goes on under the camera's settings, but the player is not driving it.
    static bool IsCameraSettingsOpen();
    static Ref<IMission> SelectedMission();

    /// Seconds of play within the step of the model's clock that is under way, or the largest float where nobody counted.
    /// The step is the wall clock's, which also holds loads, fades, pauses and frames too slow to be played in full.
    static float PlayedInStep();
    static void SetPlayedInStep(std::optional<float> seconds);

    static bool InFreeride() { return CurrentState().GameMode == GameMode::Freeride; }
    static bool InCampaign() { return CurrentState().GameMode == GameMode::Campaign; }
};
}
