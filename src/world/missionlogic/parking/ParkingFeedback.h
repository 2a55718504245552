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

/// Tells the player, soon after a vehicle has stopped over a place without being taken, what keeps it out: that it stands
/// askew where it would fit if it were straight, or else which side of it is still outside. It takes the hint back as soon as
/// the vehicle no longer stands so, also while it still moves. A mission's places and a job's box tell alike.
class ParkingHint
{
public:
    /// Real seconds that it must stand so first: a car that has come to rest askew stood for two seconds with nothing said.
    static constexpr double Delay = 0.3;
    static constexpr double Repeat = 4.0; // Real seconds between hints while it stays so, each shown for as long
    static constexpr float Askew = 5.0f;  // Degrees off the place's lines, either way round, from which it is told to straighten
    static constexpr float Straight = 1.0f;   // Told so, it is told so until it stands within this
    static constexpr float StillAsFar = 0.1f; // Metres: a side told of is told again while no other is farther out than this

    /// Takes the result of a test of that place. Places that the vehicle is not yet in are left out: its middle outside the
    /// box across, or farther outside it along than half its width.
    void Report(ParkingState state, ParkingObject& place, const IVehiclePhysics& vehicle, const Vector2& extents);
    /// The same for a box of that size centred on the place's origin; `isOut` when the vehicle stands still and not inside.
    void Report(bool isOut, Transform& place, const Vector3& boxSize, const Transform& body, const Bounds& bounds);
    /// The vehicle is now inside: a hint still on the screen would tell it to do what it has done.
    void Taken();
    /// The place is no longer watched, as when the state that watched it is left or its mission ends: a hint about a box that
    /// has gone, such as "The right side is over the line" after the time ran out, must not stay over the screens that follow.
    void Forget();

private:
    /// What the car's stand over the place would be told, or nothing where it does not stand over it. What it was told is
    /// told again while it still holds, so that a car that fits either way is not told one thing and then the other.
    static std::string_view HintFor(const Transform& place, const Vector3& boxSize, const Transform& body, const Bounds& bounds,
                                    std::string_view told);
    void Withdraw();

    Handle<Transform> _place; // The one that it stands over, which is timed
    double _since = 0.0;
    double _placeSeen = 0.0; // When it last stood over it
    std::optional<double> _lastTime;
    std::string _shown;            // The last hint, as it was shown
    std::string _shownKey;         // And its text's key
    Handle<Transform> _shownPlace; // And the place that it speaks of
    std::string _pendingKey;       // What the car's stand would be told now, and since when
    double _pendingSince = 0.0;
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
