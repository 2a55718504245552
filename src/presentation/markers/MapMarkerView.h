#pragma once

#include "core/geometry/Vector3g.h"
#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
class MapElementWidget;
}

namespace Autoryn::Presentation
{
/// An icon on one of the maps, which places it.
class AbstractMapMarkerView : public AbstractAnimatorView
{
public:
    AUTORYN_REFLECTED(AbstractMapMarkerView);

    /// One of the types of `MapMarkerSettings`.
    virtual void SetType(const std::string& type) = 0;
    void SetPosition(Vector3g position) const;
    void SetAngle(float degrees) const;
    /// Whether it stays on the map's edge when its place is out of sight.
    void SetCanBeClamped(bool canBeClamped) const;
    void DestroyView(bool) override { AbstractAnimatorView::DestroyView(true); }

protected:
    Handle<MapElementWidget> _mapMarkerWidget;
    Handle<Image> _iconImage;
};
}
