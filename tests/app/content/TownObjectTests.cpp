// The things that the town and its pickups place, met in the running game.

#include "economy/core/persistence/PlayerManager.h"
#include "economy/missions/AbstractMission.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Scene.h"
#include "playtest/Interpreter.h"
#include "world/engine/Layers.h"
#include "world/engine/objects/AnimatedShowHideObject.h"
#include "world/engine/objects/Decorations.h"
#include "world/engine/placeholders/PrefabReference.h"
#include "world/missionlogic/placeholders/Visualizers.h"
#include "world/vehicles/LightBillboard.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/environment/EnvironmentManager.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
constexpr int Day = 2;
constexpr int Night = 5;

// Google Test makes a new fixture for every test, so each one starts its own game and none sees
// what another has unlocked, paused or placed.
class TownObjects : public testing::Test
{
protected:
    // The session is declared last but is ready here, because members are initialised before the
    // constructor's body runs.
    TownObjects() { Play("until dialog MessageTutorial\nthrough NextButton\nuntil window HudMenu\nwait 2"); }

    void Play(const std::string& script) { Playtest::Interpreter(_session).Run(script); }
    void Wait(float seconds) { _session.Wait(seconds); }
    void Frame() { _session.RunFrame(); }
    bool WaitUntil(const std::function<bool()>& condition) { return _session.WaitUntil(condition, 5.0f); }

    static bool DrawsNightLights() { return (Camera::Main()->CullingMask & Layers::Get().LayerMaskNightLights) != LayerMask(); }

    /// The placeholder in a chunk that made the copy which holds this object.
    template <class T>
    static Handle<PrefabReference> PlacedBy(const T& component)
    {
        // The search begins at the parent, so a placeholder on the component's own object doesn't
        // count, and the nearest one above wins. An object with none above it gives null.
        for (Handle<Transform> above = component.GetTransform().Parent(); above; above = above->Parent())
            if (const Handle<PrefabReference> placeholder = above->GetObject().template GetComponent<PrefabReference>())
                return placeholder;
        return nullptr;
    }

private:
    Playtest::Session _session{{.Width = 320, .Height = 180}};
};

TEST_F(TownObjects, LampsGlowOnlyAtNightFacingTheCameraFromEverySide)
{
    const std::vector<Handle<LightBillboard>> halos = Scene::Instance().FindComponents<LightBillboard>();
    ASSERT_GT(halos.size(), 100u);

    EnvironmentManager::Instance()->SetCampaignMissionTime(Day);
    Wait(0.5f);
    EXPECT_FALSE(DrawsNightLights());
    EnvironmentManager::Instance()->SetCampaignMissionTime(Night);
    Wait(0.5f);
    EXPECT_TRUE(DrawsNightLights());

    // Read after the last wait, with no frame run since, so the lamps are compared with the camera
    // as it stood when they last turned to it.
    const Vector3 camera = Camera::Main()->GetTransform().Position();
    int near = 0;
    for (const Handle<LightBillboard>& halo : halos)
    {
        const Transform& glow = halo->GetTransform();
        if (Distance(glow.Position(), camera) > 80.0f)
            continue;
        near++;
        // Both vectors have length one, so the product is the cosine of the angle between them:
        // 0.999 allows about 2.6 degrees.
        EXPECT_GT(Dot(glow.Forward(), Normalized(camera - glow.Position())), 0.999f);
        EXPECT_FLOAT_EQ(glow.LocalScale().x, 1.0f);
    }
    // If no lamp stood within 80 metres, the loop would have checked nothing.
    EXPECT_GT(near, 0);
}

TEST_F(TownObjects, TheFountainOnTheSquarePlaysOnWhileTheGameIsPaused)
{
    const Handle<RealtimeParticleSystem> fountain = Scene::Instance().FindComponent<RealtimeParticleSystem>();
    ASSERT_TRUE(fountain);
    const Handle<PrefabReference> placeholder = PlacedBy(*fountain);
    ASSERT_TRUE(placeholder);
    EXPECT_FALSE(Is<DynamicPrefabReference>(placeholder));
    EXPECT_LT(Distance(ToXZ(fountain->GetTransform().Position()), Vector2(343, -4)), 1.0f);
    const Handle<ParticleSystem> water = fountain->GetComponent<ParticleSystem>();
    EXPECT_GT(water->ParticleCount(), 20);

    Play("key Escape\nuntil dialog InGamePause");
    // The bounds may be taken only once time stands still, or the water's movement could come from
    // before the pause.
    ASSERT_TRUE(WaitUntil([] { return FrameTime::Scale() == 0.0f; }));
    // A copy, to be compared with the bounds after 0.3 seconds. Particles that go on moving shift
    // the centre of the box around them; frozen ones would leave it where it was.
    const Bounds before = water->WorldBounds();
    Wait(0.3f);
    EXPECT_NE(water->WorldBounds().Center, before.Center);
    EXPECT_GT(water->ParticleCount(), 20);
}

TEST_F(TownObjects, APickupCastsAShadowPopsUpAndGoesAsAGlowingGhostThatBurstsIntoSparkles)
{
    const Transform& car = CurrentPlayerVehicle()->GetTransform();
    const Vector3 ground = car.Position() + car.Forward() * 5.0f + car.Right() * 3.5f;
    const Handle<SceneObject> star =
        Instantiate(Resources::RequireTemplate("Prefabs/Props/Star"), {.Position = ground, .Rotation = Quaternion()});
    const Handle<AnimatedShowHideObject> model = star->GetComponentInChildren<AnimatedShowHideObject>();
    const Handle<RaycastShadow> shadow = star->GetComponentInChildren<RaycastShadow>();
    Frame();
    // One frame after it is placed, the model is still less than half of the 1.2 that it grows to.
    EXPECT_LT(model->GetTransform().LocalScale().x, 0.6f);
    Wait(2.0f);
    EXPECT_NEAR(model->GetTransform().LocalScale().x, 1.2f, 0.01f);

    const Handle<Renderer> blob = shadow->GetComponent<Renderer>();
    EXPECT_TRUE(blob->IsEnabled());
    EXPECT_NEAR(shadow->GetTransform().Position().y, ground.y + RaycastShadow::Shift, 0.05f);
    EXPECT_NEAR(blob->GetColor().A, 1.0f, 0.01f);

    // Both handles are fetched while the star is shown. The ghost is expected to be active after
    // the star is switched off, so it can't be hanging below the star by then.
    const Handle<MaterialEmissionBrightnessControl> ghost = model->HideObject;
    const Handle<ParticleVisualizer> sparkles = model->HideParticles;
    ASSERT_TRUE(ghost && sparkles && sparkles->ParticleInstance());
    EXPECT_FALSE(ghost->GetObject().IsActiveInHierarchy());
    star->SetActive(false);
    // Hiding has two stages, and the waits fall into one each. After 0.5 seconds the ghost glows
    // over a metre above the model and no sparkle exists yet; after 1.1 seconds the ghost is gone
    // and the sparkles are out.
    Wait(0.5f);
    ASSERT_TRUE(ghost->GetObject().IsActiveInHierarchy());
    const Vector3 risen = ghost->GetTransform().Position() - model->GetTransform().Position();
    EXPECT_GT(risen.y, 1.0f);
    EXPECT_GT(ghost->GetComponentInChildren<Renderer>()->Properties().GetFloat("_EmissionBrightness"), 1.0f);
    EXPECT_EQ(sparkles->ParticleInstance()->ParticleCount(), 0);
    Wait(0.6f);
    EXPECT_FALSE(ghost->GetObject().IsActiveInHierarchy());
    EXPECT_GT(sparkles->ParticleInstance()->ParticleCount(), 10);

    // Showing the star again must start the growth anew, rather than bring the model back at its
    // full size.
    star->SetActive(true);
    Frame();
    EXPECT_LT(model->GetTransform().LocalScale().x, 0.6f);
}

TEST_F(TownObjects, TheForkliftInTheDepotYardLiftsItsPalletAndLowersItAgain)
{
    const Handle<Loader> forklift = Scene::Instance().FindComponent<Loader>();
    ASSERT_TRUE(forklift);
    EXPECT_TRUE(PlacedBy(*forklift));
    EXPECT_LT(Distance(ToXZ(forklift->GetTransform().Position()), Vector2(366.5f, -185.5f)), 1.0f);

    const Transform& fork = *forklift->Fork;
    // The infinities let the first sample set both ends.
    float lowest = Infinity, highest = -Infinity;
    // The fork is looked at every tenth of a second for about eight seconds. Both ends are
    // expected to within 0.01, so a full lift and descent has to fit into that time.
    for (float time = 0.0f; time < 8.0f; time += 0.1f)
    {
        Wait(0.1f);
        lowest = std::min(lowest, fork.LocalPosition().y);
        highest = std::max(highest, fork.LocalPosition().y);
    }
    EXPECT_NEAR(lowest, 0.1f, 0.01f);
    EXPECT_NEAR(highest, forklift->ForkEndTransform->LocalPosition().y, 0.01f);
}

TEST_F(TownObjects, TheHarbourOfficeOpensAndThrivesWithTheHarbourMissions)
{
    const Handle<FirmVisualsReference> office = Scene::Instance().FindComponent<FirmVisualsReference>();
    ASSERT_TRUE(office);
    EXPECT_TRUE(PlacedBy(*office));
    EXPECT_FALSE(office->IsEmpty());
    // The name of the one model shown, or a count such as "2 models". An old model left standing
    // beside the new one thus fails the comparison, and the message tells why.
    const auto shown = [&] {
        const std::vector<Handle<MeshRenderer>> meshes = office->GetComponentsInChildren<MeshRenderer>();
        return meshes.size() == 1 ? meshes.front()->GetMesh()->Name : fmt::format("{} models", meshes.size());
    };

    Ref<Economy::MissionPack> harbour;
    for (const Ref<Economy::IMissionPack>& pack : Economy::PlayerManager::GetCampaign()->MissionPacks())
        if (pack->Id() == "harbour")
            harbour = As<Economy::MissionPack>(pack);
    // The handle is tested before it is used, and the pack must start locked for the first of the
    // four models to be seen.
    ASSERT_TRUE(harbour && harbour->IsLocked());
    EXPECT_EQ(shown(), "prop_office_locked");

    harbour->Unlock();
    Frame();
    EXPECT_EQ(shown(), "prop_office_open");
    const std::vector<Ref<Economy::IMission>>& missions = harbour->Missions();
    // The counts are totals and the rounds build on each other: the first finishes two missions,
    // the second four more to make six.
    for (const auto& [done, model] : {std::pair(2, "prop_office_busy"), {6, "prop_office_thriving"}})
    {
        // The number of missions done is also the index of the next one, so they are finished in
        // the pack's order. The loop ends only because each Finish(true) raises that number.
        while (harbour->CompletedMissionCount() < done)
            As<Economy::AbstractMission>(missions[static_cast<size_t>(harbour->CompletedMissionCount())])->Finish(true);
        // The office is looked at after a frame has run, which gives it the chance to change its
        // model.
        Frame();
        EXPECT_EQ(shown(), model) << done << " done";
    }
}
}
}
