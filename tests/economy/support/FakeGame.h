/*
 * Answers the game's state questions from two public fields that a test sets directly, and records
 * the sounds it is asked to play.
 */
#pragma once

#include "economy/city/GameSounds.h"
#include "economy/core/GameInfo.h"
#include "economy/missions/IMission.h"

namespace Autoryn::Economy
{
/// Stands in for the game's state machines and its sound manager.
struct FakeGame : IGameStateSource, ISoundPlayer
{
    GameStatus Status() const override { return CurrentStatus; }
    GameMode Mode() const override { return CurrentMode; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    // Null means that no mission is selected, so callers under test take that path.
    Ref<IMission> SelectedMission() const override { return nullptr; }
    // Keeps the names in call order, repeats included, and ignores the number.
    void PlaySound(const std::string& name, float) override { Sounds.push_back(name); }
    std::vector<std::string> ManOuchSoundNames() const override { return {"Ouch", "Argh"}; }

    GameStatus CurrentStatus = GameStatus::Game;
    GameMode CurrentMode = GameMode::Freeride;
    std::vector<std::string> Sounds;
};
}
