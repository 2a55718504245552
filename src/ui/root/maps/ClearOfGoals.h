#pragma once

#include "platform/canvas/CanvasComponent.h"

#include <optional>
#include <string>
#include <utility>

namespace Autoryn::Ui
{
class MiniMapWidget;

/// Moves its object's rectangle to another place, in the notation of RectTransform::SetPlace, while something that the
/// minimap marks, a sign painted on the ground, the ring that fills while the car waits, or, where it keeps off the car, the
/// player's car lies under it on the screen, so that a remark never hides the goal that it speaks of, nor the car; and back
/// to its own place once that has stayed clear of it for a while. A screen held upright may give it another place to go. A
/// control, which is to stay where the thumb knows it, is seen through instead: with "SeeThrough", it fades to that opacity
/// over the goal, and still answers a press.
class ClearOfGoals final : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(ClearOfGoals);

    static constexpr double ReturnDelay = 1.5; // Seconds that its own place must stay clear before it goes back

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

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

    bool CoversGoal(Vector2 min, Vector2 max);
    bool CoversCar(Vector2 min, Vector2 max) const;
    void MoveAside(bool aside);

    std::string _place;
    std::string _uprightPlace; // Where it goes aside on an upright screen; empty for the same place as across
    std::string _home;         // The place that it had when it went aside
    float _seeThrough = 0.0f;
    bool _keepsOffCar = false;
    bool _isAside = false;
    Vector2 _homeMin;
    Vector2 _homeMax; // Its own place on the screen, in pixels, as last seen there
    double _clearSince = 0.0;
    // The place aside, in pixels, when it came back as that lay over the car
    std::optional<std::pair<Vector2, Vector2>> _asideOverCar;
    Handle<MiniMapWidget> _miniMap; // Found once it is there
};
}
