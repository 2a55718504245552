#pragma once

#include "world/interface/IParkingIndicator.h"
#include "world/missionlogic/parking/ParkingObject.h"

namespace Autoryn::World
{
/// Tells the player, now and then, that the vehicle faces the wrong way.
class WrongDirectionWarning
{
public:
    static constexpr double Delay = 4.0; // Real seconds between warnings

    /// Takes the result of a failed parking test.
    void Report(ParkingState state);

private:
    std::optional<double> _lastTime;
};

/// One user's share of the parking indicator: it hides the indicator only if it has shown it.
class ParkingProgress
{
public:
    static constexpr float Height = 4.0f; // Metres above the place

    void Show(const Vector3& worldPoint, IconEnum icon);
    void Hide();
    static void SetFill(float amount);

private:
    bool _showed = false;
};
}
