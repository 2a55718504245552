/*
 * Passes a marker's position, angle and clamping on to its MapElementWidget, which does the
 * placing on the map. The setters need that widget to be set; the icon is left to the derived
 * classes.
 */
#include "presentation/markers/MapMarkerView.h"

#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "ui/root/maps/MapElementWidget.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractMapMarkerView, AbstractAnimatorView)
{
    type.Field("MapMarkerWidget", &AbstractMapMarkerView::_mapMarkerWidget)
        .Field("IconImage", &AbstractMapMarkerView::_iconImage);
}

void AbstractMapMarkerView::SetPosition(Vector3g position) const
{
    _mapMarkerWidget->SetWorldPosition({position.X, position.Y, position.Z});
}

void AbstractMapMarkerView::SetAngle(float degrees) const
{
    _mapMarkerWidget->SetAngle(degrees);
}

void AbstractMapMarkerView::SetCanBeClamped(bool canBeClamped) const
{
    _mapMarkerWidget->SetCanBeClamped(canBeClamped);
}
}
