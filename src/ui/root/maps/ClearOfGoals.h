#pragma once

#include "platform/canvas/CanvasComponent.h"

#include <array>
#include <optional>
#include <string>
#include <utility>

namespace Autoryn
{
class UprightPlace;
}

namespace Autoryn::World
{
class IVehicle;
}

namespace Autoryn::Ui
{
class MiniMapWidget;

/// Moves its object's rectangle to another place, in the notation of RectTransform::SetPlace, while something that the
/// minimap marks, a sign painted on the ground, the ring that fills while the car waits, or, where it keeps off the car, the
/// player's car lies under it on the screen, so that a remark never hides the goal that it speaks of, nor the car; and back
/// to its own place once that has stayed clear of it for a while. A screen held upright may give it another place to go. A
/// control, which is to stay where the thumb knows it, is seen through instead: with "SeeThrough", it fades to that opacity
/// over the goal, or over the navigator's arrows on the road ahead of the car, and still answers a press; while it is worked, by
/// a finger or a key, it shows whole, as a pedal seen faintly while the keys drove it looked shut off to the player. One that
/// keeps off the route also steps aside from the navigator's line on the road just ahead of the car, and from the road straight
/// before its nose, and may have a third place, "SidePlace", for when the line lies under both of the others, as it does through
/// a turn: it then takes whichever of its places hides the least, the car counting most, then the ring that fills where the car
/// waits, a goal, the line and the road ahead. Away from its own place it holds still the object's UprightPlace, and a screen
/// that turns meanwhile sends it back to its own place for the new shape, from where it looks again for where to stand.
class ClearOfGoals final : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(ClearOfGoals);

    static constexpr double ReturnDelay = 1.5;     // Seconds that its own place must stay clear before it goes back
    static constexpr float RouteReach = 32.0f;     // Metres from the car within which the navigator's line counts
    static constexpr float RoadAheadReach = 18.0f; // Metres from the car's middle to which the road before its nose counts
    static constexpr double WorkedHold = 0.5;      // Seconds that a control stays whole after it was last worked
    static constexpr float TrafficReach = 40.0f;   // Metres from the car within which the town's cars ahead count

    const std::string& Place() const { return _place; }
    void SetPlace(const std::string& place) { _place = place; }
    const std::string& UprightPlace() const { return _uprightPlace; }
    void SetUprightPlace(const std::string& place) { _uprightPlace = place; }
    /// 0 to move aside; otherwise the opacity that it fades to where it stays.
    float SeeThrough() const { return _seeThrough; }
    void SetSeeThrough(float opacity) { _seeThrough = opacity; }
    bool IsAside() const { return _isAside; }
    /// Whether the player's car counts too: a remark or a notice seen while driving hides where the car is, but a page that
    /// waits for a tap while the car stands has nowhere to go that hides less.
    bool KeepsOffCar() const { return _keepsOffCar; }
    void SetKeepsOffCar(bool keeps) { _keepsOffCar = keeps; }
    /// Whether it keeps off the car on an upright screen too: one whose place aside upright lies over the minimap and the
    /// bars would hide more there than the car that it left.
    bool KeepsOffCarUpright() const { return _keepsOffCarUpright; }
    void SetKeepsOffCarUpright(bool keeps) { _keepsOffCarUpright = keeps; }
    /// Whether the navigator's line on the road ahead of the car counts too, as a remark heard while driving should leave in
    /// sight where the car is to go next.
    bool KeepsOffRoute() const { return _keepsOffRoute; }
    void SetKeepsOffRoute(bool keeps) { _keepsOffRoute = keeps; }
    /// Whether the town's cars on the road just ahead of the player's count too, as a notice of the drive should leave in
    /// sight what crosses the car's way.
    bool KeepsOffTraffic() const { return _keepsOffTraffic; }
    void SetKeepsOffTraffic(bool keeps) { _keepsOffTraffic = keeps; }
    const std::string& SidePlace() const { return _sidePlace; }
    void SetSidePlace(const std::string& place) { _sidePlace = place; }
    const std::string& UprightSidePlace() const { return _uprightSidePlace; }
    void SetUprightSidePlace(const std::string& place) { _uprightSidePlace = place; }

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;
    /// Looks again once the frame is done: a control that the keys moved after its update was drawn faint for that frame.
    void OnAfterFrame() override;

    bool CoversGoal(Vector2 min, Vector2 max);
    bool CoversCar(Vector2 min, Vector2 max) const;
    bool CoversTraffic(Vector2 min, Vector2 max) const;
    static bool CoversBody(const World::IVehicle& vehicle, Vector2 min, Vector2 max);
    bool CoversRing(Vector2 min, Vector2 max) const;
    /// The navigator's line ahead of the car, or the road straight before its nose.
    bool CoversRoute(Vector2 min, Vector2 max, bool roadAhead) const;
    void MoveAside(bool aside);
    /// Whether a finger holds the control, or it steers or drives the car, or did so a moment ago.
    bool IsWorked();
    void ShowThrough();

    // Where it may stand while it keeps off the route: at home, aside or at the side.
    enum class Spot
    {
        Home,
        Aside,
        Side
    };
    /// How much lying in this box hides: 0 for nothing, then the road ahead, the line, a goal, the ring and the car.
    int Hides(Vector2 min, Vector2 max);
    const std::string& PlaceOf(Spot spot) const;
    std::pair<Vector2, Vector2> BoxAt(const std::string& place);
    void ChooseSpot(bool appearing = false);
    void MoveTo(Spot spot);
    /// Whether the screen has turned since it left its own place.
    bool HasTurned() const;
    bool LeaveHome(const std::string& to);
    void ComeHome();
    void LetGo();

    std::string _place;
    std::string _uprightPlace; // Where it goes aside on an upright screen; empty for the same place as across
    std::string _home;         // The place that it had when it went aside
    bool _leftUpright = false; // Whether the screen stood upright then
    // What moves it as the screen turns, held still while it stands away from its own place
    Handle<Autoryn::UprightPlace> _turning;
    float _seeThrough = 0.0f;
    std::string _sidePlace;
    std::string _uprightSidePlace;
    bool _keepsOffCar = false;
    bool _keepsOffCarUpright = true;
    bool _keepsOffRoute = false;
    bool _keepsOffTraffic = false;
    bool _isAside = false;
    Spot _spot = Spot::Home;
    Vector2 _homeMin;
    Vector2 _homeMax; // Its own place on the screen, in pixels, as last seen there
    double _clearSince = 0.0;
    std::array<double, 2> _hidAt{-1e9, -1e9}; // When its places aside and at the side last hid something, as last looked at
    // The place aside, in pixels, when it came back as that lay over the car
    std::optional<std::pair<Vector2, Vector2>> _asideOverCar;
    Handle<MiniMapWidget> _miniMap; // Found once it is there
    double _workedAt = -1e9;        // When it was last worked
};
}
