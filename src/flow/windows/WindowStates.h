#pragma once

#include "control/WindowType.h"
#include "flow/FsmHelper.h"

namespace Autoryn::Economy
{
class AbstractLoadProgressEvent;
}

namespace Autoryn::Flow
{
/// Covers the screen while it is current.
class FadeState final : public Control::State
{
public:
    /// Seconds to cover the screen on entry, and to uncover it afterwards.
    FadeState(float durationIn, float durationOut)
        : State(Control::Return::No), _durationIn(durationIn), _durationOut(durationOut)
    {
    }

private:
    void DoActivate() override;
    void DoDeactivate() override;

    float _durationIn;
    float _durationOut;
};

/// Shows one window, with or without the top panel.
class WindowState : public Control::State
{
public:
    WindowState(Control::WindowType type, Control::Return canProcessReturn, Machine nestedFsm = nullptr)
        : State(canProcessReturn, std::move(nestedFsm)), _windowType(type)
    {
    }

    Control::WindowType GetWindowType() const { return _windowType; }
    bool GetTopPanelVisible() const;

protected:
    void DoActivate() override;
    void DoDeactivate() override;
    std::string GetStateName() const override { return ": " + EnumName(_windowType); }

private:
    Control::WindowType _windowType;
};

/// The views of its machine's windows exist only while it is active.
class WindowContainerState : public Control::State
{
public:
    explicit WindowContainerState(Machine windows) : State(Control::Return::No, std::move(windows)) {}

protected:
    void DoActivate() override;
    void DoDeactivate() override;
};

/// Keeps the screen awake. The loading screen's atlas leaves the device as it ends, before the next screen is drawn.
class LoadingState : public WindowContainerState
{
public:
    explicit LoadingState(Machine windows, bool isFollowedByLoading = false)
        : WindowContainerState(std::move(windows)), _isFollowedByLoading(isFollowedByLoading)
    {
    }

private:
    void DoActivate() override;
    void DoDeactivate() override;

    bool _isFollowedByLoading; // The loading screen comes next, and draws the same atlas
};

class SplashScreenState final : public LoadingState
{
public:
    explicit SplashScreenState(Machine windows) : LoadingState(std::move(windows), true) {}
};

class MenuState final : public Control::State
{
public:
    explicit MenuState(Machine windows) : State(Control::Return::Yes, std::move(windows)) {}

private:
    void DoActivate() override;
};

/// The player is in the town.
class GameFsmState final : public Control::State
{
public:
    explicit GameFsmState(Machine windows) : State(Control::Return::Yes, std::move(windows)) {}

    bool IsVehicleBroken = false;
    bool CanRestart = false;
    bool IsNextMission = false;

private:
    void DoActivate() override;
    void DoDeactivate() override;
};

class GarageWindowState : public WindowState
{
public:
    explicit GarageWindowState(Machine faces)
        : WindowState(Control::WindowType::GarageMenu, Control::Return::Yes, std::move(faces))
    {
    }

protected:
    void DoActivate() override;
    void DoDeactivate() override;
    /// The garage scene and camera, with no change of car.
    void ActivateGarage();
};

/// The garage as it is entered from the map, to upgrade a vehicle for a mission.
class GarageUpgradesWindowState final : public GarageWindowState
{
public:
    using GarageWindowState::GarageWindowState;

private:
    void DoActivate() override;
    void DoDeactivate() override;
};

class CarsMenuState final : public WindowState
{
public:
    explicit CarsMenuState(Machine dialogs) : WindowState(Control::WindowType::CarsMenu, Control::Return::Yes, std::move(dialogs))
    {
    }

private:
    void DoActivate() override;
};

/// The store, which opens on one of its groups.
class StoreWindowState final : public WindowState
{
public:
    explicit StoreWindowState(Machine dialogs)
        : WindowState(Control::WindowType::StoreMenu, Control::Return::Yes, std::move(dialogs))
    {
    }

    void SetStoreViewState(Control::StoreViewState state, bool immediate) const;
};

/// Shows how far a load has come.
class LoadingWindowState final : public WindowState
{
public:
    LoadingWindowState() : WindowState(Control::WindowType::LoadingMenu, Control::Return::Yes) {}

    void ProcessEvent(const Economy::AbstractLoadProgressEvent& progress) const;
};

/// The HUD.
class InGameState final : public WindowState
{
public:
    explicit InGameState(Machine mission) : WindowState(Control::WindowType::HudMenu, Control::Return::Yes, std::move(mission)) {}

private:
    void DoActivate() override;
    void DoDeactivate() override;
};

/// The map. It opens on the pack of the selected vehicle.
class GamePauseState final : public WindowState
{
public:
    explicit GamePauseState(Machine selection)
        : WindowState(Control::WindowType::PauseMenu, Control::Return::Yes, std::move(selection))
    {
    }

private:
    void DoActivate() override;
    void DoDeactivate() override;
};
}
