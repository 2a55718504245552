/*
 * Keeps the last known mode and status, the pair before them and the source they come from.
 * Recompute alone refreshes the cached pairs and raises the events, while the Is... questions go
 * straight to the source and can therefore be ahead of the cache.
 */
#include "economy/core/GameInfo.h"

#include "platform/base/Global.h"

#include <limits>

namespace Autoryn::Economy
{
namespace
{
struct State
{
    Ref<IGameStateSource> Source;
    GameState Current;
    GameState Previous;
    float PlayedInStep = std::numeric_limits<float>::max();
    CustomEvent<GameMode, GameMode> ModeChanged;
    CustomEvent<GameStatus, GameStatus> StatusChanged;
};

Global<State> state;

GameStatus DerivedStatus()
{
    return state->Source ? state->Source->Status() : GameStatus::Game;
}

template <class Value>
void Set(Value GameState::*member, Value value, const CustomEvent<Value, Value>& changed)
{
    if (state->Current.*member == value)
        return;
    // The whole pair is saved, and both pairs are up to date before listeners run. When one
    // Recompute changes both members, the previous state ends up with the new status and the old
    // mode.
    state->Previous = state->Current;
    state->Current.*member = value;
    changed.Raise(value, state->Previous.*member);
}
}

void GameInfo::Initialize(Ref<IGameStateSource> source)
{
    state->Source = std::move(source);
    // Raises the events at once if the source differs from the cached state, so listeners that
    // connect later miss them.
    Recompute();
}

void GameInfo::Uninitialize()
{
    state->Source.Reset();
}

void GameInfo::Recompute()
{
    // The local reference keeps the source alive even if a listener calls Uninitialize between the
    // two steps.
    if (const auto source = state->Source)
    {
        Set(&GameState::GameStatus, source->Status(), state->StatusChanged);
        Set(&GameState::GameMode, source->Mode(), state->ModeChanged);
    }
}

float GameInfo::PlayedInStep()
{
    return state->PlayedInStep;
}

void GameInfo::SetPlayedInStep(std::optional<float> seconds)
{
    state->PlayedInStep = seconds.value_or(std::numeric_limits<float>::max());
}

GameState GameInfo::CurrentState()
{
    return state->Current;
}

GameState GameInfo::PreviousState()
{
    return state->Previous;
}

CustomEvent<GameMode, GameMode>& GameInfo::GameModeChanged()
{
    return state->ModeChanged;
}

CustomEvent<GameStatus, GameStatus>& GameInfo::GameStatusChanged()
{
    return state->StatusChanged;
}

bool GameInfo::IsInGame()
{
    return DerivedStatus() != GameStatus::MainMenu;
}

bool GameInfo::IsGamePaused()
{
    return DerivedStatus() == GameStatus::GamePause;
}

bool GameInfo::IsSplashScreen()
{
    return state->Source && state->Source->IsSplashScreen();
}

bool GameInfo::IsTiresBurnedStateActive()
{
    return state->Source && state->Source->IsTiresBurnedStateActive();
}

bool GameInfo::IsCameraSettingsOpen()
{
    return state->Source && state->Source->IsCameraSettingsOpen();
}

Ref<IMission> GameInfo::SelectedMission()
{
    return state->Source ? state->Source->SelectedMission() : nullptr;
}
}
