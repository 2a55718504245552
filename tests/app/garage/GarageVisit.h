#pragma once

#include "economy/core/RefLists.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/missions/IMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/tutorials/Tutorial.h"
#include "playtest/Interpreter.h"
#include "playtest/Observer.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
/// The whole game, with a new player in the garage and no tutorial to come. A test sets up what the player owns, and then only
/// clicks.
class GarageVisit : public testing::Test
{
protected:
    GarageVisit() = default;
    /// Draws the game too, into a small window.
    explicit GarageVisit(bool drawn) : _session({.Width = 320, .Height = 180, .Render = drawn}) {}

    void SetUp() override
    {
        Play("until window HudMenu\nrestart\nuntil window GarageMenu");
        for (const auto& [type, tutorial] : CurrentPlayer().Tutorials())
            tutorial->SetIsCompleted(true);
        // The restart left the first mission, whose attempt was saved: the visitor is to have tried none yet.
        for (const Ref<IMission>& mission : CurrentPlayer().GetCampaign()->Missions())
            mission->SetAttemptCount(0);
        Play("wait 1");
    }

    void Play(const std::string& script) { _player.Run(script); }
    void Frame() { _session.RunFrame(); }

    static Ref<VehicleSaleInfo> Car() { return CurrentPlayer().GetGarage()->SelectedVehicleInfo(); }
    static std::int64_t Owned(ItemType type) { return CurrentPlayer().Inventory()->CountOf(type); }
    static void Reopen(TutorialType type) { CurrentPlayer().GetTutorial(type)->SetIsCompleted(false); }

    static void SetMoney(std::int64_t money)
    {
        IItemStorage& inventory = *CurrentPlayer().Inventory();
        inventory.Remove(ItemType::Money, Owned(ItemType::Money));
        inventory.Add(ItemType::Money, money);
    }

    static Ref<VehicleComponent> Part(VehicleComponentType type)
    {
        return FirstOrNone(Car()->Components(), [&](const auto& component) { return component->ComponentType() == type; });
    }

    static Ref<VehicleUpgradeCategory> Category(UpgradeType type)
    {
        return FirstOrNone(Car()->UpgrageCategories(), [&](const auto& category) { return category->GetUpgradeType() == type; });
    }

    static Ref<VehicleUpgrade> Look(UpgradeType type, std::string_view id)
    {
        return FirstOrNone(Category(type)->Upgrades(), [&](const auto& upgrade) { return upgrade->UpgradeId() == id; });
    }

    static void GiveCardsForNextLevel(ICardUpgradable& levels) { levels.AddCards(levels.RemainToNextLevel()); }

    /// Two taps within one frame, faster than any screen can answer the first.
    void DoubleClick(const std::string& name)
    {
        Play("until controls has " + name + "\nwait 1");
        const Vector2 point = Playtest::FindControl(name).value().Point;
        _session.Tap(point);
        _session.Tap(point);
    }

private:
    Playtest::Session _session{{.Render = false}};
    Playtest::Interpreter _player{_session};
};
}
