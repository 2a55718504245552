#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class Collider;
class Renderer;
}

namespace Autoryn::World
{
AUTORYN_ENUM(TrafficLightState, Green, Yellow, Red);

/// One signal. Traffic stops before its trigger, and the player is rewarded for entering it on green.
class TrafficLight final : public Component
{
public:
    AUTORYN_REFLECTED(TrafficLight);

    /// All that exist, oldest first.
    static const std::vector<Handle<TrafficLight>>& TrafficLights();

    TrafficLightState State() const { return _currentState; }
    void SetState(TrafficLightState state);

    /// Whether a car with these Euler angles heads the way that the signal governs.
    bool WillCollideByAngle(const Vector3& eulerAngles) const;
    static float GetAbsMinAngleDiff(float angle);

    Handle<Collider> TrafficLightCollider; // A trigger that looks the way the traffic goes
    Handle<Renderer> GreenLightObject;
    Handle<Renderer> YellowLightObject;
    Handle<Renderer> RedLightObject;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnUpdate() override;
    void ShowLamp(std::optional<TrafficLightState> state) const;
    void OnTriggerEntered(const Collider& other);

    TrafficLightState _currentState = TrafficLightState::Red;
    bool _playerCrossOnGreenLight = false; // The reward of this phase has been paid
    Connection _triggerEntered;
};

/// Gives green to the paths of a junction in turn.
class Crossroad final : public Component
{
public:
    AUTORYN_REFLECTED(Crossroad);

    /// Signals that always show the same colour.
    struct Path
    {
        AUTORYN_REFLECTED(Path);

        float GreenTime = 0.0f; // Seconds
        float YellowTime = 0.0f;
        std::vector<Handle<TrafficLight>> TrafficLights;
    };

    /// All red, and switching from the first path.
    void Reset();
    /// Both throw for a path that does not exist.
    void SetPathTrafficLightsState(int pathNum, TrafficLightState state);
    TrafficLightState GetPathTrafficLightsState(int pathNum) const;

    bool AutoSwitching = true;
    bool IsHeld = false; // By a mission, whose lights outlast a pause or a menu. `Reset` lets go
    std::vector<Path> Pathes;

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    void OnUpdate() override;

    int _currentPathNum = 0;
    float _time = 0.0f; // In the current phase
    Connection _gameStatusChanged;
};
}
