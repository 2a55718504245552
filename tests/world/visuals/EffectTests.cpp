/*
 * Exercises the pools of particle effects and skid strips, and the components that blink a car or
 * keep particles running while time stands still. The tests borrow from one shared EffectsManager
 * and compare the handles they get back, so identity shows whether an effect was kept, lent or
 * returned. RunFor advances the scene wherever a return or a removal needs time to happen.
 */
#include "platform/render/ParticleSystem.h"
#include "platform/scene/FrameTime.h"
#include "world/vehicles/effects/EffectSpawners.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/visuals/VisualsFixture.h"

namespace Autoryn::World
{
namespace
{
struct Effects : VisualsFixture
{
    // Gives the component on the template itself, not on a spawned copy: GetParticleEffect takes
    // it to tell which kind of effect to lend.
    static Handle<ParticleEffect> Template(const std::string& name)
    {
        return Resources::RequireTemplate("Prefabs/Effects/" + name)->GetComponent<ParticleEffect>();
    }

    Handle<Collider> Body(const std::string& material)
    {
        return Content.Spawn(R"({"BoxCollider": {"Material": "physics/)" + material + R"("}})")->GetComponent<Collider>();
    }

    Handle<EffectsManager> Manager = EffectsManager::Instance();
};

TEST_F(Effects, AScrapeThatPausesKeepsItsEffect)
{
    const auto spawner = SceneObject::Create("Car")->AddComponent<ParticleEffectsSpawner>();
    Collision scrape{.Own = Body("Car"), .Other = Body("Metal"), .Normal = Axis::Up, .RelativeVelocity = {3, 0, 0}};
    spawner->OnCollisionEnter(scrape);
    const auto sparks = Manager->GetComponentInChildren<ParticleEffect>();
    EXPECT_EQ(sparks->GetObject().Name(), "Sparks0");
    EXPECT_EQ(sparks->GetComponent<ParticleSystem>()->StartSpeed, 3.0f);

    // Too slow to spark, yet the contact goes on: emission stops while the effect stays on loan,
    // so the next request must get another one.
    scrape.RelativeVelocity = {0.1f, 0, 0};
    spawner->OnCollisionStay(scrape);
    EXPECT_FALSE(sparks->IsEmissionEnabled());
    EXPECT_NE(Manager->GetParticleEffect(Template("Sparks")), sparks);

    // No collision exit is reported for the vanished wall, so the loan has to end without one.
    scrape.Other->GetObject().Destroy();
    RunFor(0.1f);
    EXPECT_EQ(Manager->GetParticleEffect(Template("Sparks")), sparks) << "Given back once its wall is gone";
}

TEST_F(Effects, TheParticlePoolTellsTemplatesApartAndIsBounded)
{
    // One name begins with the other, so a pool that matched by prefix would lend the returned
    // cloud as dust.
    Content.Write("Lookalikes.json",
                  R"({"templates": {"Dust": {"ParticleEffect": true}, "DustCloud": {"ParticleEffect": true}}})");
    const auto dust = Resources::RequireTemplate("Lookalikes/Dust")->GetComponent<ParticleEffect>();
    const auto cloud =
        Manager->GetParticleEffect(Resources::RequireTemplate("Lookalikes/DustCloud")->GetComponent<ParticleEffect>());
    cloud->GiveBack();

    // Nothing lent here is given back, so afterwards the whole allowance is on loan and one more
    // request gets an empty handle.
    for (std::size_t i = 0; i < EffectsManager::ParticleEffectsPoolSize; ++i)
    {
        const auto lent = Manager->GetParticleEffect(dust);
        ASSERT_TRUE(lent && lent != cloud);
    }
    EXPECT_FALSE(Manager->GetParticleEffect(dust));
    RunFor(0.02f);
    EXPECT_FALSE(cloud) << "The only free effect made room";
}

TEST_F(Effects, AStripTakesTwentyPointsAndFadesAtBothEnds)
{
    const auto strip = Manager->GetSkidEffect();
    strip->SetInUse(true);
    int refusedAt = 0;
    for (; strip->AddMark({7, 0, static_cast<float>(refusedAt) * 0.25f}, Axis::Down, Axis::Forward); ++refusedAt)
        ASSERT_LT(refusedAt, 100);
    EXPECT_EQ(refusedAt, 40) << "Every second point is too near to count";

    const auto renderer = strip->GetComponent<MeshRenderer>();
    // Points 0, 2, 4 up to 38 are kept, and the last lies at 38 * 0.25 = 9.5. The strip reaches
    // 0.1 to the side of x = 7 and floats 0.05 above the ground.
    EXPECT_LT(Distance(renderer->WorldBounds().Max(), {7.1f, 0.05f, 9.5f}), 0.001f);
    const std::vector<Color32>& colors = renderer->GetMesh()->Colors;
    // Twenty points with two vertices each make 40 colours; the pair at either end is faded, which
    // leaves 36 opaque.
    EXPECT_EQ(std::ranges::count(colors, 255, &Color32::A), 36);
    EXPECT_EQ(colors.front().A + colors.back().A, 0);
}

TEST_F(Effects, TheOldestFreeStripIsReused)
{
    std::vector<Handle<SkidMarkEffect>> strips;
    while (const auto strip = Manager->GetSkidEffect())
    {
        strip->SetInUse(true);
        strips.push_back(strip);
        ASSERT_LE(strips.size(), EffectsManager::SkidMarkEffectsPoolSize);
    }
    // Freed in the opposite order to their lending: the strip lent first must come back first,
    // whichever was released first.
    strips.at(49)->SetInUse(false);
    strips.at(3)->SetInUse(false);
    EXPECT_EQ(Manager->GetSkidEffect(), strips[3]);
    EXPECT_EQ(Manager->GetSkidEffect(), strips[49]);
}

TEST_F(Effects, BlinkingEndsVisibleAndRemovesItself)
{
    const auto car = Content.Spawn(R"({"BlinkEffect": {"Length": 1}, "/Body": {"MeshRenderer": {"Mesh": "Cube"}}})");
    const auto body = car->GetComponentInChildren<Renderer>();
    int changes = 0;
    // 90 frames of 0.02 s make 1.8 s, which outlasts the blink's length of 1.
    for (int frame = 0; frame < 90; ++frame)
    {
        const bool was = body->IsEnabled();
        RunFor(0.02f);
        changes += was != body->IsEnabled();
    }
    EXPECT_GE(changes, 6);
    EXPECT_TRUE(body->IsEnabled());
    EXPECT_FALSE(car->GetComponent<BlinkEffect>());
}

TEST_F(Effects, RealtimeParticlesMoveWhileTheGameIsPaused)
{
    const auto realtime =
        Content.Spawn(R"({"ParticleSystem": true, "RealtimeParticleSystem": true})")->GetComponent<ParticleSystem>();
    const auto plain = Content.Spawn(R"({"ParticleSystem": true})")->GetComponent<ParticleSystem>();
    FrameTime::SetScale(0.0f);
    RunFor(0.55f);
    EXPECT_EQ(realtime->ParticleCount(), 5);
    EXPECT_EQ(plain->ParticleCount(), 0);
}
}
}
