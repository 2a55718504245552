/*
 * Covers copies made through resource links, the sounds and music of the sound manager, and the
 * hourly chance of ambient sounds. The sound tests mix into memory and use clips of constant
 * level, so the loudest sample tells which clip played and at what volume. Game time moves with
 * the frame loop and sound is drawn from the device by mixing, so a test has to advance each of
 * them as it needs.
 */
#include "economy/core/GameInfo.h"
#include "platform/audio/AudioDevice.h"
#include "platform/scene/FrameLoop.h"
#include "platform/support/TestContent.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/SoundManager.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
TEST(ResourceLinks, CopiesComeFromTheLinkedTemplateOrElseTheStandIn)
{
    const Testing::TestContent content;
    content.Write("Things.json", R"({"templates": {"Real": {"position": [1, 2, 3]},
        "Link": {"ResourceLink": {"Path": "Things/Real"}}, "Broken": {"position": [7, 7, 7], "ResourceLink": {"Path": "Nowhere"}},
        "Typed": {"ResourceLinkWithTypes": {"Path": "Things/Real", "TypesList": ["foo"]}}}})");
    const auto link = Resources::RequireTemplate("Things/Link");
    const auto broken = Resources::RequireTemplate("Things/Broken");
    const auto placeOf = [](const Handle<SceneObject>& copy) { return copy->GetTransform().Position(); };

    // A position given without a rotation is ignored for a link, and the copy keeps the linked
    // template's own place. With a rotation, as in the next line, the given position is used.
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(link, Vector3(9.0f))), Vector3(1, 2, 3));
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(link, Vector3(9.0f), Quaternion())), Vector3(9.0f));
    // The linked path does not exist, so a substitute appears at the origin and not at the broken
    // link's own 7, 7, 7.
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(broken)), Vector3());
    EXPECT_EQ(ResourceManager::GetPrefab(link)->Name(), "Real");
    EXPECT_FALSE(ResourceManager::GetPrefab(broken));
    EXPECT_FALSE(ResourceManager::Instantiate("Nowhere"));

    const Handle<SceneObject> parent = SceneObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    // Under a parent the linked template's place counts as local: 10 + 1 = 11 in x. A template
    // that is not a link, as in the next line, ends up at the world position passed in.
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(link, {}, {}, parent)), Vector3(11, 2, 3));
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(Resources::RequireTemplate("Things/Real"), {}, {}, parent)), Vector3());
    // The copy is made from "Real", which has no ResourceLink component, so asking for one gives
    // nothing.
    EXPECT_FALSE(ResourceManager::Instantiate<ResourceLink>(link));

    const auto typed = Resources::RequireTemplate("Things/Typed")->GetComponent<ResourceLinkWithTypes>();
    EXPECT_TRUE(typed->HasType("foo"));
    EXPECT_FALSE(typed->HasType("Foo"));
}

/// A status that the test sets, as the game's machines would.
struct TestStatus final : Economy::IGameStateSource
{
    Economy::GameStatus Status() const override { return Now; }
    Economy::GameMode Mode() const override { return Economy::GameMode::Freeride; }
    bool IsSplashScreen() const override { return false; }
    bool IsTiresBurnedStateActive() const override { return false; }
    Ref<Economy::IMission> SelectedMission() const override { return {}; }

    // Changing this has no effect on the game until GameInfo reads it again, so tests go through
    // SetStatus once GameInfo has been initialized.
    Economy::GameStatus Now = Economy::GameStatus::None;
};

struct SoundTest : testing::Test
{
    /// A steady level of `units` tenths, so that what is heard tells which clip played and how loud.
    static Ref<AudioClip> Level(const std::string& name, int units, float seconds = 0.3f)
    {
        // One unit is 3277, about a tenth of the largest 16-bit sample. Nine units are the most
        // that fit, since ten would be 32770 and overflow 32767.
        return MakeRef<AudioClip>(name, 22050, 1,
                                  std::vector<int16_t>(static_cast<size_t>(seconds * 22050), static_cast<int16_t>(units * 3277)));
    }

    /// The loudest sample of what follows one frame.
    float Heard()
    {
        // The frame lets the manager act on the request before anything is mixed. Mixing 0.4
        // seconds then outlasts a clip of 0.3, so nothing is left over for the next call.
        Loop.RunFrame(0.02f);
        const std::vector<float> samples = Device.Mix(0.4f);
        return samples.empty() ? 0.0f : *std::ranges::max_element(samples);
    }

    void SetStatus(Economy::GameStatus status)
    {
        Status->Now = status;
        Economy::GameInfo::Recompute();
    }

    // Declared ahead of the manager, so the device already exists when the audio sources are
    // spawned.
    AudioDevice Device{AudioDevice::Output::Memory};
    Handle<SoundManager> Sounds = Testing::TestContent()
                                      .Spawn(R"({"AudioSource": true,
        "SoundManager": {"MusicSource": "Music", "EngineSource": ".", "AudioSource": ".", "SkidAudio": ".",
            "Sounds": ["sounds/Click", "sounds/Balloon"]},
        "/Music": {"AudioSource": true}})")
                                      ->GetComponent<SoundManager>();
    Ref<TestStatus> Status = MakeRef<TestStatus>();
    FrameLoop& Loop = FrameLoop::Instance();
};

TEST_F(SoundTest, EachTrackPlaysToItsEndAndIsFollowedByAnother)
{
    for (const char* name : {"a", "b"})
        Sounds->MusicTracks.push_back(MakeRef<AudioClip>(name, 1000, 1, std::vector<int16_t>(1000)));
    Loop.RunFor(0.5f);

    Sounds->PlayMusic(0.0f);
    const Ref<AudioClip> track = Sounds->MusicSource->Clip();
    Loop.RunFor(0.9f);
    EXPECT_EQ(Sounds->MusicSource->Clip(), track);
    Loop.RunFor(0.2f);
    EXPECT_NE(Sounds->MusicSource->Clip(), track);

    Sounds->StopMusic();
    // Twice the length of a track, so one that was wrongly queued to follow would have shown up.
    Loop.RunFor(2.0f);
    EXPECT_FALSE(Sounds->MusicSource->Clip());
}

TEST_F(SoundTest, MusicPlaysOnlyInTheMenuAndComesBackFiveSecondsAfterAGame)
{
    using Economy::GameStatus;
    // Thirty seconds outlast the whole test, so the tune never ends by itself.
    Sounds->MusicTracks = {Level("Tune", 1, 30.0f)};
    Status->Now = GameStatus::MainMenu;
    Economy::GameInfo::Initialize(Status);
    Loop.RunFor(1.0f);
    EXPECT_GT(Sounds->MusicSource->Time(), 0.5f);

    SetStatus(GameStatus::Game);
    EXPECT_FALSE(Sounds->MusicSource->Clip());
    // Turning the setting off and on during a game must not bring the music back, because the
    // status still forbids it.
    Sounds->SetMusicEnabled(false);
    Sounds->SetMusicEnabled(true);
    EXPECT_FALSE(Sounds->MusicSource->Clip());

    SetStatus(GameStatus::MainMenu);
    Loop.RunFor(4.5f);
    // During the wait the clip is already set but stands at zero. It starts after five seconds, so
    // at six seconds it has played for about one.
    EXPECT_TRUE(Sounds->MusicSource->Clip());
    EXPECT_EQ(Sounds->MusicSource->Time(), 0.0f);
    Loop.RunFor(1.5f);
    EXPECT_GT(Sounds->MusicSource->Time(), 0.5f);
}

TEST_F(SoundTest, CollisionsAlternateTheirClipsAndMetalIsQuieter)
{
    const auto metal = Resources::Load<PhysicMaterial>("physics/Metal");
    const auto wood = MakeRef<PhysicMaterial>();
    const auto glass = MakeRef<PhysicMaterial>();
    // Glass is listed twice and the second entry is empty, so it must fall back to the default
    // sound and not play "Tink" at level 1.
    Sounds->CollisionSounds = {
        {metal, {Level("Clang", 6)}}, {wood, {Level("Knock", 2), Level("Thud", 4)}}, {glass, {Level("Tink", 1)}}, {glass, {}}};
    Sounds->DefaultCollisionSounds = {Level("Hit", 3)};

    Sounds->PlayCollisionSound(nullptr, 1.0f);
    // The default clip has level 3, so a third of what is heard is one unit. Dividing by it
    // removes whatever gain the mixing applies, and the check below keeps the divisor away from
    // zero.
    const float unit = Heard() / 3.0f;
    ASSERT_GT(unit, 0.01f);
    const auto units = [&] { return std::round(Heard() / unit * 10.0f) / 10.0f; };

    for (const auto& other : {MakeRef<PhysicMaterial>(), glass})
    {
        Sounds->PlayCollisionSound(other, 1.0f);
        EXPECT_EQ(units(), 3.0f);
    }
    Sounds->PlayCollisionSound(metal, 1.0f);
    // The clip has level 6, but metal is played at a third of the volume asked for.
    EXPECT_EQ(units(), 2.0f);
    // At half volume the wood clips of 2 and 4 are heard as 1 and 2. Starting from 0 lets either
    // come first, and after that the same one may not play twice running.
    float last = 0.0f;
    for (int knock = 0; knock < 6; ++knock)
    {
        Sounds->PlayCollisionSound(wood, 0.5f);
        const float heard = units();
        EXPECT_TRUE(heard == 1.0f || heard == 2.0f) << heard;
        EXPECT_NE(heard, last);
        last = heard;
    }

    Sounds->SetSoundEnabled(false);
    Sounds->PlayCollisionSound(wood, 1.0f);
    EXPECT_LT(Heard(), 0.001f);
}

TEST_F(SoundTest, ABufferedSoundPlaysOnceInItsIntervalAndNothingPicksFromAnEmptyList)
{
    Loop.RunFor(0.1f);
    Sounds->PlayBufferedSound("Click", 1.0f, 1.0f);
    EXPECT_GT(Heard(), 0.01f);
    // Falls within the interval of the first click and is dropped. "Balloon" still plays, because
    // each sound keeps its own interval.
    Sounds->PlayBufferedSound("Click", 1.0f, 1.0f);
    EXPECT_LT(Heard(), 0.001f);
    Sounds->PlayBufferedSound("Balloon", 1.0f, 1.0f);
    EXPECT_GT(Heard(), 0.01f);
    Loop.RunFor(1.0f);
    // Running frames lets the interval pass, and this mix takes out anything still sounding, so
    // what is heard next can only be the new click.
    Device.Mix(1.0f);
    Sounds->PlayBufferedSound("Click", 1.0f, 1.0f);
    EXPECT_GT(Heard(), 0.01f);

    // No collision, alarm or music clips were set up, so these calls must stay silent and leave no
    // clip behind.
    Sounds->PlayCollisionSound(nullptr, 1.0f);
    Sounds->PlayRandomAlarmSound(1.0f);
    Sounds->PlayMusic(0.0f);
    EXPECT_LT(Heard(), 0.001f);
    EXPECT_FALSE(Sounds->MusicSource->Clip());
}

TEST(SoundTypes, TheChanceRisesToTheBusiestHourAndFallsOverTheRestOfTheDay)
{
    // By default the chance is zero at hour 0 and full at hour 12, changing evenly in between:
    // hour 3 gives 3 / 12 = 0.25, and hour 18 is halfway down again.
    const SoundManager::SoundType birds;
    for (const auto& [hour, chance] :
         {std::pair(0.0f, 0.0f), {3.0f, 0.25f}, {6.0f, 0.5f}, {12.0f, 1.0f}, {18.0f, 0.5f}, {21.0f, 0.25f}})
        EXPECT_FLOAT_EQ(birds.ProbabilityAt(hour), chance) << hour;

    SoundManager::SoundType owls;
    // Here the rise runs past midnight, from 14 to 2 the next day. Hour 20 is (20 - 14) / 12 = 0.5
    // of the way up, and hour 8 is (8 - 2) / 12 = 0.5 of the way down.
    owls.MaxActivityTime = 2.0f;
    owls.MinActivityTime = 14.0f;
    EXPECT_FLOAT_EQ(owls.ProbabilityAt(20.0f), 0.5f);
    EXPECT_FLOAT_EQ(owls.ProbabilityAt(8.0f), 0.5f);
}
}
}
