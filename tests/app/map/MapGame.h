#pragma once

#include "economy/city/City.h"
#include "economy/config/VehicleRecords.h"
#include "economy/config/WorldRecords.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/IMissionPack.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "economy/player/tutorials/Tutorial.h"
#include "playtest/Interpreter.h"
#include "presentation/windows/PauseGameWindowView.h"
#include "ui/kit/views/ViewFactory.h"
#include <gtest/gtest.h>

namespace Autoryn::Testing
{
/// The whole game for a returning player who needs no tutorials, with short cuts to progress that would take long to play for.
class MapGame : public ::testing::Test
{
protected:
    explicit MapGame(Playtest::SessionOptions options = {.Render = false}) : _session(std::move(options))
    {
        Play("draw off\nuntil window HudMenu");
        SkipTutorials();
        Play("away 600\nwait 2");
        Reload();
    }

    /// Saves and starts again, in the garage.
    void Reload()
    {
        Economy::PlayerManager::SavePlayerState();
        Play("restart\nuntil window GarageMenu");
    }

    void OpenMap()
    {
        Reload();
        Play("click StartButton\nuntil window PauseMenu\nwait 1");
    }

    void Play(const std::string& script) { Playtest::Interpreter(_session).Run(script); }

    /// Closes what is offered, brings the pack's pin into sight and taps it.
    void SelectPack(std::string_view tag)
    {
        Play("through CloseButton");
        for (const Ref<Economy::IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
            if (pack->GetMissionPackInfo().MissionPackTag() == tag && !pack->IsSelected())
            {
                Ui::ViewFactory::GetView<Presentation::PauseGameWindowView>(RefOf(&ThePlayer()))
                    ->SetAutoMovingTarget(pack->GetMissionPackInfo().Position(), false);
                Play(fmt::format("click Pack_{}/PackButton\nwait 1", tag));
            }
    }

    /// Starts the next mission of the first car's parking series from the map, with the school, the missions of the series
    /// before it and the challenge behind the player.
    void StartParking(int passed)
    {
        Own("chevy");
        Pass("school");
        Pass("parking", passed);
        Pass("challenge");
        OpenMap();
        SelectPack("parking");
        Play(fmt::format(
            "click Actions/StartButton\nthrough ConfirmButton\nuntil mission == parking_{}\nuntil window HudMenu\nwait 1",
            passed + 1));
    }

    /// Starts the morning round, the challenge series' third, from the map, with the school and the first car's parking series
    /// behind the player.
    void StartMorningRound()
    {
        Pass("school");
        Pass("parking");
        Pass("challenge", 2);
        OpenMap();
        SelectPack("challenge");
        Play("click Actions/StartButton\nthrough ConfirmButton\nuntil mission == challenge_3\nuntil window HudMenu");
    }

    void TakeRewards()
    {
        Play("through Highlight NextButton OpenButton SpinButton Stage/Cards/SelectButton ConfirmButton CloseButton");
    }

    static Economy::Player& ThePlayer() { return Economy::CurrentPlayer(); }
    static Economy::IMissionPack& SelectedPack() { return *ThePlayer().GetCity()->GetSelectedMissionPack(); }
    static std::int64_t Money() { return ThePlayer().Inventory()->CountOf(Economy::ItemType::Money); }

    static std::int64_t Shortfall(std::string_view vehicleId)
    {
        return ThePlayer().GetGarage()->GetVehicleById(vehicleId)->GetCarInfo()->Cost() - Money();
    }

    static void SkipTutorials()
    {
        for (const auto& [type, tutorial] : ThePlayer().Tutorials())
            tutorial->SetIsCompleted(true);
    }

    /// Marks the first missions of a pack as played, without their rewards.
    static void Pass(std::string_view tag, int count = INT_MAX)
    {
        for (const Ref<Economy::IMissionPack>& pack : ThePlayer().GetCity()->GetMissionPacks())
        {
            for (const Ref<Economy::IMission>& mission : pack->Missions())
            {
                if (mission->MissionTag() != tag || mission->MissionIndex() >= count || mission->IsFinished())
                    continue;
                mission->SetAttemptCount(1);
                mission->SetCompleteCount(1);
                mission->SetFinishedTime(DateTime::UtcNow());
                mission->SetLastFinishedTime(DateTime::UtcNow());
                mission->SetIsShowed(true);
                As<Economy::AbstractMission>(mission)->SetMissionState(Economy::MissionState::Finished);
                ThePlayer().IncrementMissionsPassed(1);
            }
        }
    }

    static void Own(std::string_view vehicleId) { ThePlayer().GetGarage()->GetVehicleById(vehicleId)->Purchase(); }

    static void GiveMoney(std::int64_t amount)
    {
        ThePlayer().SetMoneyLimit(Economy::Player::NoMoneyLimit);
        ThePlayer().Inventory()->Add(Economy::ItemType::Money, amount);
    }

    Playtest::Session _session;
};
}
