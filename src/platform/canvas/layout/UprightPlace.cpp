/*
 * Swaps a rectangle between two places as the screen turns. `OnUpdate` acts only on a change of
 * orientation, while enabling or setting a new place applies it at once.
 */
#include "platform/canvas/layout/UprightPlace.h"

#include "platform/base/Describe.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/Screen.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(UprightPlace, CanvasComponent)
{
    type.Property("Place", &UprightPlace::Place, &UprightPlace::SetPlace);
}

void UprightPlace::SetPlace(const std::string& place)
{
    _place = place;
    if (_isApplied)
        Apply(true);
}

void UprightPlace::OnEnabled()
{
    Apply(true);
}

void UprightPlace::OnUpdate()
{
    Apply(false);
}

void UprightPlace::Apply(bool force)
{
    const bool upright = IsUpright(Screen::Size());
    if (!force && upright == _wasUpright)
        return;
    RectTransform& rect = RectTransform::Of(*this);
    // After an upright pass the rectangle may hold `_place`; saving that would lose the place to
    // return to.
    if (!_isApplied || !_wasUpright)
        _across = rect.Place();
    _isApplied = true;
    _wasUpright = upright;
    if (!_place.empty() && !_across.empty())
        rect.SetPlace(upright ? _place : _across);
}
}
