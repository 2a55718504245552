// Whether the game can read what the baker writes.

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/base/Strings.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

namespace Autoryn
{
namespace
{
// canonical() resolves links before parent_path() is taken, so "../src" is looked for beside the
// folder that really holds layers.json and not beside a link to it. If the file isn't found,
// value() throws and the calling test fails there.
std::filesystem::path Sources()
{
    return std::filesystem::canonical(Resources::FindFile("layers.json").value()).parent_path() / "../src";
}

TEST(TownTemplates, AllLoad)
{
    const std::vector<std::string> paths = Resources::ListTemplates("Prefabs");
    // Without a floor an empty listing would pass, since the loop below would have nothing to
    // check.
    ASSERT_GT(paths.size(), 300u);
    for (const std::string& path : paths)
        EXPECT_NO_THROW(Resources::RequireTemplate(path)) << path;
    // The town's chunks are numbered from 0, so this asks for RudIraz_0 up to RudIraz_24.
    for (int chunk = 0; chunk < 25; chunk++)
        EXPECT_NO_THROW(Resources::RequireTemplate(fmt::format("Scenes/RudIraz_{}", chunk)));
}

TEST(TownTemplates, ThoseThatTheCodeNamesExist)
{
    // The last character before the closing quote must be a word character. "Prefabs/Props/Star"
    // is taken whole, while "Prefabs/Props/", a beginning to which code adds a name, doesn't match
    // and isn't looked up.
    const std::regex named(R"#("(Prefabs/[\w/]*\w)")#");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sources()))
    {
        std::ifstream file(entry.path());
        std::smatch match;
        // Directories are walked too and give no lines, as the loop tests for a regular file
        // first. The comparison of the two finds relies on npos being the largest value: a line
        // without "//" passes if it has "Prefabs/", and a line without "Prefabs/" never does. A
        // path that comes after "//" is left out.
        for (std::string line; entry.is_regular_file() && std::getline(file, line);)
            if (line.find("Prefabs/") < line.find("//") && std::regex_search(line, match, named))
            {
                found++;
                EXPECT_TRUE(Resources::LoadTemplate(match.str(1))) << match[1] << " in " << entry.path();
            }
    }
    EXPECT_GT(found, 0);
}

TEST(Layers, ThoseThatTheCodeNamesExist)
{
    // Two steps, because one call may name several layers. The first pattern takes the call from
    // its opening up to the next closing bracket, and the second picks each quoted word out of
    // that stretch: Named({"A", "B"}) gives A and B. A call whose first argument isn't a literal
    // doesn't match.
    const std::regex call(R"#((LayerTable::Find\(|LayerMask::Named\(\{)"[^)]*)#"), name(R"#("(\w+)")#");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(Sources()))
    {
        std::ifstream file(entry.path());
        std::smatch match;
        for (std::string line; entry.is_regular_file() && std::getline(file, line);)
            if (line.find("Layer") != line.npos && std::regex_search(line, match, call))
            {
                // The iterators point into the current line, so the names must be read before the
                // next getline changes it. Each name adds to the count, not each call.
                for (std::sregex_iterator layer(match[0].first, match[0].second, name), end; layer != end; ++layer, found++)
                    EXPECT_GE(LayerTable::Find(layer->str(1)), 0) << layer->str(1) << " in " << entry.path();
            }
    }
    // Should the patterns stop matching how the sources write these calls, the loop would check
    // little or nothing and still pass; this floor notices it.
    EXPECT_GE(found, 18);
}

TEST(BakedMusic, DecodesWithoutClipping)
{
    for (const std::string file : {"sounds/Promenade", "sounds/Workshop"})
    {
        const Ref<AudioClip> clip = Resources::Require<AudioClip>(file);
        const std::vector<std::int16_t> samples = clip->Samples();
        const int peak = std::ranges::max(samples);
        EXPECT_TRUE(clip->IsStreamed()) << file;
        EXPECT_EQ(clip->HeldBytes(), 0u) << file << " is read from its file as it plays";
        EXPECT_GT(clip->Length(), 10.0f) << file;
        // Samples of all channels lie in one array, so its size is frames times channels. The
        // length is a float in seconds and has to be rounded back to whole frames: 12.5 seconds at
        // 44100 Hz are 551250 frames, or 1102500 samples in stereo.
        EXPECT_EQ(samples.size(), static_cast<std::size_t>(std::lround(clip->Length() * clip->SampleRate())) * clip->Channels())
            << file;
        // 32767 is the top of a 16-bit sample, where a wave that is too loud gets cut flat. The
        // lower bound catches a track that decodes to silence or nearly so.
        EXPECT_TRUE(peak > 8000 && peak < 32767) << file << " peaks at " << peak;
    }
    // The counterpart: a sound effect is not streamed, so the flag does tell the two kinds apart.
    EXPECT_FALSE(Resources::Require<AudioClip>("sounds/PassingCar1")->IsStreamed());
}

// Filtering and the smaller mipmaps read a little around each sprite: that margin must be its own, and on the grid.
TEST(BakedAtlases, EverySpriteKeepsAClearMarginOnTheGrid)
{
    constexpr int margin = 4;
    int pages = 0;
    for (const std::string& file : Resources::ListFiles("ui/atlases", ".json"))
    {
        const Json page = Json::ParseContent(Resources::ReadFile(file).value(), file);
        const int width = page["Size"][0].AsInt(), height = page["Size"][1].AsInt();
        EXPECT_TRUE(width <= 2048 && height <= 2048 && width % (2 * margin) == 0 && height % (2 * margin) == 0) << file;
        std::vector<std::array<int, 4>> cells;
        for (const auto& [name, entry] : page["Sprites"].Members())
        {
            const Json& pixels = entry["Pixels"];
            const int x = pixels[0].AsInt(), y = pixels[1].AsInt(), w = pixels[2].AsInt(), h = pixels[3].AsInt();
            EXPECT_TRUE(x % margin == 0 && y % margin == 0) << name;
            // The cell is the sprite's rectangle with its size rounded up to the grid and a margin
            // on each side. With x = 4 and w = 10, the width rounds up to 12 and the cell runs
            // from 0 to 20.
            const std::array cell{x - margin, y - margin, x + (w + margin - 1) / margin * margin + margin,
                                  y + (h + margin - 1) / margin * margin + margin};
            EXPECT_TRUE(cell[0] >= 0 && cell[1] >= 0 && cell[2] <= width && cell[3] <= height) << name << " in " << file;
            // Several names may share one picture and so have the same cell. It is kept once, or
            // the check below would report it as overlapping itself.
            if (std::ranges::find(cells, cell) == cells.end())
                cells.push_back(cell);
            const Ref<Sprite> sprite = Sprite::Find(name);
            ASSERT_TRUE(sprite) << name;
            EXPECT_EQ(sprite->GetTexture()->Width(), width) << name;
            EXPECT_EQ(sprite->GetTexture()->Height(), height) << name;
        }
        // Each pair is compared once. The comparisons are strict, so cells may touch: one that
        // ends at 20 and one that begins at 20 don't overlap.
        for (std::size_t i = 0; i < cells.size(); ++i)
            for (std::size_t j = i + 1; j < cells.size(); ++j)
                EXPECT_FALSE(cells[i][0] < cells[j][2] && cells[j][0] < cells[i][2] && cells[i][1] < cells[j][3] &&
                             cells[j][1] < cells[i][3])
                    << file << ": cells " << i << " and " << j << " overlap";
        pages++;
    }
    EXPECT_GE(pages, 2);
}

// The lines of the atlas table such as "MainAtlas/Town ..." give the sprites that they name a page of their own within their
// atlas, so that the screens which draw only those leave the atlas's other pages undrawn.
TEST(BakedAtlases, APageOfItsOwnHoldsWhatItsLinesNameAndNothingElse)
{
    using Line = std::vector<std::string>;
    std::vector<Line> atlasLines, pageLines;
    for (const std::string& text : Split(Resources::ReadFile("ui/sprites/atlases.txt").value(), '\n', SplitMode::SkipEmpty))
    {
        Line line = Split(text, ' ', SplitMode::SkipEmpty);
        // A slash in the first word marks a page's line. Lines with the same first word are merged
        // into one, because the count of named sprites below is compared with all the words of a
        // page together.
        if (line.front().find('/') == std::string::npos)
            atlasLines.push_back(std::move(line));
        else if (const auto page =
                     std::ranges::find_if(pageLines, [&](const Line& other) { return other.front() == line.front(); });
                 page != pageLines.end())
            page->insert(page->end(), line.begin() + 1, line.end()); // A page may take several lines
        else
            pageLines.push_back(std::move(line));
    }
    ASSERT_FALSE(pageLines.empty());
    // An atlas's line gives the beginnings of names, a page's line whole names.
    const auto names = [](const Line& line, const std::string& sprite) {
        // The first word is the line's own name and is skipped. For the word "Icon", an atlas's
        // line takes in "IconStar" as well, a page's line only "Icon".
        const bool whole = line.front().find('/') != std::string::npos;
        return std::any_of(line.begin() + 1, line.end(),
                           [&](const std::string& word) { return whole ? sprite == word : sprite.starts_with(word); });
    };
    std::vector<Ref<Sprite>> sprites;
    for (const std::string& file : Resources::ListFiles("ui/atlases", ".json"))
    {
        const Json page = Json::ParseContent(Resources::ReadFile(file).value(), file);
        for (const auto& [name, entry] : page["Sprites"].Members())
            sprites.push_back(Sprite::Find(name));
    }

    for (const Line& line : pageLines)
    {
        std::vector<Ref<Sprite>> named;
        for (const Ref<Sprite>& sprite : sprites)
            if (names(line, sprite->Name))
            {
                named.push_back(sprite);
                // The first atlas line that fits decides, so the order of the table's lines
                // matters. A sprite that no line fits belongs to MainAtlas.
                const auto atlas =
                    std::ranges::find_if(atlasLines, [&](const Line& other) { return names(other, sprite->Name); });
                EXPECT_EQ(sprite->Atlas, atlas == atlasLines.end() ? "MainAtlas" : atlas->front())
                    << sprite->Name << " keeps its atlas";
            }
        // Each word must stand for exactly one sprite: a misspelt name or one given twice makes
        // the counts differ. It stops the test here, since named.front() below needs a sprite.
        ASSERT_EQ(named.size(), line.size() - 1) << line.front();
        for (const Ref<Sprite>& sprite : named)
            EXPECT_EQ(sprite->Page, named.front()->Page) << sprite->Name << " is on the page of " << line.front();
        // Another name of a picture that the line names is on the page with it.
        for (const Ref<Sprite>& sprite : sprites)
            EXPECT_TRUE(sprite->Page != named.front()->Page ||
                        std::ranges::any_of(named, [&](const Ref<Sprite>& other) { return other->Uv == sprite->Uv; }))
                << sprite->Name << " is on the page of " << line.front() << " without being named there";
    }
}

// A track is decoded as it plays; it must sound as its whole decode does, across its loop and two frames that are long.
TEST(BakedMusic, StreamsAsItsWholeDecodeSounds)
{
    const Ref<AudioClip> streamed = Resources::Require<AudioClip>("sounds/Promenade");
    // The same samples as a clip made from memory, to be the measure for the streamed one.
    const auto whole = MakeRef<AudioClip>("Whole", streamed->SampleRate(), streamed->Channels(), streamed->Samples());
    const auto play = [](const Ref<AudioClip>& clip) {
        AudioDevice device(AudioDevice::Output::Memory);
        const Handle<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
        source->SetClip(clip);
        source->Loop = true;
        source->Play();
        std::vector<float> heard;
        float time = 0.0f;
        // Three seconds more than the clip lasts, so that the looping source passes the end and
        // starts over.
        for (int frame = 0; time < clip->Length() + 3.0f; ++frame)
        {
            // The two long frames come one after the other and ask for 2.4 seconds of sound. They
            // are reached after 200 frames of a tenth, about 20 seconds in, so the clip has to
            // last more than about 17 seconds for them to be played.
            const float step = frame == 200 ? 1.5f : frame == 201 ? 0.9f : 0.1f;
            FrameLoop::Instance().RunFrame(step);
            time += step;
            std::ranges::copy(device.Mix(step), std::back_inserter(heard));
        }
        // The device is local and goes when the lambda returns, so the speaker is removed at once.
        // Nothing of the first run is left to sound in the second.
        source->GetObject().DestroyNow();
        return heard;
    };
    const std::vector<float> expected = play(whole);
    const std::vector<float> heard = play(streamed);
    ASSERT_EQ(heard.size(), expected.size());
    // Counted rather than expected one by one, so that a broken stream gives one failure and not
    // one for every sample.
    std::size_t differ = 0;
    for (std::size_t i = 0; i < heard.size(); ++i)
        differ += std::abs(heard[i] - expected[i]) > 1e-4f;
    EXPECT_EQ(differ, 0u);
    // Two silent runs would agree with each other too.
    EXPECT_GT(std::ranges::max(heard), 0.2f);
}
}
}
