#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/canvas/Insets.h"

#include <map>
#include <vector>

namespace Autoryn
{
class Texture;

/// A named picture in an atlas. Its measures are in canvas units. Names are unique across all atlases.
class Sprite : public virtual Object
{
public:
    /// Empty for an unknown name. "white" always exists: a plain colour that stretches to any size.
    static Ref<Sprite> Find(std::string_view name);
    /// Every sprite of one atlas, by name.
    static std::vector<Ref<Sprite>> InAtlas(std::string_view atlas);
    /// The pages that hold sprites of this atlas and of no other.
    static std::vector<std::string> PagesOnlyOf(std::string_view atlas);
    /// The screen's pixels to a canvas unit, where the canvases draw: a page whose sprites all have at least twice as
    /// many pixels to a unit, and so are drawn at half their size or less, gives the device only its mipmaps from the
    /// finest that they reach. 0 until it is known keeps every page whole.
    static void SetScreenScale(float pixelsPerUnit);
    /// Where the sprite is drawn, the target's pixels to one of its units: its page keeps the mipmaps that the most of them
    /// call for, however few the screen has. A canvas's image tells it so whenever it is laid out, as does a sprite drawn in
    /// the world.
    void DrawnWith(float pixelsPerUnit) const;

    float Aspect() const { return Size.x / Size.y; }
    /// A sprite with a border stretches in nine slices.
    bool HasBorder() const { return Border != Insets(); }
    /// Loads the atlas page on first use. Empty for a plain colour.
    Ref<Texture> GetTexture() const;
    void ReleaseTexture() const { _texture = nullptr; }
    /// Empty until GetTexture loads it.
    const Ref<Texture>& LoadedTexture() const { return _texture; }

    std::string Name;
    std::string Atlas;
    std::string Page; // The texture's content path
    Rect Uv;          // v = 0 at the page's top
    Vector2 Size{1.0f, 1.0f};
    Vector2 Pivot{0.5f, 0.5f}; // As fractions of the size, y up
    Insets Border;
    float PixelsPerUnit = 1.0f;                               // Of its picture on the page, the fewer of the two sides
    std::map<std::string, Vector2, std::less<>> AttachPoints; // From the centre, y up

private:
    mutable Ref<Texture> _texture;
};
}
