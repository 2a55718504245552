#pragma once

#include "platform/canvas/CanvasComponent.h"

#include <string>

namespace Autoryn::Presentation
{
/// Moves its object's rectangle to another place, in the notation of RectTransform::SetPlace, while the garage shows the
/// selected car under it with no dialog over the garage, so that a remark in the garage never hides the car; and back to
/// its own place as the garage changes.
/// A screen held upright keeps its own places. It stands there after the animators, which may slide its own place.
class ClearOfGarageCar final : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(ClearOfGarageCar);

    const std::string& Place() const { return _place; }
    void SetPlace(const std::string& place) { _place = place; }
    /// Its place aside while the looks are shown, whose strip of tiles reaches under the other place.
    const std::string& StylePlace() const { return _stylePlace; }
    void SetStylePlace(const std::string& place) { _stylePlace = place; }

private:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;

    bool CoversCar() const;
    const std::string& AsidePlace() const;
    void MoveAside(bool aside);

    std::string _place;
    std::string _stylePlace;
    std::string _asidePlace; // The one it took
    std::string _home;       // The place that it had
    bool _isAside = false;
    Vector2 _asidePosition; // Where the other place puts it
};
}
