/*
 * Follows label text from markup to laid-out glyphs. ParseRichText turns a string into elements
 * that carry a code or an icon, a size and a tint; the theme's font supplies kerning and glyph
 * images on texture pages; a label wraps, shrinks, cuts or hands on what does not fit. The parser
 * and font tests call those directly, while the label tests build a tree with Show and read the
 * layout again after each change.
 */
#include "CanvasFixture.h"

#include "platform/base/Strings.h"
#include "platform/canvas/Theme.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/canvas/text/Font.h"

using namespace Autoryn;
using TextTest = Testing::CanvasFixture;

namespace
{
// Writes an icon as @, so one string shows which tags were taken, which stayed as text and where
// an icon stands.
std::string Plain(std::string_view text)
{
    std::string plain;
    for (const TextElement& element : ParseRichText(text))
        Utf8::Append(plain, element.Icon ? U'@' : element.Code);
    return plain;
}
}

TEST_F(TextTest, TagsAreReadAndBrokenOnesAreHarmless)
{
    // A tag with a value that cannot be used, or one that is unfinished, stays as written, but a
    // closing tag with nothing to close is dropped. An icon with an unknown name leaves nothing,
    // and each broken byte becomes one replacement character.
    const std::pair<const char*, const char*> cases[] = {
        {"<b>a<br>b</B>", "a\nb"},
        {R"(9<sprite ="ItemType" name="HealthPoint">)", "9@"},
        {R"(<sprite="ItemType" name="Nothing">x<sprite>)", "x"},
        {"1 < 2 <b>> 0", "1 < 2 > 0"},
        {"<size=big>a</size></color>", "<size=big>a"},
        {"<style=Unknown>a<page><color=", "a<page><color="},
        {"<><\xff\xd0", "<><\uFFFD\uFFFD"},
    };
    for (const auto& [text, plain] : cases)
        EXPECT_EQ(Plain(text), plain) << text;
}

TEST_F(TextTest, TagsNestAndMayCloseOutOfOrder)
{
    const auto text = ParseRichText("<size=-6><style=ClightBlue>a<size=50%>b</style></size>c</size>d");
    const Color blue = Theme::Current().ColorOf("blue");
    // From a base of 30, -6 gives 24, and 50% gives 15, half of the base and not of the 24 around
    // it. Closing the style leaves both sizes open, and the first </size> ends only the inner one,
    // so c is back at 24 without a tint.
    const std::pair<float, std::optional<Color>> expected[] = {{24, blue}, {15, blue}, {24, {}}, {30, {}}};
    ASSERT_EQ(text.size(), 4u);
    for (std::size_t i = 0; i < text.size(); ++i)
        EXPECT_EQ(std::pair(text[i].SizeFor(30), text[i].Tint), expected[i]) << i;
}

TEST_F(TextTest, TheFontKernsAndCoversOurLanguages)
{
    Font& font = Theme::Current().FontOf("text");
    EXPECT_LT(font.Kerning('A', 'V'), -0.02f);
    EXPECT_LT(font.Kerning(U'Г', U'о'), -0.02f);
    EXPECT_EQ(font.Kerning('H', 'H'), 0.0f);
    // Letters without a glyph share this image, so comparing addresses tells whether the font has
    // a letter of its own.
    const GlyphImage& missing = font.ImageOf(U'\U0010FFF0');
    for (const char32_t letter : std::u32string(U"ЖёçñßãÈœ¿"))
        EXPECT_NE(&font.ImageOf(letter), &missing);
}

TEST_F(TextTest, GlyphsThatFillAPageGoOnToANewOneWithoutOverlapping)
{
    // These pointers are kept while more glyphs are added, so an image must stay where it is when
    // the font grows.
    std::vector<const GlyphImage*> images;
    Font& font = Theme::Current().FontOf("text");
    for (const auto& [first, last] : {std::pair{U'!', U'\u024F'}, {U'\u0400', U'\u04FF'}})
        for (char32_t code = first; code <= last; ++code)
            if (const GlyphImage& image = font.ImageOf(code); !image.Box.IsEmpty())
                images.push_back(&image);
    std::vector<const Texture*> pages;
    for (const GlyphImage* image : images)
    {
        if (std::ranges::find(pages, image->Page.Get()) == pages.end())
            pages.push_back(image->Page.Get());
        EXPECT_TRUE(image->Uv.X >= 0.0f && image->Uv.Y >= 0.0f && image->Uv.XMax() <= 1.0f && image->Uv.YMax() <= 1.0f);
    }
    // With a single page the test would say nothing about going on to a new one.
    ASSERT_GE(pages.size(), 2u) << images.size() << " glyphs";
    for (std::size_t a = 0; a < images.size(); ++a)
        for (std::size_t b = a + 1; b < images.size(); ++b)
        {
            // Several codes may share one image, which of course overlaps itself, so only
            // different images on the same page are compared.
            const bool shared = images[a]->Page == images[b]->Page && images[a] != images[b];
            ASSERT_FALSE(shared && images[a]->Uv.Overlaps(images[b]->Uv)) << a << " and " << b;
        }
}

TEST_F(TextTest, TextWrapsThenShrinksThenIsCut)
{
    Show(R"("/Text": {"rect": "150 100", "text": "mmmm mmmm mmmm"})");
    Label& label = Get<Label>("Text");
    // At 150 wide each word takes a line of its own. With the height cut to 60 the size drops from
    // 24 to about 19, and once the least scale is 1 the text can only overflow or be cut.
    EXPECT_EQ(label.LineCount(), 3);
    EXPECT_EQ(label.GetLayout().Glyphs.front().Size, 24.0f);

    Get("Text").SetSize({150, 60});
    EXPECT_FALSE(label.IsOverflowing());
    EXPECT_NEAR(label.GetLayout().Glyphs.front().Size, 19.0f, 2.0f);

    label.SetMinScale(1.0f);
    EXPECT_TRUE(label.IsOverflowing());
    EXPECT_FALSE(label.IsTruncated());
    label.SetOverflow(TextOverflow::Ellipsis);
    EXPECT_TRUE(label.IsTruncated());
    EXPECT_EQ(label.LineCount(), 2);
    EXPECT_EQ(label.GetLayout().Glyphs.back().Element.Code, U'…');

    Get("Text").SetSize({0, 0});
    // No room at all must still end in a layout, here of one line.
    EXPECT_EQ(label.LineCount(), 1);
}

TEST_F(TextTest, ALinkedLabelTakesTheRest)
{
    Show(R"("/First": {"rect": "300 60", "text": "a\nb\n<b>c\nd\ne", "Label": {"Linked": "Second"}},
            "/Second": {"rect": "300 60", "Label": {"MinScale": 1}})");
    EXPECT_EQ(Get<Label>("First").LineCount(), 2);
    const TextLayout& rest = Get<Label>("Second").GetLayout();
    // First holds a and b, so c, d and e go on; line breaks yield no glyphs. The bold tag was
    // opened before c and carries over. Three lines do not fit into 60 without shrinking, so
    // Second overflows.
    ASSERT_EQ(rest.Glyphs.size(), 3u);
    EXPECT_TRUE(rest.Glyphs.front().Element.Code == 'c' && rest.Glyphs.front().Element.Bold);
    EXPECT_TRUE(rest.Overflows);
}

TEST_F(TextTest, ACopyKeepsWhatWasChangedAfterTheStyle)
{
    Show(R"("/Text": {"style": "title", "ink": "$red", "Label": {"Size": 50}})");
    EXPECT_EQ(Get<Label>("Text").GetColor(), Theme::Current().ColorOf("red"));
    EXPECT_EQ(Get<Label>("Text").FontSize(), 50.0f);
    // The outline is not given in the tree, so it shows that the style was applied beneath the ink
    // and size that replace its own.
    EXPECT_GT(Get<Label>("Text").Outline(), 0.0f);
}
