#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector.h"
#include "platform/serial/Json.h"
#include <map>

namespace Autoryn::Economy
{
class City;
class IMission;
}

namespace Autoryn::Playtest
{
// What a player could see of the running game.

struct VisibleControl
{
    std::string Path;
    Vector2 Point;         // Where a finger reaches it
    bool Pressable = true; // False while it takes a press and does nothing with it, as while its dialog opens
};

/// The controls that a press would reach: neither hidden nor covered.
std::vector<VisibleControl> VisibleControls();
/// The first of them whose path ends in these names, which others may lie between: "Store/Money/BuyButton".
/// "Highlight" is the control that a tutorial points at.
std::optional<VisibleControl> FindControl(std::string_view name);
std::vector<VisibleControl> FindControls(std::string_view name);
/// The texts of the labels that are active and not faded out.
std::vector<std::string> VisibleTexts();
/// Logs an error if a text on the screen is a key or still has a placeholder.
void CheckTexts();

/// "None" when there is none.
std::string WindowName();
std::string DialogName();
/// Whether no state machine is between two states, and no fade covers the screen.
bool IsAtRest();

/// The running tutorial, or "None", and the path of the control that it points at, or "" while it points at none.
std::pair<std::string, std::string> TutorialFocus();
/// Whether the running tutorial points at the control whose path ends in these names, as for `FindControl`.
bool IsHighlighted(std::string_view name);

/// How much of its limits each attempt at a mission uses, read from the mission's meters after every frame: the stages of
/// its timer, the highest speed and the speed limits, the car's health and the cargo's lives. The meters are reset when a
/// mission ends, so what an attempt used is kept as it was in its last frame.
class LimitsWatch
{
public:
    void Update();
    /// Ends the running attempt as "quit", before the game goes.
    void Leave();

    /// Null while no mission runs.
    Json Running() const;
    /// Of the attempt that ended last, with its result; null before any.
    const Json& Last() const { return _last; }

private:
    /// A meter that counts up to a limit: a stage lasts while it is shown, and a new one starts whenever it is set again.
    struct Stage
    {
        float Used = 0.0f; // Seconds or metres
        float Limit = 0.0f;
        bool IsOpen = true;
    };
    struct SpeedLimitUse
    {
        float Limit = 0.0f; // km/h
        float Reached = 0.0f;
    };
    struct Attempt
    {
        std::string Mission;
        WeakRef<Economy::IMission> Job;      // A job's own clock, where the timer is not used
        std::vector<Stage> Time;             // Of the timer, or of a job's clock
        std::vector<Stage> Distance;         // Of the odometer
        float TopSpeed = 0.0f;               // km/h
        std::optional<SpeedLimitUse> Higher; // The highest speed while it held; of the limit that came closest
        std::optional<SpeedLimitUse> Lower;  // The lowest speed while it held
        bool IsSpeedJudged = false;          // Whether the limit was shown in the last frame
        float HealthAtStart = 0.0f;
        float Health = 0.0f;
        std::map<const void*, int> CargoLives; // Of each piece, as last seen
        int CargoLivesLost = 0;
    };

    void Follow(const Ref<Economy::City>& city);
    void Begin(const Ref<Economy::IMission>& mission);
    void End(std::string_view result);
    static void Sample(Attempt& attempt);
    static void Measure(std::vector<Stage>& stages, bool isShown, float used, float limit);
    static Json Describe(const Attempt& attempt);

    WeakRef<Economy::City> _city;
    Connections _cityEvents;
    std::optional<Attempt> _running;
    Json _last;
};

/// The members are window, dialog, tutorial, tutorials (how many are completed), mission, level, passed, items and vehicle,
/// and with a watch, limits (the running mission's) and last (those of the attempt that ended last).
Json DescribeGame(const LimitsWatch* limits = nullptr);
/// The same with the controls, which take far longer to find.
Json DescribeState(const LimitsWatch* limits = nullptr);
}
