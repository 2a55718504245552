/*
 * Draws generated pictures on a quad in a headless window and checks both the pixels seen and
 * where a texture's data lives: in its file, in memory or on the device. A picture is a function
 * from a position to a colour; Levels turns it into mip levels, Pack turns those into bytes, and
 * the fixture writes them to a temporary folder. Show puts a texture on the quad, and Shoot runs
 * one frame and samples it. The tests share the fixture's window, and they replace it to get a new
 * device, while camera and quad live on. Frames count, because idle textures leave the device
 * after a number of them.
 */
#include "platform/base/MainThread.h"
#include "platform/io/Files.h"
#include "platform/io/TextureFile.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "platform/render/detail/Device.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Resources.h"

#include <fstream>
#include <functional>
#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
using Picture = std::function<Color32(int x, int y)>;

/// Top left, top right and bottom half.
Picture Quarters(int width, int height, const std::array<Color32, 3>& colors)
{
    // The colours are captured by value, so the picture may outlive the arguments. For 4 x 4,
    // pixel (1, 1) takes colour 0, (2, 1) takes colour 1, and rows 2 and 3 take colour 2.
    return [=](int x, int y) { return colors[y < height / 2 ? (x < width / 2 ? 0 : 1) : 2]; };
}

/// Made up, so that a pixel in the wrong place shows.
Color32 Pattern(int x, int y)
{
    // The casts let the channels wrap, so x = 7, y = 0 gives a red of 259 - 256 = 3. Neighbours
    // still differ: (1, 0) is (37, 0, 1) and (0, 1) is (11, 0, 3).
    return Color32(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y % 256),
                   static_cast<std::uint8_t>(x ^ (y * 3)));
}

/// Each level from the full size down: a pixel is the rounded average of the 2 x 2 above it, an odd last row or column left out.
std::vector<std::vector<Color32>> Levels(int width, int height, const Picture& picture, bool all)
{
    // Starts with one empty level, which the next loop fills row by row from the top.
    std::vector<std::vector<Color32>> levels(1);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            levels[0].push_back(picture(x, y));
    // Halves both sides, rounding down, until both are 1; a side that reaches 1 stays there. 7 x
    // 13 gives 3 x 6, 1 x 3 and 1 x 1 after it. Without `all` the loop does not run and the full
    // size stands alone.
    for (int w = width, h = height; all && (w > 1 || h > 1); w = std::max(w / 2, 1), h = std::max(h / 2, 1))
    {
        // This reference is valid until the push_back at the end of the pass, which may move the
        // levels; nothing reads it after that.
        const std::vector<Color32>& above = levels.back();
        std::vector<Color32> level;
        for (int y = 0; y < std::max(h / 2, 1); ++y)
            for (int x = 0; x < std::max(w / 2, 1); ++x)
            {
                // The clamp matters when a side is already 1: both columns are then column 0,
                // which counts twice, and the sum still has four terms. For larger sides 2 * x + 1
                // stays inside, as x ends at w / 2 - 1.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
                const auto average = [&](std::uint8_t Color32::*channel) {
                    // The sum is an int, so four channels of 255 do not overflow. Adding 2 before
                    // dividing by 4 rounds to nearest: 0, 255, 0 and 255 give 512 / 4 = 128.
                    return static_cast<std::uint8_t>((above[y0 * w + x0].*channel + above[y0 * w + x1].*channel +
                                                      above[y1 * w + x0].*channel + above[y1 * w + x1].*channel + 2) /
                                                     4);
                };
                level.push_back(Color32(average(&Color32::R), average(&Color32::G), average(&Color32::B), average(&Color32::A)));
            }
        levels.push_back(std::move(level));
    }
    return levels;
}

// Scales each channel to 5, 6 and 5 bits, rounded to nearest, with red in the top bits. A channel
// of 100 becomes 3227 / 255 = 12 in red and blue and 6427 / 255 = 25 in green.
std::uint16_t Packed565(Color32 color)
{
    return static_cast<std::uint16_t>((color.R * 31 + 127) / 255 << 11 | (color.G * 63 + 127) / 255 << 5 |
                                      (color.B * 31 + 127) / 255);
}

/// A level in the file's layout. In Bc1 each block may have two colours, which it keeps exactly.
std::string Pack(TextureFormat format, int width, int height, const std::vector<Color32>& pixels)
{
    std::string bytes;
    // Appends the value's bytes in the machine's own order. The argument's type decides how many,
    // so callers must pass exactly the width the layout needs.
    const auto add = [&](auto value) { bytes.append(reinterpret_cast<const char*>(&value), sizeof value); };
    if (format == TextureFormat::Bc1)
        for (int by = 0; by < (height + 3) / 4; ++by)
            for (int bx = 0; bx < (width + 3) / 4; ++bx)
            {
                // Pixel i of the block, counted in rows of four. Past the right or bottom edge it
                // repeats the last column or row, so a partial block brings in no extra colour.
                const auto at = [&](int i) {
                    return Packed565(pixels[std::min(by * 4 + i / 4, height - 1) * width + std::min(bx * 4 + i % 4, width - 1)]);
                };
                // `second` ends as the last pixel that differs from the first, or equals the first
                // in a block of one colour. A third colour would be lost here, and its pixels
                // would mostly be picked as the larger one.
                std::uint16_t first = at(0), second = first;
                for (int i = 0; i < 16; ++i)
                    second = at(i) != first ? at(i) : second;
                // The larger first picks the mode of four steps, whose second step is the second colour.
                const std::uint16_t high = std::max(first, second), low = std::min(first, second);
                std::uint32_t picks = 0;
                // Two bits for each pixel, pixel 0 lowest: 0 picks `high` and 1 picks `low`. With
                // one colour all picks stay 0, since the two ends are equal.
                for (int i = 0; i < 16; ++i)
                    picks |= static_cast<std::uint32_t>(at(i) == low && low != high) << (2 * i);
                // Two, two and four bytes make the eight of one block, so 6 x 7 pixels take 2 x 2
                // blocks and 32 bytes.
                add(high), add(low), add(picks);
            }
    else
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
            {
                // Rows follow each other without padding: 7 pixels in Rgb8 take 21 bytes. The
                // formats of whole bytes copy the front of the colour, so R8 keeps red and Rgb8
                // drops alpha.
                const Color32 pixel = pixels[y * width + x];
                if (format == TextureFormat::Rgb565)
                    add(Packed565(pixel));
                else
                    bytes.append(reinterpret_cast<const char*>(&pixel), format == TextureFormat::R8     ? 1
                                                                        : format == TextureFormat::Rgb8 ? 3
                                                                                                        : 4);
            }
        }
    return bytes;
}

/// A camera that sees a quad with the texture filling the middle of its 100 x 100 pixels.
struct Pictures : testing::Test
{
    // The folder has to be known to Resources before a test loads "pictures/NAME", and the
    // subfolder has to exist before WriteTexture puts a file in it.
    Pictures()
    {
        Resources::AddFolder(Folder.Path());
        std::filesystem::create_directories(Folder.Path() / "pictures");
        Eye->IsMain = true;
        Eye->FieldOfView = 90.0f;
        Eye->SetAspect(1.0f);
        Quad->SetMesh(Resources::Require<Mesh>("Quad"));
        Quad->SetMaterial(Resources::Require<Material>("materials/Unlit"));
        // With a field of view of 90 degrees, 10 units are visible at distance 5. The quad's 8
        // units therefore cover 80 of the 100 pixels, from 10 to 90.
        Quad->GetTransform().SetPosition({0, 0, 5});
        Quad->GetTransform().SetLocalScale(Vector3(8.0f));
    }

    /// "pictures/NAME.ktx", with every mip level or only the full size.
    void WriteTexture(std::string_view name, TextureFormat format, int width, int height, const Picture& picture,
                      bool mipLevels = true) const
    {
        std::vector<std::string> levels;
        // w and h follow the level being packed and are halved by the same rule as in Levels. If
        // the two rules differed, Pack would index with the wrong row width.
        for (int w = width, h = height; const std::vector<Color32>&level : Levels(width, height, picture, mipLevels))
        {
            levels.push_back(Pack(format, w, h, level));
            w = std::max(w / 2, 1), h = std::max(h / 2, 1);
        }
        WriteFileAtomically(Path(name), TextureFile::Write(format, width, height, levels));
    }

    // Takes the name without its folder, whereas Show and Texture::Load take it with "pictures/"
    // in front.
    std::filesystem::path Path(std::string_view name) const { return Folder.Path() / "pictures" / (std::string(name) + ".ktx"); }

    // Replaces what the quad showed before, so the former texture is no longer drawn from the next
    // frame on. The returned reference lets a test ask about the texture afterwards.
    Ref<PixelTexture> Show(std::string_view name) const
    {
        Ref<PixelTexture> texture = As<PixelTexture>(Texture::Load(name));
        Quad->Properties().SetTexture("_MainTex", texture);
        return texture;
    }

    // Runs exactly one frame, which the tests on idle textures rely on when they count. The
    // samples stand for top left, top right and bottom left. On a 4 x 4 picture pixel 30 lies at
    // 20.5 / 80 * 4 = 1.025 texels, between the centres of texels 0 and 1, so smoothing blends two
    // texels of the same quarter and leaves its colour as it is.
    std::array<Color32, 3> Shoot() const
    {
        FrameLoop::Instance().RunFrame(0.02f);
        const Bitmap shot = Graphics::ReadScreen();
        return {shot.At(30, 30), shot.At(70, 30), shot.At(30, 70)};
    }

    /// The pixels of the level that the bound texture holds as its own `level`.
    static std::vector<Color32> ReadLevel(int level, int width, int height)
    {
        // Works on whatever 2D texture is bound, so a test calls Bind right before it; a frame may
        // leave another one bound.
        GLint bound = 0, before = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
        GLuint frame = 0;
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        // Attaching a level to a framebuffer makes its stored pixels readable without sampling or
        // filtering. `level` counts from the texture's own first level on the device, which need
        // not be the file's first.
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(bound), level);
        // If the level cannot be attached, these default pixels come back, and the comparison in
        // the test fails instead of the read.
        std::vector<Color32> read(static_cast<std::size_t>(width * height));
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE)
            glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        // The former framebuffer is bound again before the temporary one goes, so that later
        // frames draw where they did before.
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
        glDeleteFramebuffers(1, &frame);
        return read;
    }

    // Members are built in this order and destroyed in reverse: the window exists before the scene
    // objects are created, and the folder outlasts them all.
    TemporaryFolder Folder;
    std::optional<Window> Surface{std::in_place, WindowOptions{.Width = 100, .Height = 100, .Headless = true}};
    Handle<Camera> Eye = SceneObject::Create("Eye")->AddComponent<Camera>();
    Handle<MeshRenderer> Quad = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
};

const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255)};

// Each case draws on a new device, then swaps the device and draws again without another load. No
// copy is held in between, so the second picture has to come from the file.
TEST_F(Pictures, AFileIsStoredInItsFormatAndReadAgainForAnotherDevice)
{
    // 5 and 6 bits keep 100 as 99 and 101.
    const std::array<Color32, 3> rounded{colors[0], Color32(99, 101, 99), colors[2]};
    const struct
    {
        const char* Name;
        TextureFormat Format;
        std::array<Color32, 3> Seen;
    } cases[] = {
        {"rgba", TextureFormat::Rgba8, colors},
        {"rgb", TextureFormat::Rgb8, colors},
        {"small", TextureFormat::Rgb565, rounded},
        {"grey", TextureFormat::R8, {colors[0], Color32(100, 0, 0), Color32(0, 0, 0)}},
    };
    for (const auto& test : cases)
    {
        WriteTexture(test.Name, test.Format, 4, 4, Quarters(4, 4, colors));
        // emplace destroys the old window before it makes the new one, so there are not two
        // devices at once. The camera and the quad stay and are drawn in the new window.
        Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
        const Ref<PixelTexture> texture = Show(std::string("pictures/") + test.Name);
        EXPECT_EQ(texture->Format(), test.Format) << test.Name;
        EXPECT_FALSE(texture->HoldsPixels()) << test.Name << " is read before it is drawn";
        EXPECT_EQ(Shoot(), test.Seen) << test.Name;
        EXPECT_FALSE(texture->HoldsPixels()) << test.Name << " keeps a copy that the device has";

        Surface.reset();
        Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
        EXPECT_EQ(Shoot(), test.Seen) << test.Name << " on another device";
        EXPECT_FALSE(texture->HoldsPixels()) << test.Name;
    }
    // Made in code, with no file behind it, a texture of this format is refused.
    EXPECT_THAT([] { PixelTexture(4, 4, TextureFormat::Rgb565); }, testing::Throws<std::exception>());
}

// Follows a prefetch through its two halves, the read on a worker and the upload on the main
// thread, and then the cases where a draw comes first or drawing is off.
TEST_F(Pictures, APrefetchedFileIsReadOnAWorkerAndUploadedOnTheMainThread)
{
    WriteTexture("ahead", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    const Ref<PixelTexture> texture = Show("pictures/ahead");
    texture->Prefetch();
    // Ends the worker's half and leaves the upload pending, so the state between the two can be
    // checked before RunPending.
    Workers::WaitUntilIdle();
    EXPECT_TRUE(texture->HoldsPixels());
    EXPECT_FALSE(texture->IsOnDevice()) << "uploaded from a worker";
    MainThread::RunPending();
    EXPECT_TRUE(texture->IsOnDevice());
    EXPECT_FALSE(texture->HoldsPixels()) << "keeps a copy that the device has";
    EXPECT_EQ(Shoot(), colors);
    texture->Prefetch();
    EXPECT_FALSE(texture->HoldsPixels()) << "read again though the device has it";

    // A draw before the main thread takes the read takes it itself.
    WriteTexture("drawn", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    const Ref<PixelTexture> drawn = Show("pictures/drawn");
    drawn->Prefetch();
    EXPECT_EQ(Shoot(), colors);
    // Runs what the prefetch may still have queued. Arriving after the draw, it must not leave a
    // second copy of the pixels in memory.
    MainThread::RunUntilIdle();
    EXPECT_FALSE(drawn->HoldsPixels());

    WriteTexture("unseen", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    // This is set through a static call and not in the fixture, so the end of the test turns
    // drawing on again for the tests that follow.
    Graphics::SetDrawing(false);
    const Ref<PixelTexture> unseen = Show("pictures/unseen");
    unseen->Prefetch();
    Workers::WaitUntilIdle();
    EXPECT_FALSE(unseen->HoldsPixels()) << "Read while nothing is drawn";
    Graphics::SetDrawing(true);
}

// Alternates two textures on the quad, so that one goes idle while the other is drawn in each
// frame and has to stay with the same limit.
TEST_F(Pictures, AFileNotDrawnForAWhileLeavesTheDeviceAndComesBackAsItWas)
{
    WriteTexture("idle", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    WriteTexture("kept", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    const Ref<PixelTexture> kept = As<PixelTexture>(Texture::Load("pictures/kept"));
    const Ref<PixelTexture> texture = Show("pictures/idle");
    texture->SetIdleFramesKept(2);
    kept->SetIdleFramesKept(2);
    EXPECT_EQ(Shoot(), colors);

    // Drawn in every frame, it stays; two frames without it are kept, the third lets it go.
    Show("pictures/kept");
    Shoot();
    Shoot();
    EXPECT_TRUE(texture->IsOnDevice());
    EXPECT_FALSE(texture->WasLetGo());
    Shoot();
    EXPECT_FALSE(texture->IsOnDevice());
    EXPECT_TRUE(texture->WasLetGo());
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_TRUE(kept->IsOnDevice());

    // Read ahead, it is drawn from what was read, and held no longer.
    texture->Prefetch();
    Workers::WaitUntilIdle();
    EXPECT_TRUE(texture->HoldsPixels());
    Show("pictures/idle");
    EXPECT_EQ(Shoot(), colors);
    EXPECT_FALSE(texture->WasLetGo());
    EXPECT_FALSE(texture->HoldsPixels());

    // Without a prefetch it is read from its file when it is drawn.
    Show("pictures/kept");
    // Three frames again, one more than the two that are kept.
    for (int frame = 0; frame < 3; ++frame)
        Shoot();
    EXPECT_FALSE(texture->IsOnDevice());
    Show("pictures/idle");
    EXPECT_EQ(Shoot(), colors);

    const std::vector<Color32> white(4, Color32());
    EXPECT_THAT(
        [&] {
            // The rectangle fits into 4 x 4 and its 16 bytes match 2 x 2 pixels, so the refusal
            // comes from the texture having a file and not from a wrong size.
            texture->Update(2, 0, 2, 2, {reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4});
        },
        testing::ThrowsMessage<std::exception>(testing::HasSubstr("file")));
}

// LetGoIfUndrawn takes the number of past frames that must have gone by without a draw, and
// returns whether this call removed the texture. Here `undrawn` has missed two frames: 3 is
// refused and 2 succeeds.
TEST_F(Pictures, AFileThatTheLastFramesDidNotDrawLeavesTheDeviceAtOnceWhenAsked)
{
    WriteTexture("undrawn", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    WriteTexture("drawn", TextureFormat::Rgba8, 4, 4, Quarters(4, 4, colors));
    const Ref<PixelTexture> undrawn = Show("pictures/undrawn");
    EXPECT_EQ(Shoot(), colors);
    const Ref<PixelTexture> drawn = Show("pictures/drawn");
    Shoot();
    Shoot();
    EXPECT_FALSE(undrawn->LetGoIfUndrawn(3)) << "two frames did not draw it, not three";
    EXPECT_FALSE(drawn->LetGoIfUndrawn(1)) << "the last frame drew it";
    // Bound in the frame that is not over yet, it counts as drawn.
    drawn->Bind();
    EXPECT_FALSE(drawn->LetGoIfUndrawn(0));
    EXPECT_TRUE(undrawn->LetGoIfUndrawn(2));
    EXPECT_FALSE(undrawn->IsOnDevice());
    EXPECT_TRUE(undrawn->WasLetGo());
    EXPECT_FALSE(undrawn->HoldsPixels());
    EXPECT_FALSE(undrawn->LetGoIfUndrawn(2)) << "it is gone already";
    EXPECT_TRUE(drawn->IsOnDevice());

    Show("pictures/undrawn");
    EXPECT_EQ(Shoot(), colors) << "read from its file as it is drawn again";
    EXPECT_FALSE(undrawn->WasLetGo());
}

TEST_F(Pictures, AFileThatIsDamagedFailsAndNamesIt)
{
    EXPECT_THAT([] { Texture::Load("pictures/missing"); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("missing")));
    WriteFileAtomically(Path("broken"), "not a texture");
    EXPECT_THAT([] { Texture::Load("pictures/broken"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("broken.ktx")));
    // Each failed try closes the file again: a picture that keeps failing must not run the process out of files.
    const auto openFiles = [] {
        // Linux lists a process's open files here. The listing itself opens one, which is in both
        // counts and so cancels out.
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    // Counted after a first failure, so that files opened once and kept by that first try do not
    // look like a leak.
    const auto before = openFiles();
    for (int attempt = 0; attempt < 20; ++attempt)
        EXPECT_ANY_THROW(Texture::Load("pictures/broken"));
    EXPECT_EQ(openFiles(), before);

    // Damage past the header shows as it is drawn, read ahead or not; so does a file that changed its size since.
    for (const bool ahead : {false, true})
    {
        const std::string name = ahead ? "cutAhead" : "cut";
        WriteTexture(name, TextureFormat::Rgba8, 64, 64, Pattern);
        // Show comes before the file is cut, so loading still finds it whole, and the damage is
        // met when Bind needs the pixels.
        const Ref<PixelTexture> texture = Show("pictures/" + name);
        const std::string whole = ReadFile(Path(name));
        // All levels of 64 x 64 hold 21844 bytes of pixels, so half of the file keeps its
        // beginning and loses pixel data.
        WriteFileAtomically(Path(name), whole.substr(0, whole.size() / 2));
        if (ahead)
            texture->Prefetch();
        // Bind has to report the failure on the calling thread even when a worker did the reading.
        // The message must name the file, as the error appears far from the load.
        EXPECT_THAT([&] { texture->Bind(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr(name + ".ktx")));
    }
    WriteTexture("resized", TextureFormat::Rgba8, 4, 4, Pattern);
    const Ref<PixelTexture> texture = Show("pictures/resized");
    WriteTexture("resized", TextureFormat::Rgba8, 8, 4, Pattern);
    EXPECT_THAT([&] { texture->Bind(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("resized.ktx")));
}

// The texture has no file; a callback given at construction draws its content again. Changes go
// straight to a device that has the texture, and the callback runs when a new device needs
// everything.
TEST_F(Pictures, PixelsOnTheDeviceAloneAreLetGoOnceSentAndRefilledOnANewDevice)
{
    // Its owner keeps which quarters are lit, and gives them again when asked.
    std::vector<std::pair<int, int>> lit;
    int refills = 0;
    // Four bytes are 2 x 2 pixels of one channel, the size that each Update and put passes.
    const std::vector<std::uint8_t> quarter(4, 255);
    const Ref<PixelTexture> texture =
        MakeRef<PixelTexture>(4, 4, TextureFormat::R8, Sampling{.Smooth = false}, [&](PixelTexture::PutRectangle put) {
            ++refills;
            for (const auto& [x, y] : lit)
                put(x, y, 2, 2, quarter);
        });
    const auto light = [&](int x, int y) {
        // Recorded before the update, so that a refill at any later point includes this quarter.
        lit.emplace_back(x, y);
        texture->Update(x, y, 2, 2, quarter);
    };
    Quad->Properties().SetTexture("_MainTex", texture);
    const Color32 red(255, 0, 0);
    const Color32 dark(0, 0, 0);

    light(0, 0);
    EXPECT_TRUE(texture->HoldsPixels()) << "Before the device has it";
    EXPECT_EQ(Shoot(), (std::array{red, dark, dark})) << "The rest starts at zero";
    EXPECT_FALSE(texture->HoldsPixels()) << "Kept once the device has it";
    light(2, 0);
    EXPECT_EQ(Shoot(), (std::array{red, red, dark}));
    EXPECT_FALSE(texture->HoldsPixels());
    EXPECT_EQ(refills, 0) << "The first device took every change as it came";

    Surface.reset();
    Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
    EXPECT_EQ(Shoot(), (std::array{red, red, dark})) << "On another device";
    EXPECT_EQ(refills, 1);

    // A change with no device to take it is not held: the next device has it from the refill.
    Surface.reset();
    // Goes into `lit` alone as far as the pixels are concerned: no device takes it and no copy is
    // kept. The refill for the next window brings it back with the two earlier quarters.
    light(0, 2);
    EXPECT_FALSE(texture->HoldsPixels());
    Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
    EXPECT_EQ(Shoot(), (std::array{red, red, red}));
    EXPECT_EQ(refills, 2);
    // 3 + 2 = 5 exceeds the side of 4.
    EXPECT_THROW(texture->Update(3, 3, 2, 2, quarter), std::exception) << "Past its edge";
}

// Reads each level back from the device and compares it with the one computed here, so a level
// that is missing, shifted or made anew by the device in another way shows.
TEST_F(Pictures, EveryMipLevelOfAFileReachesTheDeviceAsTheFileHoldsIt)
{
    // Odd sides, whose rows the file does not pad, and taller than wide, so that the last levels are one pixel wide.
    for (const TextureFormat format : {TextureFormat::Rgb8, TextureFormat::Rgba8})
    {
        // A row of 7 pixels in Rgb8 has 21 bytes, no multiple of 4. An upload that assumes
        // OpenGL's default row alignment of 4 would skew each row after the first. The levels are
        // 7 x 13, 3 x 6, 1 x 3 and 1 x 1.
        constexpr int Width = 7, Height = 13;
        const std::string name = fmt::format("levels{}", format);
        WriteTexture(name, format, Width, Height, Pattern);
        const Ref<PixelTexture> texture = Show("pictures/" + name);
        Shoot();
        texture->Bind();
        const std::vector<std::vector<Color32>> levels = Levels(Width, Height, Pattern, true);
        for (int level = 0, w = Width, h = Height; level < static_cast<int>(levels.size()); ++level)
        {
            // Compared as one bool, so a mismatch reports the name and the level and not a list of
            // pixels.
            EXPECT_TRUE(ReadLevel(level, w, h) == levels[static_cast<std::size_t>(level)]) << name << " level " << level;
            w = std::max(w / 2, 1), h = std::max(h / 2, 1);
        }
        EXPECT_FALSE(texture->HoldsPixels()) << name;
    }
}

TEST_F(Pictures, AFileKeptFromAFinerLevelHoldsOnlyThatLevelAndTheCoarserOnes)
{
    constexpr int Width = 64, Height = 40;
    WriteTexture("finer", TextureFormat::Rgba8, Width, Height, Pattern);
    const std::vector<std::vector<Color32>> levels = Levels(Width, Height, Pattern, true);
    const Ref<PixelTexture> texture = Show("pictures/finer");
    texture->SetFinestLevel(1);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 1);
    EXPECT_EQ(texture->Width(), Width) << "It keeps the picture's own size";
    texture->Bind();
    // The device's level 0 is now the file's level 1, 32 x 20 pixels, as the finer one was not
    // uploaded.
    EXPECT_TRUE(ReadLevel(0, Width / 2, Height / 2) == levels[1]);
    EXPECT_FALSE(texture->HoldsPixels());

    // Asked for its full size, it keeps its copy until it is drawn, and then comes back whole; past its last level, it
    // keeps the one pixel.
    texture->SetFinestLevel(0);
    EXPECT_EQ(texture->FinestLevelOnDevice(), 1);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 0);
    texture->Bind();
    EXPECT_TRUE(ReadLevel(0, Width, Height) == levels[0]);
    texture->SetFinestLevel(20);
    Shoot();
    // 64 x 40 goes through 32 x 20, 16 x 10, 8 x 5, 4 x 2 and 2 x 1 to 1 x 1, which is level 6, so
    // 20 is clamped to 6.
    EXPECT_EQ(texture->FinestLevelOnDevice(), 6);
}

TEST_F(Pictures, MipLevelsCanBeLeftOutOfAFile)
{
    // Stripes a texel wide, seen from so far that a mip level holds their average.
    const Picture stripes = [](int x, int) { return x % 2 ? Color32() : Color32(0, 0, 0); };
    WriteTexture("mipmapped", TextureFormat::Rgba8, 256, 256, stripes);
    WriteTexture("single", TextureFormat::Rgba8, 256, 256, stripes, false);
    // The quad now covers 9.3 pixels, from about 45.3 to 54.7, with some 27 texels to each pixel.
    // Columns 46 to 53 lie fully on it.
    Quad->GetTransform().SetLocalScale(Vector3(0.93f));
    for (const char* name : {"mipmapped", "single"})
    {
        Show(std::string("pictures/") + name);
        FrameLoop::Instance().RunFrame(0.02f);
        const Bitmap shot = Graphics::ReadScreen();
        int farthest = 0;
        for (int x = 46; x < 54; ++x)
            farthest = std::max(farthest, std::abs(shot.At(x, 50).R - 128));
        if (std::string_view(name) == "single")
            EXPECT_GT(farthest, 30) << "Sampled from the stripes themselves";
        else
            EXPECT_LT(farthest, 8) << "Sampled from a mip level";
    }
}

TEST_F(Pictures, AFileInBlocksIsDrawnAsItWasOnEveryDevice)
{
    // 6 x 7 ends in blocks that reach past both edges. Each block has two colours, which it keeps as they are, laid out
    // unevenly, so that a pick given to the wrong pixel shows.
    constexpr int Width = 6, Height = 7;
    const Picture picture = [](int x, int y) {
        // Row 0 gives remainders 0, 1, 4 and 4 for x from 0 to 3, so the first two pixels take one
        // colour and the next two the other.
        const bool odd = (x * x + 3 * y) % 5 < 2;
        if (y < 4)
            return x < 4 ? (odd ? Color32(255, 0, 0) : Color32()) : (odd ? Color32(0, 255, 0) : Color32(0, 0, 0));
        // (99, 101, 99) packs to 12, 25 and 12 and expands to the same values, so the expected
        // picture needs no rounding.
        return x < 4 ? (odd ? Color32(0, 0, 255) : Color32(255, 255, 0)) : (odd ? Color32(99, 101, 99) : Color32());
    };
    // Without mip levels, since averaged pixels would put more than two colours into a block.
    WriteTexture("blocks", TextureFormat::Bc1, Width, Height, picture, false);
    // A device that cannot sample the blocks reads their uncompressed form beside them.
    WriteTexture("blocks.uncompressed", TextureFormat::Rgb565, Width, Height, picture, false);

    // Sampled at each texel's centre, on the quad from 10 to 90 of the 100 pixels.
    const Ref<PixelTexture> texture = PixelTexture::Read(Path("blocks"), Sampling{.Smooth = false});
    EXPECT_EQ(texture->Format(), TextureFormat::Bc1);
    Quad->Properties().SetTexture("_MainTex", texture);
    const auto shoot = [&] {
        FrameLoop::Instance().RunFrame(0.02f);
        const Bitmap shot = Graphics::ReadScreen();
        std::vector<Color32> seen;
        for (int y = 0; y < Height; ++y)
            for (int x = 0; x < Width; ++x)
                seen.push_back(shot.At(10 + (2 * x + 1) * 40 / Width, 10 + (2 * y + 1) * 40 / Height));
        return seen;
    };
    const std::vector<Color32> expected = Levels(Width, Height, picture, false)[0];
    for (const bool samplesBlocks : {true, false})
    {
        Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
        // Set before the first frame in this window, because the draw uploads the texture and the
        // choice between the two files has to be known by then.
        Device::Current()->SamplesBc1 = samplesBlocks;
        EXPECT_EQ(shoot(), expected) << "sampling blocks: " << samplesBlocks;
        EXPECT_FALSE(texture->HoldsPixels());
    }
    EXPECT_ANY_THROW(PixelTexture(4, 4, TextureFormat::Bc1));
}
}
}
