#pragma once

#include "platform/canvas/CanvasComponent.h"

#include <string>

namespace Autoryn
{
/// Moves its object's rectangle to another place while the screen is taller than it is wide, in the notation of
/// RectTransform::SetPlace, and back to the one it had when the screen turns across again.
class UprightPlace final : public CanvasComponent
{
public:
    AUTORYN_REFLECTED(UprightPlace);

    const std::string& Place() const { return _place; }
    void SetPlace(const std::string& place);

    static bool IsUpright(Vector2 screenSize) { return screenSize.y > screenSize.x; }

protected:
    void OnEnabled() override;

private:
    void OnUpdate() override;
    void Apply(bool force);

    std::string _place;
    std::string _across; // The place that it had
    bool _isApplied = false;
    bool _wasUpright = false;
};
}
