#pragma once

#include "control/FsmInfo.h"
#include "control/events/DialogEvents.h"
#include "control/events/GameFlowEvents.h"
#include "control/events/MenuEvents.h"
#include "control/events/TutorialEvents.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/SelectionEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "platform/base/Global.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "playtest/Interpreter.h"
#include "playtest/Observer.h"
#include "presentation/world/WorldContainer.h"

#include <gtest/gtest.h>

namespace Autoryn::Flow
{
/// The whole game at its logo, for a returning player who has seen every tutorial. A frame throws what the game has logged.
class RunningGame : public testing::Test
{
protected:
    explicit RunningGame(bool isDeveloper = false)
    {
        _session.emplace(
            Playtest::SessionOptions{.Game = {.DataFolder = SaveReturningPlayer(), .Developer = isDeveloper}, .Render = false});
    }

    static const Control::FsmInfo& Machines() { return Control::FsmInfo::Instance(); }
    static Ref<Economy::VehicleSaleInfo> Car() { return Economy::PlayerManager::SelectedVehicleSaleInfo(); }

    void Play(const std::string& script) { Playtest::Interpreter(*_session).Run(script); }

    void Settle() { ASSERT_TRUE(_session->WaitUntil(&Playtest::IsAtRest, 30.0f)); }

    /// Posts the event and lets its transitions end.
    template <class T, class... Args>
    void Post(Args&&... args)
    {
        Economy::GameEventSystem::Post<T>(std::forward<Args>(args)...);
        Settle();
    }

    /// Closes whatever greets the player there.
    void EnterGarage()
    {
        Play("until window GarageMenu\nwait 2");
        for (int i = 0; i < 10 && Machines().TopDialog() != Control::DialogType::Unknown; ++i)
            Play("key Escape\nwait 2");
        Play("expect dialog == None");
    }

    TemporaryFolder _folder;
    std::optional<Playtest::Session> _session;

private:
    std::filesystem::path SaveReturningPlayer() const
    {
        using namespace Economy;
        // Ids come from the seeds, which the session starts again from its own seed: the save's must come from another
        // stream, or a later test's game would hand them out again.
        SeedSource::SetSeed(-1);
        Clock::Install(std::make_shared<VirtualClock>());
        DataFolder::Set(_folder.Path());
        Presentation::WorldContainer::LoadSettings();
        CurrentPlayer().UpdateTime(true, 0.0f);
        for (const auto& [type, tutorial] : CurrentPlayer().Tutorials())
            tutorial->SetIsCompleted(true);
        PlayerManager::WriteSaveRecords();
        EntityContainer::Instance().GetPersistanceService()->CommitChanges();
        MainThread::RunUntilIdle();
        ResetGlobals();
        return _folder.Path();
    }
};
}
