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
    /// The screen's pixels to a canvas unit, where the canvases draw, as the quality level's resolution and the window
    /// set it: a page whose sprites all have at least twice as many pixels to a unit gives the device only its mip levels
    /// from the finest that the screen shows. Each page takes its level as it is first loaded, and again only when this
    /// changes. 0 until it is known keeps every page whole.
    static void SetScreenScale(float pixelsPerUnit);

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
