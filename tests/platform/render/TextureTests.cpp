#include "platform/base/MainThread.h"
#include "platform/io/Files.h"
#include "platform/io/PngBands.h"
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
#include <stb/stb_image_write.h>
#include <zlib.h>

namespace Autoryn
{
namespace
{
std::size_t ReadBigEndian(const char* bytes)
{
    std::size_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | static_cast<std::uint8_t>(bytes[i]);
    return value;
}

/// A camera that sees a quad with the texture filling the middle of its 100 x 100 pixels.
struct Pictures : testing::Test
{
    Pictures()
    {
        Resources::AddFolder(Folder.Path());
        std::filesystem::create_directories(Folder.Path() / "pictures");
        Eye->IsMain = true;
        Eye->FieldOfView = 90.0f;
        Eye->SetAspect(1.0f);
        Quad->SetMesh(Resources::Require<Mesh>("Quad"));
        Quad->SetMaterial(Resources::Require<Material>("materials/Unlit"));
        Quad->GetTransform().SetPosition({0, 0, 5});
        Quad->GetTransform().SetLocalScale(Vector3(8.0f));
    }

    /// Top left, top right and bottom left quarters.
    void WritePng(std::string_view name, int channels, const std::array<Color32, 3>& colors) const
    {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
            {
                const Color32 color = colors[y < 2 ? (x < 2 ? 0 : 1) : 2];
                pixels.insert(pixels.end(), {color.R, color.G, color.B, color.A});
                pixels.resize(pixels.size() - static_cast<std::size_t>(4 - channels));
            }
        const std::filesystem::path file = Folder.Path() / "pictures" / name;
        ASSERT_TRUE(stbi_write_png(file.c_str(), 4, 4, channels, pixels.data(), 4 * channels));
    }

    /// RGB rows of the top left, top right and bottom half.
    static std::vector<std::uint8_t> Quarters(int width, int height, const std::array<Color32, 3>& colors)
    {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Color32 color = colors[y < height / 2 ? (x < width / 2 ? 0 : 1) : 2];
                pixels.insert(pixels.end(), {color.R, color.G, color.B});
            }
        return pixels;
    }

    /// RGB, a colour for each pixel.
    void WritePicture(std::string_view name, int width, int height, const std::function<Color32(int x, int y)>& color) const
    {
        std::vector<std::uint8_t> pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const Color32 pixel = color(x, y);
                pixels.insert(pixels.end(), {pixel.R, pixel.G, pixel.B});
            }
        const std::filesystem::path file = Folder.Path() / "pictures" / name;
        ASSERT_TRUE(stbi_write_png(file.c_str(), width, height, 3, pixels.data(), width * 3));
    }

    void WriteText(std::string_view name, std::string_view json) const
    {
        std::ofstream(Folder.Path() / "pictures" / name) << json;
    }

    Ref<PixelTexture> Show(std::string_view name) const
    {
        Ref<PixelTexture> texture = As<PixelTexture>(Texture::Load(name));
        Quad->Properties().SetTexture("_MainTex", texture);
        return texture;
    }

    std::array<Color32, 3> Shoot() const
    {
        FrameLoop::Instance().RunFrame(0.02f);
        const Bitmap shot = Graphics::ReadScreen();
        return {shot.At(30, 30), shot.At(70, 30), shot.At(30, 70)};
    }

    TemporaryFolder Folder;
    std::optional<Window> Surface{std::in_place, WindowOptions{.Width = 100, .Height = 100, .Headless = true}};
    Handle<Camera> Eye = SceneObject::Create("Eye")->AddComponent<Camera>();
    Handle<MeshRenderer> Quad = SceneObject::Create("Quad")->AddComponent<MeshRenderer>();
};

TEST_F(Pictures, AFileIsStoredInItsFormatAndReadAgainForAnotherDevice)
{
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255, 255)};
    // 5 and 6 bits keep 100 as 99 and 101.
    const std::array<Color32, 3> rounded{colors[0], Color32(99, 101, 99), colors[2]};
    const struct
    {
        const char* Name;
        int Channels;
        const char* Import;
        TextureFormat Format;
        std::array<Color32, 3> Seen;
    } cases[] = {
        {"rgba", 4, nullptr, TextureFormat::Rgba8, colors},
        {"rgb", 3, nullptr, TextureFormat::Rgb8, colors},
        {"small", 3, R"({"Format": "Rgb565"})", TextureFormat::Rgb565, rounded},
        {"grey", 1, nullptr, TextureFormat::Rgb8, {Color32(), colors[1], Color32(0, 0, 0)}},
    };
    for (const auto& test : cases)
    {
        WritePng(std::string(test.Name) + ".png", test.Channels, colors);
        if (test.Import)
            WriteText(std::string(test.Name) + ".texture.json", test.Import);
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
}

TEST_F(Pictures, APrefetchedFileIsHeldUntilItIsDrawn)
{
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255, 255)};
    WritePng("ahead.png", 4, colors);
    WritePng("small.png", 3, colors);
    WriteText("small.texture.json", R"({"Format": "Rgb565"})");
    for (const auto& [name, seen] : {std::pair{"ahead", colors}, {"small", {colors[0], Color32(99, 101, 99), colors[2]}}})
    {
        const Ref<PixelTexture> texture = Show(std::string("pictures/") + name);
        texture->Prefetch();
        Workers::WaitUntilIdle();
        EXPECT_TRUE(texture->HoldsPixels()) << name;
        EXPECT_EQ(Shoot(), seen) << name;
        EXPECT_FALSE(texture->HoldsPixels()) << name << " keeps a copy that the device has";
        texture->Prefetch();
        EXPECT_FALSE(texture->HoldsPixels()) << name << " is read again though the device has it";
    }

    // A rectangle replaced before the first draw starts from what the prefetch read.
    const Ref<PixelTexture> texture = Show("pictures/ahead");
    Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
    texture->Prefetch();
    const std::vector<Color32> white(4, Color32());
    texture->Update(2, 0, 2, 2, {reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4});
    EXPECT_EQ(Shoot(), (std::array{colors[0], Color32(), colors[2]}));

    WritePng("unseen.png", 4, colors);
    Graphics::SetDrawing(false);
    const Ref<PixelTexture> unseen = Show("pictures/unseen");
    unseen->Prefetch();
    Workers::WaitUntilIdle();
    EXPECT_FALSE(unseen->HoldsPixels()) << "Read while nothing is drawn";
    Graphics::SetDrawing(true);
}

TEST_F(Pictures, AFileNotDrawnForAWhileLeavesTheDeviceAndComesBackAsItWas)
{
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255, 255)};
    WritePng("idle.png", 4, colors);
    WritePng("kept.png", 4, colors);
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
    for (int frame = 0; frame < 3; ++frame)
        Shoot();
    EXPECT_FALSE(texture->IsOnDevice());
    Show("pictures/idle");
    EXPECT_EQ(Shoot(), colors);

    // One whose pixels were changed cannot read them again, and keeps them on the device.
    const std::vector<Color32> white(4, Color32());
    texture->Update(2, 0, 2, 2, {reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4});
    Shoot();
    Show("pictures/kept");
    for (int frame = 0; frame < 4; ++frame)
        Shoot();
    EXPECT_TRUE(texture->IsOnDevice());
    Show("pictures/idle");
    EXPECT_EQ(Shoot(), (std::array{colors[0], Color32(), colors[2]}));
}

TEST_F(Pictures, AFileThatTheLastFramesDidNotDrawLeavesTheDeviceAtOnceWhenAsked)
{
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255, 255)};
    WritePng("undrawn.png", 4, colors);
    WritePng("drawn.png", 4, colors);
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

    // One whose pixels only memory holds keeps its copy.
    const std::vector<Color32> white(4, Color32());
    undrawn->Update(2, 0, 2, 2, {reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4});
    Shoot();
    Show("pictures/drawn");
    Shoot();
    Shoot();
    EXPECT_FALSE(undrawn->LetGoIfUndrawn(0));
    EXPECT_TRUE(undrawn->IsOnDevice());
}

TEST_F(Pictures, APrefetchOfAFileThatWasDamagedSinceFailsWhenDrawn)
{
    WritePng("damaged.png", 4, {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255)});
    const Ref<PixelTexture> texture = Show("pictures/damaged");
    WriteText("damaged.png", "no longer an image");
    texture->Prefetch();
    EXPECT_THAT([&] { texture->Bind(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("damaged.png")));
}

TEST_F(Pictures, ALargeFileIsReadOnWhileTheDeviceTakesItsBands)
{
    // 1024 x 2048 in three bytes a pixel is more than one band, and the bottom left quarter lies in the second.
    constexpr int Width = 1024, Height = 2048;
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(100, 100, 100), Color32(0, 0, 255)};
    const std::vector<std::uint8_t> pixels = Quarters(Width, Height, colors);
    const std::filesystem::path file = Folder.Path() / "pictures" / "large.png";
    ASSERT_TRUE(stbi_write_png(file.c_str(), Width, Height, 3, pixels.data(), Width * 3));
    Show("pictures/large");
    EXPECT_EQ(Shoot(), colors);

    // Cut off in its second half, it fails when it is drawn, and names the file.
    const std::string whole = ReadFile(file);
    const std::filesystem::path cut = Folder.Path() / "pictures" / "cut.png";
    WriteFileAtomically(cut, whole.substr(0, whole.size() * 3 / 4));
    const Ref<PixelTexture> texture = Show("pictures/cut");
    EXPECT_THAT([&] { texture->Bind(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("cut.png")));
}

TEST_F(Pictures, AFilePackedInBandsIsReadOnSeveralThreadsInEachFormat)
{
    // 1024 x 2048 is a dozen bands of half a megabyte; the bottom left quarter lies in the later ones. The colours keep their
    // values in 5 and 6 bits.
    constexpr int Width = 1024, Height = 2048;
    const std::array<Color32, 3> colors{Color32(255, 0, 0), Color32(132, 130, 132), Color32(0, 0, 255)};
    const std::vector<std::uint8_t> pixels = Quarters(Width, Height, colors);
    const std::string packed = PngBands::Write(Width, Height, 3, pixels);
    // Read as it is first drawn, or read ahead whole.
    for (const bool ahead : {false, true})
        for (const char* format : {"Rgb8", "Bc1"})
        {
            SCOPED_TRACE(testing::Message() << format << (ahead ? ", read ahead" : ""));
            const std::string name = fmt::format("banded{}{}", format, ahead ? "Ahead" : "");
            WriteFileAtomically(Folder.Path() / "pictures" / (name + ".png"), packed);
            WriteText(name + ".texture.json", fmt::format(R"({{"Format": "{}", "Mipmaps": false}})", format));
            const Ref<PixelTexture> texture = As<PixelTexture>(Texture::Load("pictures/" + name));
            if (ahead)
            {
                texture->Prefetch();
                Workers::WaitUntilIdle();
            }
            Show("pictures/" + name);
            EXPECT_EQ(Shoot(), colors);
        }

    // A band that unpacks wrong fails as the texture is drawn, and names the file.
    std::string damaged = packed;
    const std::size_t pixelsAt = damaged.find("IDAT") + 4, bytes = ReadBigEndian(damaged.data() + pixelsAt - 8);
    for (std::size_t at = pixelsAt + bytes / 2; at < pixelsAt + bytes / 2 + 64; ++at)
        damaged[at] = static_cast<char>(~damaged[at]);
    const uLong crc = crc32(0, reinterpret_cast<const Bytef*>(damaged.data() + pixelsAt - 4), static_cast<uInt>(bytes + 4));
    for (int i = 0; i < 4; ++i)
        damaged[pixelsAt + bytes + i] = static_cast<char>(crc >> (24 - 8 * i));
    WriteFileAtomically(Folder.Path() / "pictures" / "damagedBand.png", damaged);
    const Ref<PixelTexture> texture = Show("pictures/damagedBand");
    EXPECT_THAT([&] { texture->Bind(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("damagedBand.png")));
}

TEST_F(Pictures, AFileThatIsNotAnImageFailsToLoad)
{
    WriteText("broken.png", "not an image");
    EXPECT_THAT([] { Texture::Load("pictures/broken"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("broken.png")));

    // Each failed try closes the file again: a picture that keeps failing must not run the process out of files.
    const auto openFiles = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"), std::filesystem::directory_iterator());
    };
    const auto before = openFiles();
    for (int attempt = 0; attempt < 20; ++attempt)
        EXPECT_ANY_THROW(Texture::Load("pictures/broken"));
    EXPECT_EQ(openFiles(), before);
}

TEST_F(Pictures, ARectangleReplacedInAFileTextureOutlivesTheDevice)
{
    WritePng("changed.png", 4, {Color32(255, 0, 0), Color32(0, 255, 0), Color32(0, 0, 255)});
    const Ref<PixelTexture> texture = Show("pictures/changed");
    Shoot();
    const std::vector<Color32> white(4, Color32());
    texture->Update(2, 0, 2, 2, {reinterpret_cast<const std::uint8_t*>(white.data()), white.size() * 4});
    const std::array<Color32, 3> changed{Color32(255, 0, 0), Color32(), Color32(0, 0, 255)};
    EXPECT_EQ(Shoot(), changed);
    EXPECT_TRUE(texture->HoldsPixels()) << "The file no longer has them";

    Surface.reset();
    Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
    EXPECT_EQ(Shoot(), changed);
}

TEST_F(Pictures, PixelsOnTheDeviceAloneAreLetGoOnceSentAndRefilledOnANewDevice)
{
    // Its owner keeps which quarters are lit, and gives them again when asked.
    std::vector<std::pair<int, int>> lit;
    int refills = 0;
    const std::vector<std::uint8_t> quarter(4, 255);
    const Ref<PixelTexture> texture =
        MakeRef<PixelTexture>(4, 4, TextureFormat::R8, Sampling{.Smooth = false}, [&](PixelTexture::PutRectangle put) {
            ++refills;
            for (const auto& [x, y] : lit)
                put(x, y, 2, 2, quarter);
        });
    const auto light = [&](int x, int y) {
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
    light(0, 2);
    EXPECT_FALSE(texture->HoldsPixels());
    Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
    EXPECT_EQ(Shoot(), (std::array{red, red, red}));
    EXPECT_EQ(refills, 2);
    EXPECT_THROW(texture->Update(3, 3, 2, 2, quarter), std::exception) << "Past its edge";
}

TEST_F(Pictures, EveryMipmapOfAFileReachesTheDevice)
{
    // Odd sides, and taller than wide, so that the last levels are one pixel wide; a large one goes in several bands.
    const auto color = [](int x, int y) {
        return Color32(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y % 256),
                       static_cast<std::uint8_t>(x ^ (y * 3)));
    };
    for (const auto& [width, height] : {std::pair{7, 13}, {1030, 2051}})
    {
        const std::string name = "levels" + std::to_string(width);
        WritePicture(name + ".png", width, height, color);
        const Ref<PixelTexture> texture = Show("pictures/" + name);
        Shoot();
        texture->Bind();
        GLint bound = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);

        // Each level, from the one above it: the rounded average of each 2 x 2, leaving out an odd last row or column.
        std::vector<Color32> above;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                above.push_back(color(x, y));
        GLint before = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
        GLuint frame = 0;
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        for (int level = 1, w = width, h = height; w > 1 || h > 1; ++level)
        {
            const int lw = std::max(w / 2, 1), lh = std::max(h / 2, 1);
            std::vector<Color32> expected;
            for (int y = 0; y < lh; ++y)
                for (int x = 0; x < lw; ++x)
                {
                    const int x0 = w > 1 ? 2 * x : 0, x1 = w > 1 ? 2 * x + 1 : 0;
                    const int y0 = h > 1 ? 2 * y : 0, y1 = h > 1 ? 2 * y + 1 : 0;
                    const auto average = [&](std::uint8_t Color32::*channel) {
                        const int sum = above[y0 * w + x0].*channel + above[y0 * w + x1].*channel + above[y1 * w + x0].*channel +
                                        above[y1 * w + x1].*channel;
                        return static_cast<std::uint8_t>((sum + 2) / 4);
                    };
                    expected.push_back(Color32(average(&Color32::R), average(&Color32::G), average(&Color32::B)));
                }
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(bound), level);
            ASSERT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE)) << name;
            std::vector<Color32> read(static_cast<std::size_t>(lw * lh));
            glReadPixels(0, 0, lw, lh, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
            EXPECT_TRUE(read == expected) << name << " level " << level << " of " << lw << "x" << lh;
            above = std::move(expected);
            w = lw;
            h = lh;
        }
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
        glDeleteFramebuffers(1, &frame);
        EXPECT_FALSE(texture->HoldsPixels()) << name;
    }
}

TEST_F(Pictures, AFileKeptFromAFinerLevelHoldsOnlyThatLevelAndTheCoarserOnes)
{
    const auto color = [](int x, int y) {
        return Color32(static_cast<std::uint8_t>(x * 37 + y * 11), static_cast<std::uint8_t>(x * y % 256),
                       static_cast<std::uint8_t>(x ^ (y * 3)));
    };
    constexpr int width = 64, height = 40;
    WritePicture("finer.png", width, height, color);
    const auto averages = [&](int step) {
        std::vector<Color32> level;
        for (int y = 0; y < height / step; ++y)
            for (int x = 0; x < width / step; ++x)
            {
                int r = 0, g = 0, b = 0;
                for (int dy = 0; dy < step; ++dy)
                    for (int dx = 0; dx < step; ++dx)
                    {
                        const Color32 c = color(x * step + dx, y * step + dy);
                        r += c.R, g += c.G, b += c.B;
                    }
                const int n = step * step;
                level.push_back(Color32(static_cast<std::uint8_t>((r + n / 2) / n), static_cast<std::uint8_t>((g + n / 2) / n),
                                        static_cast<std::uint8_t>((b + n / 2) / n)));
            }
        return level;
    };
    // The device's first level, as it holds it.
    const auto firstOnDevice = [](const PixelTexture& texture, int w, int h) {
        texture.Bind();
        GLint bound = 0, before = 0;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &before);
        GLuint frame = 0;
        glGenFramebuffers(1, &frame);
        glBindFramebuffer(GL_FRAMEBUFFER, frame);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, static_cast<GLuint>(bound), 0);
        std::vector<Color32> read(static_cast<std::size_t>(w * h));
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(before));
        glDeleteFramebuffers(1, &frame);
        return read;
    };

    const Ref<PixelTexture> texture = Show("pictures/finer");
    texture->SetFinestLevel(1);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 1);
    EXPECT_EQ(texture->Width(), width) << "It keeps the picture's own size";
    EXPECT_TRUE(firstOnDevice(*texture, width / 2, height / 2) == averages(2));
    EXPECT_FALSE(texture->HoldsPixels());

    // Asked for its full size, it keeps its copy until it is drawn, and then comes back whole; past its last level, it
    // keeps the one pixel.
    texture->SetFinestLevel(0);
    EXPECT_EQ(texture->FinestLevelOnDevice(), 1);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 0);
    EXPECT_TRUE(firstOnDevice(*texture, width, height) == averages(1));
    texture->SetFinestLevel(20);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 6);

    // A rectangle replaced in memory needs the full size, whatever was asked.
    texture->SetFinestLevel(2);
    Shoot();
    ASSERT_EQ(texture->FinestLevelOnDevice(), 2);
    const std::vector<std::uint8_t> black(3 * 2 * 2, 0);
    texture->Update(0, 0, 2, 2, black);
    Shoot();
    EXPECT_EQ(texture->FinestLevelOnDevice(), 0);
    const std::vector<Color32> whole = firstOnDevice(*texture, width, height);
    EXPECT_EQ(whole[0], Color32(0, 0, 0));
    EXPECT_EQ(whole[width * height - 1], averages(1).back());
}

TEST_F(Pictures, MipmapsCanBeLeftOutOfAFile)
{
    // Stripes a texel wide, seen from so far that a mipmap holds their average.
    Bitmap stripes{256, 256, {}};
    for (int i = 0; i < 256 * 256; ++i)
        stripes.Pixels.push_back(i % 2 ? Color32() : Color32(0, 0, 0));
    for (const char* name : {"mipmapped", "single"})
        stripes.SavePng(Folder.Path() / "pictures" / (std::string(name) + ".png"));
    WriteText("single.texture.json", R"({"Mipmaps": false})");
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
            EXPECT_LT(farthest, 8) << "Sampled from a mipmap";
    }
}
}
}

namespace Autoryn
{
namespace
{
/// Close enough to the colour for a shot whose pixel centres lie a little off the texels'.
testing::Matcher<Color32> Near(Color32 color)
{
    return testing::AllOf(testing::Field(&Color32::R, testing::AllOf(testing::Ge(color.R - 8), testing::Le(color.R + 8))),
                          testing::Field(&Color32::G, testing::AllOf(testing::Ge(color.G - 8), testing::Le(color.G + 8))),
                          testing::Field(&Color32::B, testing::AllOf(testing::Ge(color.B - 8), testing::Le(color.B + 8))));
}

TEST_F(Pictures, AFileInBlocksIsDrawnAsItWasOnEveryDevice)
{
    // 6 x 7 ends in blocks that reach past both edges. Each block has two colours, which it keeps as they are, laid out
    // unevenly, so that a pick given to the wrong pixel shows.
    constexpr int Width = 6, Height = 7;
    const auto color = [](int x, int y) {
        const bool odd = (x * x + 3 * y) % 5 < 2;
        if (y < 4)
            return x < 4 ? (odd ? Color32(255, 0, 0) : Color32()) : (odd ? Color32(0, 255, 0) : Color32(0, 0, 0));
        return x < 4 ? (odd ? Color32(0, 0, 255) : Color32(255, 255, 0)) : (odd ? Color32(99, 101, 99) : Color32());
    };
    WritePicture("blocks.png", Width, Height, color);
    WriteText("blocks.texture.json", R"({"Format": "Bc1", "Mipmaps": false})");
    EXPECT_EQ(As<PixelTexture>(Texture::Load("pictures/blocks"))->Format(), TextureFormat::Bc1);

    // Sampled at each texel's centre, on the quad from 10 to 90 of the 100 pixels.
    const Ref<PixelTexture> texture =
        PixelTexture::Read(Folder.Path() / "pictures" / "blocks.png",
                           *Resources::Require<TextureImport>("pictures/blocks.texture"), Sampling{.Smooth = false});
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
    std::vector<Color32> expected;
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            expected.push_back(color(x, y));
    EXPECT_EQ(shoot(), expected);
    EXPECT_FALSE(texture->HoldsPixels());

    // Read ahead on a worker, and on a device that cannot sample the blocks, which takes their pixels.
    for (const bool samplesBlocks : {true, false})
    {
        Surface.emplace(WindowOptions{.Width = 100, .Height = 100, .Headless = true});
        Device::Current()->SamplesBc1 = samplesBlocks;
        texture->Prefetch();
        Workers::WaitUntilIdle();
        EXPECT_TRUE(texture->HoldsPixels());
        EXPECT_EQ(shoot(), expected) << "sampling blocks: " << samplesBlocks;
        EXPECT_FALSE(texture->HoldsPixels());
    }

    const std::vector<std::uint8_t> white(4 * 3, 255);
    EXPECT_THAT([&] { texture->Update(0, 0, 2, 2, white); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("Bc1")));
    EXPECT_ANY_THROW(PixelTexture(4, 4, TextureFormat::Bc1));
    WritePicture("mipmapped.png", Width, Height, color);
    WriteText("mipmapped.texture.json", R"({"Format": "Bc1"})");
    EXPECT_THAT([] { Texture::Load("pictures/mipmapped"); },
                testing::ThrowsMessage<std::exception>(testing::HasSubstr("mipmapped.png")));
}

TEST_F(Pictures, ALargeFileInBlocksIsEncodedBandByBand)
{
    // Several bands of 3 bytes a pixel, neither side a whole number of blocks. Stripes across the bands, and split at a
    // column that no block edge meets, so that a band given at the wrong row or blocks at the wrong place in a row show.
    constexpr int Width = 1030, Height = 2050, Stripes = 10;
    const std::array<Color32, Stripes> colors{Color32(255, 0, 0),   Color32(0, 255, 0),   Color32(0, 0, 255),
                                              Color32(255, 255, 0), Color32(0, 255, 255), Color32(255, 0, 255),
                                              Color32(0, 0, 0),     Color32(99, 101, 99), Color32(),
                                              Color32(255, 125, 0)};
    const auto stripe = [&](int x, int y) { return colors[(y * Stripes / Height + (x < 515 ? 0 : 3)) % Stripes]; };
    WritePicture("large.png", Width, Height, stripe);
    WriteText("large.texture.json", R"({"Format": "Bc1", "Mipmaps": false})");
    const Ref<PixelTexture> texture = Show("pictures/large");
    FrameLoop::Instance().RunFrame(0.02f);
    const Bitmap shot = Graphics::ReadScreen();
    for (int band = 0; band < Stripes; ++band)
    {
        const int y = 10 + (2 * band + 1) * 4;
        EXPECT_THAT(shot.At(30, y), Near(colors[band])) << "stripe " << band;
        EXPECT_THAT(shot.At(70, y), Near(colors[(band + 3) % Stripes])) << "stripe " << band;
    }
    EXPECT_FALSE(texture->HoldsPixels());
}
}
}
