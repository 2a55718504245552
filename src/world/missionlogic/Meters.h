#pragma once

#include "platform/base/Event.h"
#include "platform/script/Script.h"

namespace Autoryn::Economy
{
class City;
}

namespace Autoryn::World
{
class Vehicle;

/// One of the five things that a mission can measure. Each exists once, is shown while its object is active, and is reset and
/// hidden when any mission ends.
class MissionMeter : public Component
{
public:
    bool IsShown() const { return IsActiveAndEnabled(); }
    void SetShown(bool shown) { GetObject().SetActive(shown); }
    /// Hides it, with its values as they were at first.
    void Reset();

    Event<bool> ShownChanged;

    Handle<Script> Fsm; // The script that has set it, and gets its events

protected:
    virtual void ResetValues() = 0;
    void Send(const ScriptEvent& event) const;

    void OnCreated() override;
    void OnEnabled() override { ShownChanged.Raise(true); }
    void OnDisabled() override { ShownChanged.Raise(false); }

    Connections _connections;

private:
    void Follow(const Ref<Economy::City>& city);

    Connection _missionFinished;
};

/// So many of so many.
class Counter final : public MissionMeter
{
public:
    static Handle<Counter> Instance();

    /// Between ampersands. It also names the icon.
    const std::string& TitleKey() const { return _titleKey; }
    void SetTitleKey(std::string key);
    int64_t CurrentValue() const { return _currentValue; }
    void SetCurrentValue(int64_t value);
    int64_t RequiredValue() const { return _requiredValue; }
    void SetRequiredValue(int64_t value);

    Event<> TitleKeyChanged;
    Event<> CurrentValueChanged;
    Event<> RequiredValueChanged;

private:
    void ResetValues() override;

    std::string _titleKey;
    int64_t _currentValue = 0;
    int64_t _requiredValue = 0;
};

struct TimerSettings
{
    bool Visible = true;
    float TimeLeft = 10.0f;       // Seconds
    float TimeLimit = 10.0f;      // Seconds that it was set to count down from
    std::string TimeLeftVariable; // Of the script; empty for none
    ScriptEvent TimeOutEvent;
};

/// Counts down while the game is on.
class Timer final : public MissionMeter, public TimerSettings
{
public:
    static Handle<Timer> Instance();

    void ResetValues() override { static_cast<TimerSettings&>(*this) = {}; }

private:
    void OnUpdate() override;
};

struct SpeedLimitSettings
{
    bool IsVisible = false;
    bool HideAfterEvent = true;
    float HigherLimit = 10000.0f; // km/h; reversing is negative
    float LowerLimit = -10000.0f;
    ScriptEvent HigherEvent;
    ScriptEvent LowerEvent;
    ScriptEvent InsideEvent;
    ScriptEvent OutsideEvent;
};

/// Watches the player's speed. Each event is sent once at most.
class SpeedLimit final : public MissionMeter, public SpeedLimitSettings
{
public:
    static Handle<SpeedLimit> Instance();
    /// In km/h; 0 without a vehicle.
    static float PlayerSpeed();

private:
    void ResetValues() override { static_cast<SpeedLimitSettings&>(*this) = {}; }
    void OnUpdate() override;
};

/// Counts the metres that the player drives, also while it is hidden.
class Odometer final : public MissionMeter
{
public:
    static constexpr float DefaultDistance = 10.0f;

    static Handle<Odometer> Instance();

    float CurrentDistance() const { return _currentDistance; }

    float Distance = DefaultDistance;
    ScriptEvent DistanceReachedEvent;

private:
    void ResetValues() override;
    void OnCreated() override;
    void OnUpdate() override;
    void Follow(const Handle<Vehicle>& vehicle);

    float _currentDistance = 0.0f;
    Connection _travelled;
};

/// How far it is to the nearest of some targets. Its widget does the measuring.
class Distancemeter final : public MissionMeter
{
public:
    using TargetList = std::vector<Handle<Transform>>;

    static Handle<Distancemeter> Instance();

    const TargetList& Targets() const { return _targets; }
    void SetTargets(TargetList targets) { _targets = std::move(targets); }
    void AddTargets(const TargetList& targets) { _targets.insert(_targets.end(), targets.begin(), targets.end()); }
    void RemoveTargets(const TargetList& targets);

    bool ColorOnly = false;
    float Distance = 0.0f; // Metres
    float MinDistance = 30.0f;
    float MaxDistance = 100.0f;

private:
    void ResetValues() override;

    TargetList _targets;
};
}
