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
        "Link": {"ResourceLink": {"Path": "Things/Real"}}, "Broken": {"position": [7, 7, 7], "ResourceLink": {"Path": "Nowhere"}}}})");
    const auto link = Resources::RequireTemplate("Things/Link");
    const auto broken = Resources::RequireTemplate("Things/Broken");
    const auto placeOf = [](const Handle<SceneObject>& copy) { return copy->GetTransform().Position(); };

    EXPECT_EQ(placeOf(ResourceManager::Instantiate(link, Vector3(9.0f))), Vector3(1, 2, 3));
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(link, Vector3(9.0f), Quaternion())), Vector3(9.0f));
    EXPECT_EQ(placeOf(ResourceManager::Instantiate(broken)), Vector3());
    EXPECT_EQ(ResourceManager::GetPrefab(link)->Name(), "Real");
    EXPECT_FALSE(ResourceManager::GetPrefab(broken));
    EXPECT_FALSE(ResourceManager::Instantiate("Nowhere"));
}

TEST(Music, EachTrackPlaysToItsEndAndIsFollowedByAnother)
{
    const auto sounds = Testing::TestContent()
                            .Spawn(R"({"AudioSource": true,
        "SoundManager": {"MusicSource": "Music", "EngineSource": ".", "AudioSource": ".", "SkidAudio": "."},
        "/Music": {"AudioSource": true}})")
                            ->GetComponent<SoundManager>();
    for (const char* name : {"a", "b"})
        sounds->MusicTracks.push_back(MakeRef<AudioClip>(name, 1000, 1, std::vector<int16_t>(1000)));
    FrameLoop& loop = FrameLoop::Instance();
    loop.RunFor(0.5f);

    sounds->PlayMusic(0.0f);
    const Ref<AudioClip> track = sounds->MusicSource->Clip();
    loop.RunFor(0.9f);
    EXPECT_EQ(sounds->MusicSource->Clip(), track);
    loop.RunFor(0.2f);
    EXPECT_NE(sounds->MusicSource->Clip(), track);

    sounds->StopMusic();
    loop.RunFor(2.0f);
    EXPECT_FALSE(sounds->MusicSource->Clip());
}
}
}
