/*
 * Finds how a type of marker looks in a list loaded as a resource, and adds the sprites that its
 * icon tag names on each request.
 */
#include "ui/root/maps/MapMarkerSettings.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/scene/Resources.h"
#include "ui/kit/base/SpriteManager.h"

namespace Autoryn::Ui
{
namespace
{
Global<Ref<MapMarkerSettings>> instance;
}

AUTORYN_DESCRIBE(MarkerRenderSettings)
{
    type.Field("Type", &MarkerRenderSettings::Type)
        .Field("IconTag", &MarkerRenderSettings::IconTag)
        .Field("ArrowColor", &MarkerRenderSettings::ArrowColor);
}

AUTORYN_DESCRIBE(MapMarkerSettings)
{
    type.Field("Settings", &MapMarkerSettings::_settings);
}

Ref<MapMarkerSettings> MapMarkerSettings::Instance()
{
    // Loaded on first use and kept; a load that gives nothing is tried again at the next call.
    if (!*instance)
        *instance = Resources::Load<MapMarkerSettings>("MapMarkerSettings");
    return *instance;
}

MarkerRenderSettings MapMarkerSettings::GetMarkerRenderSettings(std::string_view type) const
{
    // Case is ignored on both sides, and the first of several matching entries wins.
    const auto found =
        std::ranges::find(_settings, ToLower(type), [](const MarkerRenderSettings& entry) { return ToLower(entry.Type); });
    if (found == _settings.end())
        return {};
    // The icons are set on a copy, so the shared entry stays as it was loaded.
    MarkerRenderSettings settings = *found;
    settings.SmallIcon = SpriteManager::GetMiniMapMarkerIcon(settings.IconTag);
    settings.BigIcon = SpriteManager::GetWorldMapMarkerIcon(settings.IconTag);
    if (!settings.BigIcon)
        settings.BigIcon = settings.SmallIcon;
    return settings;
}
}
