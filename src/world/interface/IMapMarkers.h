#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Event.h"

namespace Autoryn
{
class SceneObject;
}

namespace Autoryn::World
{
AUTORYN_ENUM(RenderMapProfile, MiniMap = 1, WorldMap = 2);

/// The picture behind both maps, as missions and the route see it. Its camera draws the layer "WorldMap".
class IMapMarkers : public virtual Object
{
public:
    /// None until the interface has put its map here.
    static Handle<IMapMarkers> Current();
    static void SetCurrent(const Handle<IMapMarkers>& map);
    /// Raised after a profile has been applied, even the same one.
    static Event<RenderMapProfile>& ProfileSwitched();

    virtual RenderMapProfile RenderProfile() const = 0;

    /// Puts an icon over the object, unless it has one. Of two icons, that with the higher order is on top.
    virtual void AddMarker(const Handle<SceneObject>& target, std::string_view type, int sortingOrder) = 0;
    virtual void RemoveMarker(const Handle<SceneObject>& target) = 0;
    virtual bool ContainsMarker(const Handle<SceneObject>& target) const = 0;
    virtual void ClearMarkers() = 0;
};
}
