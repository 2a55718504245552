/*
 * Reads a font with FreeType and serves advances, kerning and distance-field pictures of its
 * glyphs, each worked out on first request and then kept in the font's `Face`. Characters are
 * first turned into glyph indices, by which pairs and pictures are looked up. A picture is
 * rendered into the face's one glyph slot and copied from there to a page that all fonts share, so
 * no other glyph of that face may be loaded in between. Pages remember their glyphs but hold the
 * faces only weakly.
 */
#include "platform/canvas/text/Font.h"

#include "platform/base/Error.h"
#include "platform/base/FunctionRef.h"
#include "platform/base/Global.h"
#include "platform/canvas/text/PairKerning.h"
#include "platform/render/Texture.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_MODULE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <algorithm>
#include <unordered_map>

namespace Autoryn
{
namespace
{
// Both numbers are tied to `FieldReach` in the header: changing one here without the other there
// stops the build.
constexpr int EmPixels = 56;
constexpr int ReachPixels = 10;
static_assert(Font::FieldReach == float(ReachPixels) / EmPixels);

/// Renders a glyph's distance field into the face's slot; false for a blank. Deriving the field from the rendered bitmap is
/// many times quicker than from the outline.
bool RenderField(FT_Face face, unsigned index)
{
    // A glyph such as a space has a bitmap of width 0, which ends the chain before the field is
    // made.
    return FT_Load_Glyph(face, index, FT_LOAD_RENDER | FT_LOAD_NO_HINTING) == 0 && face->glyph->bitmap.width > 0 &&
           FT_Render_Glyph(face->glyph, FT_RENDER_MODE_SDF) == 0;
}

/// Hands on a bitmap's size and its rows tightly packed.
void PutRows(const FT_Bitmap& bitmap, FunctionRef<void(int width, int height, std::span<const std::uint8_t> pixels)> put)
{
    const int width = int(bitmap.width);
    const int height = int(bitmap.rows);
    std::vector<std::uint8_t> pixels(std::size_t(width * height));
    for (int row = 0; row < height; ++row)
        std::copy_n(bitmap.buffer + row * bitmap.pitch, width, pixels.begin() + row * width);
    put(width, height, pixels);
}

/// Packs the glyphs of all faces into rows of a shared texture, so that texts of any weight draw together. Only the device
/// keeps a page's pixels: a device that takes the page anew gets its glyphs rendered again.
class GlyphPages
{
public:
    void Add(const std::shared_ptr<void>& owner, FT_Face face, unsigned index, GlyphImage& image)
    {
        const FT_Bitmap& bitmap = face->glyph->bitmap;
        const int width = int(bitmap.width);
        const int height = int(bitmap.rows);
        // At x 2000, a glyph 60 wide would end at 2060, beyond 2048, so it starts a new row below
        // the tallest glyph of this one.
        if (_x + width > Width)
        {
            _x = 0;
            _y += std::exchange(_rowHeight, 0);
        }
        if (!_page || _y + height > Height)
        {
            // Each page has its own list, shared with its refill function. Glyphs added later thus
            // reach that function, and starting another page leaves the old list intact.
            _placed = std::make_shared<std::vector<Placed>>();
            const auto refill = [placed = _placed](PixelTexture::PutRectangle put) {
                for (const Placed& glyph : *placed)
                    if (!glyph.Owner.expired() && RenderField(glyph.Face, glyph.Index))
                        PutRows(glyph.Face->glyph->bitmap, [&](int width, int height, std::span<const std::uint8_t> pixels) {
                            put(glyph.X, glyph.Y, width, height, pixels);
                        });
            };
            _page = MakeRef<PixelTexture>(Width, Height, TextureFormat::R8, Sampling{}, refill);
            _x = _y = _rowHeight = 0;
        }
        PutRows(bitmap, [&](int, int, std::span<const std::uint8_t> pixels) { _page->Update(_x, _y, width, height, pixels); });
        _placed->push_back({owner, face, index, _x, _y});

        image.Page = _page;
        image.Uv = Rect(float(_x) / Width, float(_y) / Height, float(width) / Width, float(height) / Height);
        // The spare pixel here and below each row keeps a blended sample at a glyph's edge from
        // picking up its neighbour.
        _x += width + 1;
        _rowHeight = std::max(_rowHeight, height + 1);
    }

private:
    // Some 500 glyphs, twice what a tour of every language on offer shows.
    static constexpr int Width = 2048;
    static constexpr int Height = 1024;

    /// A glyph on a page, whose face renders it again for as long as it lives.
    struct Placed
    {
        std::weak_ptr<void> Owner;
        FT_Face Face;
        unsigned Index;
        int X;
        int Y;
    };

    Ref<PixelTexture> _page;
    std::shared_ptr<std::vector<Placed>> _placed;
    int _x = 0;
    int _y = 0;
    int _rowHeight = 0;
};

Global<GlyphPages> glyphPages;
}

// Held by a shared pointer so that the glyph pages can tell when it is gone.
struct Font::Face
{
    struct Glyph
    {
        unsigned Index = 0;
        float Advance = 0.0f;
    };

    // This also frees the library's faces, so `Handle` needs no call of its own. `Bytes` is still
    // alive here, as members go after the destructor's body.
    ~Face() { FT_Done_FreeType(Library); }

    const Glyph& Find(char32_t character)
    {
        // A glyph that fails to load stays in the map with an advance of 0 and is not tried again.
        // Unscaled metrics are in font units: 1024 of 2048 per em is 0.5.
        const auto [entry, isNew] = Glyphs.try_emplace(character);
        if (isNew)
        {
            entry->second.Index = FT_Get_Char_Index(Handle, character);
            if (FT_Load_Glyph(Handle, entry->second.Index, FT_LOAD_NO_SCALE) == 0)
                entry->second.Advance = float(Handle->glyph->metrics.horiAdvance) / Handle->units_per_EM;
        }
        return entry->second;
    }

    std::string Bytes;
    FT_Library Library = nullptr;
    FT_Face Handle = nullptr;
    PairKerning Pairs;
    float CapHeight = 0.7f;
    std::unordered_map<char32_t, Glyph> Glyphs;
    std::unordered_map<std::uint64_t, float> KnownPairs;
    std::unordered_map<unsigned, GlyphImage> Images;
};

Font::Font(std::string fileBytes) : _face(std::make_shared<Face>())
{
    Face& face = *_face;
    // FreeType reads from this memory without copying it, so the bytes must outlive the face, and
    // their address is taken only after the move.
    face.Bytes = std::move(fileBytes);
    const auto* bytes = reinterpret_cast<const FT_Byte*>(face.Bytes.data());
    if (FT_Init_FreeType(&face.Library) || FT_New_Memory_Face(face.Library, bytes, FT_Long(face.Bytes.size()), 0, &face.Handle))
        Fail("The file is not a font");
    // `bsdf` is the FreeType renderer that makes fields from bitmaps, the route `RenderField`
    // takes. The spread is also the margin added on each side.
    const FT_Int reach = ReachPixels;
    FT_Property_Set(face.Library, "bsdf", "spread", &reach);
    FT_Set_Pixel_Sizes(face.Handle, 0, EmPixels);

    // The first call only asks for the length. A font without the table keeps an empty `Pairs`,
    // whose kerning is 0.
    if (FT_ULong length = 0; FT_Load_Sfnt_Table(face.Handle, TTAG_GPOS, 0, nullptr, &length) == 0)
    {
        std::vector<std::uint8_t> table(length);
        FT_Load_Sfnt_Table(face.Handle, TTAG_GPOS, 0, table.data(), &length);
        face.Pairs = PairKerning(std::move(table));
    }
    if (FT_Load_Char(face.Handle, 'H', FT_LOAD_NO_SCALE) == 0)
        face.CapHeight = float(face.Handle->glyph->metrics.horiBearingY) / face.Handle->units_per_EM;
}

Font::~Font() = default;

float Font::CapHeight() const
{
    return _face->CapHeight;
}

float Font::Advance(char32_t character)
{
    return _face->Find(character).Advance;
}

float Font::Kerning(char32_t left, char32_t right)
{
    // The left character fills the upper 32 bits, so "AV" and "VA" have separate entries.
    const auto [entry, isNew] = _face->KnownPairs.try_emplace(std::uint64_t(left) << 32 | right);
    if (isNew)
        entry->second =
            float(_face->Pairs.Between(_face->Find(left).Index, _face->Find(right).Index)) / _face->Handle->units_per_EM;
    return entry->second;
}

const GlyphImage& Font::ImageOf(char32_t character)
{
    const unsigned index = _face->Find(character).Index;
    // Keyed by glyph, so characters that share one, such as all those the face lacks, share a
    // picture. References into the map survive later insertions, so the returned one lasts as long
    // as the font's face.
    const auto [entry, isNew] = _face->Images.try_emplace(index);
    GlyphImage& image = entry->second;
    if (!isNew)
        return image;

    const FT_GlyphSlot slot = _face->Handle->glyph;
    // A blank keeps its empty entry and so is not rendered again.
    if (!RenderField(_face->Handle, index))
        return image;
    const float width = float(slot->bitmap.width);
    const float height = float(slot->bitmap.rows);
    // `bitmap_top` is the height of the top edge above the baseline: with a top of 50 and a height
    // of 60, the box starts 10 pixels below it, at -10/56 em.
    image.Box = Rect(float(slot->bitmap_left) / EmPixels, (float(slot->bitmap_top) - height) / EmPixels, width / EmPixels,
                     height / EmPixels);
    glyphPages->Add(_face, _face->Handle, index, image);
    return image;
}
}
