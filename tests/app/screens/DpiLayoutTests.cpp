// The loading screen on screens of other shapes than the 16:9 that the interface is laid out for.

#include "../map/MapGame.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/root/core/UiRoot.h"

namespace Autoryn::Economy
{
namespace
{
template <int Width, int Height>
class ScreenShape : public Testing::MapGame
{
protected:
    ScreenShape() : MapGame({.Width = Width, .Height = Height, .Render = false}) {}

    static RectTransform& Part(std::string_view path)
    {
        for (const Handle<RectTransform>& rect : Ui::UiRoot::Instance().GetObject().GetComponentsInChildren<RectTransform>())
            if (rect->GetObject().Path().ends_with(path))
                return *rect;
        throw std::runtime_error("nothing shows " + std::string(path));
    }

    struct Expected
    {
        float Kept;      // The teacher and the car: the screen's dots per canvas unit, against 16:9
        float Logo;      // The share of the height
        float NoteWidth; // The screen's width in inches, against 16:9
    };

    /// On the loading screen of the first mission.
    void Check(const Expected& expected)
    {
        Play("click StartButton\nuntil window PauseMenu\nclick Actions/StartButton\nuntil window LoadingMenu\nwait 0.3");
        EXPECT_NEAR(Part("LoadingWindowView/Logo").GetTransform().LocalScale().y, expected.Logo, 0.01f);
        EXPECT_NEAR(Part("LoadingWindowView/Note/Text").Size().x, 768.0f * expected.NoteWidth, 1.0f);
        EXPECT_NEAR(Part("LoadingWindowView/Note/Teacher").Size().x, 56.0f * expected.Kept, 0.5f);
        EXPECT_NEAR(Part("Progress/Track/Done/Car").GetTransform().LocalScale().x, expected.Kept, 0.01f);
        // The tip, fitted in the box that the note gives it, is as large as fits.
        Label& tip = *Part("Note/Text/Tip").GetObject().GetComponent<Label>();
        const float size = tip.FontSize();
        EXPECT_FALSE(tip.IsOverflowing() || tip.IsTruncated()) << tip.Text();
        tip.SetFontSize(size + 0.05f);
        EXPECT_TRUE(size == 24.0f || tip.IsOverflowing() || tip.IsTruncated()) << size << " " << tip.Text();
        tip.SetFontSize(size);
    }
};

using Standard = ScreenShape<1280, 720>;
using Squarer = ScreenShape<1024, 768>;
using Wider = ScreenShape<2400, 1080>;

TEST_F(Standard, KeepsTheLayoutAsItIs)
{
    Check({.Kept = 1.0f, .Logo = 1.0f, .NoteWidth = 1.0f});
}

// The canvas shrinks to fit the width: the teacher and the car grow back to their size, the logo to its share of the height,
// and the note narrows with the screen.
TEST_F(Squarer, KeepsTheTeacherAndTheCarAndNarrowsTheNote)
{
    Check({.Kept = 1.3337f, .Logo = 1.3333f, .NoteWidth = 0.75f});
}

TEST_F(Wider, WidensTheNoteOnly)
{
    Check({.Kept = 1.0f, .Logo = 1.0f, .NoteWidth = 1.25f});
}
}
}
