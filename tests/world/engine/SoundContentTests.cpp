/*
 * Checks the shipped sound files against what the game asks of them. One test reads each clip in
 * the sounds folder and judges its loudest sample, its steepest step and its two ends. The other
 * gathers the names that the C++ sources and the JSON scripts play and looks each one up in the
 * sound manager of the engine prefab. That second test walks the source and content folders on
 * disk, found from where layers.json lies.
 */
#include "platform/io/Files.h"
#include "platform/scene/Resources.h"
#include "world/engine/SoundManager.h"

#include <gtest/gtest.h>
#include <regex>
#include <set>

namespace Autoryn::World
{
namespace
{
TEST(SoundContent, EveryClipIsAudibleUnclippedAndWithoutAClickAtItsEnds)
{
    // Longer ones are compressed, which must add neither clipping nor a click.
    std::vector<std::string> files = Resources::ListFiles("sounds", ".wav");
    std::ranges::copy(Resources::ListFiles("sounds", ".ogg"), std::back_inserter(files));
    ASSERT_GT(files.size(), 60u);
    for (const std::string& file : files)
    {
        SCOPED_TRACE(file);
        const Ref<AudioClip> clip = Resources::Require<AudioClip>(file);
        const std::vector<int16_t>& samples = clip->Samples();
        // Read without a device, a clip learns its length from the file's header alone.
        EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(samples.size() / static_cast<size_t>(clip->Channels())) /
                                            static_cast<float>(clip->SampleRate()));
        int peak = 0;
        int steepest = 0;
        for (size_t i = 1; i < samples.size(); ++i)
        {
            peak = std::max(peak, std::abs(samples[i]));
            steepest = std::max(steepest, std::abs(samples[i] - samples[i - 1]));
        }
        EXPECT_GT(peak, 3000);
        EXPECT_LT(peak, 30000);
        // These are judged by the jump from the last sample back to the first, as if the clip were
        // repeated: it must be smaller than the steepest step within the clip, so that with a
        // steepest step of 900 a jump of 899 passes. The others must begin and end near silence,
        // with both ends together under 20.
        if (clip->Name().starts_with("Engine") || clip->Name() == "Skid")
            EXPECT_LT(std::abs(samples.front() - samples.back()), steepest);
        else
            EXPECT_LT(std::abs(samples.front()) + std::abs(samples.back()), 20);
    }
}

TEST(SoundContent, EveryNameThatTheCodePlaysHasAClip)
{
    const auto manager = Resources::RequireTemplate("Prefabs/GameEngine")->GetComponent<SoundManager>();
    std::set<std::string> known;
    for (const Ref<AudioClip>& clip : manager->Sounds)
        known.insert(clip->Name());

    std::vector<std::string> played = manager->ManOuchSoundNames();
    // Finds a name only where it is written out as the first argument: PlayInGame("Horn") gives
    // Horn, while a name held in a variable is not seen.
    const std::regex call(R"re((?:GameSounds::Play\w*|Play\w*Sound|PlayInGame)\("(\w+)"[,)])re");
    const auto sources = std::filesystem::canonical(*Resources::FindFile("layers.json")).parent_path() / "../src";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources))
    {
        const std::string text = entry.is_regular_file() ? ReadFile(entry.path()) : "";
        if (text.find("Sound") == text.npos)
            continue;
        for (std::sregex_iterator match(text.begin(), text.end(), call), end; match != end; ++match)
            played.push_back(match->str(1));
    }
    // Mission scripts name their sounds too, and a name that has no clip would play nothing without a word.
    const std::regex action(R"re("(?:PlaySound|SoundID)":\s*"(\w+)")re");
    // Counted apart from the names in the code, so that a pattern that no longer fits the scripts
    // fails the test instead of checking nothing.
    size_t scripted = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(sources / "../content"))
    {
        const std::string text = entry.path().extension() == ".json" ? ReadFile(entry.path()) : "";
        for (std::sregex_iterator match(text.begin(), text.end(), action), end; match != end; ++match, ++scripted)
            played.push_back(match->str(1));
    }
    EXPECT_GT(scripted, 0u);
    EXPECT_GT(played.size(), 20u);
    for (const std::string& name : played)
        EXPECT_TRUE(known.contains(name)) << name;
}
}
}
