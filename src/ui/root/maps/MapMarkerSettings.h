#pragma once

#include "platform/base/Color.h"
#include "platform/base/Reflection.h"

namespace Autoryn
{
class Sprite;
}

namespace Autoryn::Ui
{
/// How one type of marker looks.
struct MarkerRenderSettings
{
    AUTORYN_REFLECTED(MarkerRenderSettings);

    std::string Type;
    std::string IconTag; // The end of its sprites' names
    Color ArrowColor;    // Of the arrow on the minimap's rim

    Ref<Sprite> SmallIcon; // For the minimap
    Ref<Sprite> BigIcon;   // For the world map
};

class MapMarkerSettings final : public virtual Object
{
public:
    AUTORYN_REFLECTED(MapMarkerSettings);

    /// The resource "MapMarkerSettings".
    static Ref<MapMarkerSettings> Instance();

    /// An unknown type gives an empty record, and so an invisible marker.
    MarkerRenderSettings GetMarkerRenderSettings(std::string_view type) const;

private:
    std::vector<MarkerRenderSettings> _settings;
};
}
