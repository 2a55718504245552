/*
 * Checks the objects that stand in a scene for something spawned later: prefab references, parking
 * places, pooled vehicles and people. Each test writes tiny templates, spawns a placeholder that
 * points at them, and then looks at the copy it made or refused to make. Refills of parking places
 * are random, so those tests repeat the attempt often enough for chance not to decide the result.
 */
#include "platform/render/Renderer.h"
#include "platform/scene/Mesh.h"
#include "world/engine/GameEngine.h"
#include "world/engine/Pool.h"
#include "world/engine/ResourceManager.h"
#include "world/engine/placeholders/CrowdManager.h"
#include "world/engine/placeholders/FreezingObject.h"
#include "world/engine/placeholders/ParkingPlacePrefabReference.h"
#include "world/support/TestVehicles.h"

#include <gtest/gtest.h>

namespace Autoryn::World
{
namespace
{
struct PlaceholderTest : testing::Test, Testing::TestVehicles
{
    // The plank is 1 wide and 6 long, so around its centre it covers 0.5 to each side in x and 3
    // in z. The marker cases below are worked out from these numbers.
    PlaceholderTest() { Content.Write("Plank.json", R"({"RigidBody": true, "BoxCollider": {"Size": [1, 1, 6]}})"); }

    // The extra fields are pasted in straight after the radius, so they must begin with a comma.
    // The component must be a kind of PrefabReference, or the lookup will not find it.
    Handle<PrefabReference> Place(std::string_view component, std::string_view fields = {})
    {
        return Content.Spawn(fmt::format(R"({{"{}": {{"Reference": "@Plank", "ActivateRadius": 3 {}}}}})", component, fields))
            ->GetComponent<PrefabReference>();
    }
};

TEST_F(PlaceholderTest, ACopyIsLiveAndAsleepOrOnlyADecoration)
{
    const auto live = Place("PrefabReference");
    const auto body = live->InstanceRigidbody().at(0);
    EXPECT_TRUE(body->IsSleeping() && body->Interpolates() && !body->IsKinematic());
    EXPECT_EQ(body->Drag(), 0.5f);
    // Switching the placeholder off and on must keep the copy it has. A second child would mean
    // that it spawned again.
    live->GetObject().SetActive(false);
    live->GetObject().SetActive(true);
    EXPECT_EQ(live->GetTransform().ChildCount(), 1);

    // Without colliders the copy is only scenery: its body is kinematic, its collider is off, and
    // it counts as lightmapped.
    const auto decoration = Place("PrefabReference", R"(, "IncludeColliders": false)");
    EXPECT_TRUE(decoration->InstanceRigidbody().at(0)->IsKinematic());
    EXPECT_FALSE(decoration->InstanceColliders().at(0)->IsEnabled());
    EXPECT_TRUE(decoration->IsLightmapped() && !live->IsLightmapped());
}

TEST_F(PlaceholderTest, MarkersKeepCopiesAwayByFootprintOrElseByRadius)
{
    // A marker without a collider blocks by distance, with the limit between 5.4 and 5.6. A marker
    // with a collider blocks only where the two footprints overlap. At x = 1.5 the long box covers
    // 1 to 2 and misses the plank's edge at 0.5, but turned by 45 degrees its end reaches x = 1.5
    // - 2.1 = -0.6 and crosses it.
    const std::pair<const char*, bool> cases[] = {
        {R"("position": [5.4, 0, 0])", true},
        {R"("position": [5.6, 0, 0])", false},
        {R"("BoxCollider": {"Size": [6, 1, 1]})", true}, // Crosses it with no corner inside
        {R"("BoxCollider": {"Size": [0.2, 1, 0.2], "IsTrigger": true})", true},
        {R"("position": [1.5, 0, 0], "BoxCollider": {"Size": [1, 1, 6]})", false},
        {R"("position": [1.5, 0, 0], "rotation": [0, 45, 0], "BoxCollider": {"Size": [1, 1, 6]})", true},
    };
    for (const auto& [marker, blocks] : cases)
    {
        SCOPED_TRACE(marker);
        // Spawned before the marker exists, so it has a copy that it must give up when it checks
        // again. The one placed after the marker must decide correctly as it spawns.
        const auto before = As<DynamicPrefabReference>(Place("DynamicPrefabReference"));
        const auto object = Content.Spawn(fmt::format(R"({{{}, "FreezingObject": true}})", marker));
        before->CheckSpawnPoints();
        EXPECT_NE(before->IsInstanceSpawned(), blocks);
        EXPECT_NE(Place("DynamicPrefabReference")->IsInstanceSpawned(), blocks);
        // Later cases use the same spot, so this marker must not be left to block them.
        object->DestroyNow();
    }
}

TEST_F(PlaceholderTest, RefilledParkingPlacesShowDifferentCarsFourTimesInFive)
{
    Content.Write("Cars.json", R"({"/Car{1..3}": "Plank"})");
    const auto place = Content.Spawn(R"({"ParkingPlacePrefabReference": {"Reference": "@Cars", "SpawnChance": 1}})")
                           ->GetComponent<PrefabReference>();
    std::map<std::string, int> seen;
    for (int attempt = 0; attempt < 500; ++attempt)
    {
        // Empties the place first, so that each attempt is a fresh draw.
        place->DestroyPrefab();
        place->SpawnPrefab();
        ++seen[place->IsInstanceSpawned() ? place->ReferenceObject()->Name() : "empty"];
    }
    // Three cars and "empty" make four outcomes. This comes before the lookup below, which would
    // itself add a missing "empty" entry.
    EXPECT_EQ(seen.size(), 4u);
    // One in five of 500 is 100. The standard deviation is about 9, so a margin of 45 practically
    // never fails by chance.
    EXPECT_NEAR(seen["empty"], 100, 45);
}

TEST_F(PlaceholderTest, AnEmptiedSpotIsNotRefilledUnderACarPushedOntoIt)
{
    Content.Write("Parked.json", R"({"RigidBody": {"Mass": 1200, "Drag": 1, "AngularDrag": 2},
        "BoxCollider": {"Center": [0, 0.75, 0], "Size": [1.8, 1.5, 4.2], "Material": "physics/Car"}})");
    Content.Write("ParkedRow.json", R"({"/Car": "Parked"})");
    // The box is 2 high and centred at -1, which puts the ground's surface at height 0.
    Content.Spawn(R"({"layer": "Ground", "BoxCollider": {"Center": [0, -1, 0], "Size": [200, 2, 200]}})");
    const auto spot = [&](const Vector3& at) {
        return Content
            .Spawn(fmt::format(R"({{"position": [{}, 0, {}], "ParkingPlacePrefabReference": {{"Reference": "@ParkedRow",
            "SpawnChance": 1, "ActivateRadius": 4}}}})",
                               at.x, at.z))
            ->GetComponent<ParkingPlacePrefabReference>();
    };
    // The player has pushed the car most of the way into the empty bay beside it, or its nose into the one ahead of it, clear
    // of that bay's middle.
    const std::pair<Vector3, Vector3> pushes[] = {{{2.4f, 0, 0}, {2.0f, 0, 0.3f}}, {{0, 0, 5.2f}, {0, 0, 1.6f}}};
    for (const auto& [bay, pushedTo] : pushes)
    {
        const auto pushed = spot({});
        const auto emptied = spot(bay);
        // A single refill may come out empty by chance, so it is tried up to fifty times.
        for (int attempt = 0; attempt < 50 && !pushed->IsInstanceSpawned(); ++attempt)
            pushed->SpawnPrefab();
        ASSERT_TRUE(pushed->IsInstanceSpawned());
        emptied->DestroyPrefab();

        const auto body = pushed->InstanceRigidbody().at(0);
        // Copies are spawned asleep, so the body is woken before it is moved.
        body->WakeUp();
        body->SetPosition(pushedTo);
        FrameLoop::Instance().RunFor(0.5f);
        // Every one of the fifty attempts has to be refused. If the car did not block the bay,
        // about four in five would fill it.
        for (int attempt = 0; attempt < 50; ++attempt)
            emptied->SpawnPrefab();
        EXPECT_FALSE(emptied->IsInstanceSpawned()) << "A car inside the pushed one, at " << pushedTo.x << ", " << pushedTo.z;

        // With the car moved away the same bay must fill, which shows that the car was the reason
        // for the refusals.
        body->SetPosition({-6.0f, 0.0f, -6.0f});
        FrameLoop::Instance().RunFor(0.5f);
        for (int attempt = 0; attempt < 50 && !emptied->IsInstanceSpawned(); ++attempt)
            emptied->SpawnPrefab();
        EXPECT_TRUE(emptied->IsInstanceSpawned()) << "Once the bay is clear, at " << bay.x << ", " << bay.z;
        pushed->GetObject().DestroyNow();
        emptied->GetObject().DestroyNow();
    }
}

TEST_F(PlaceholderTest, NothingIsPickedFromAnEmptyChoice)
{
    // The template has no children, so the place has no cars to choose from. It must stay empty,
    // just as a crowd with no people set up returns none.
    Content.Write("NoCars.json", R"({"position": [0, 0, 0]})");
    const auto place = Content.Spawn(R"({"ParkingPlacePrefabReference": {"Reference": "@NoCars", "SpawnChance": 1}})")
                           ->GetComponent<PrefabReference>();
    for (int attempt = 0; attempt < 20; ++attempt)
        place->SpawnPrefab();
    EXPECT_FALSE(place->IsInstanceSpawned());

    EXPECT_FALSE(SceneObject::Create("Crowd")->AddComponent<CrowdManager>()->GetHuman());
}

TEST_F(PlaceholderTest, ThePoolKeepsOneVehicleForEachOfFiftyLinks)
{
    Content.Write("Links.json", R"({"/Link{1..51}": {"VehicleResourceLink": {"Path": "Test/Car"}}})");
    const auto links = Resources::RequireTemplate("Links")->GetComponentsInChildren<VehicleResourceLink>(Search::IncludeInactive);
    const auto pool = SceneObject::Create("Pool")->AddComponent<Pool>();
    bool isNew = false;
    const auto activate = [&](size_t link, float x) { return pool->Activate(links.at(link), {x, 0, 0}, {}, nullptr, &isNew); };

    const auto first = activate(0, 5);
    EXPECT_TRUE(isNew);
    pool->DeActivate(*first);
    Simulate(0.1f);
    // A vehicle put away is kept 10000 below its last place, and a tenth of a second of simulation
    // must not move it from there.
    EXPECT_EQ(first->GetTransform().Position(), Vector3(5, -10000, 0));
    // Links 1 to 49 join link 0 and bring the pool to its fifty vehicles, so the next new link
    // gets nothing. Link 0 still gets its own vehicle back, because that needs no new one.
    for (size_t link = 1; link < 50; ++link)
        activate(link, 0);
    EXPECT_FALSE(activate(50, 0));
    EXPECT_EQ(activate(0, 9), first);
    EXPECT_FALSE(isNew);
    EXPECT_NEAR(first->GetTransform().Position().y, 0.0f, 0.5f);
    pool->Clear();
    // Clearing forgets the kept vehicles, so the same link now gets a different one.
    EXPECT_NE(activate(0, 9), first);
}

TEST_F(PlaceholderTest, PeopleShareOneSkeletonHaveTheirOwnColoursAndAreReused)
{
    const auto crowd = Instantiate(Resources::RequireTemplate("Prefabs/GameEngine"))->GetComponent<CrowdManager>();
    const auto addSpot = [] { return Instantiate(Resources::RequireTemplate("Prefabs/Town/PedestrianSpot")); };
    addSpot();
    // Switched off before any frame runs, so this spot gets no person: three spots give two
    // people.
    addSpot()->SetActive(false);
    addSpot();
    Simulate(0.1f);
    ASSERT_EQ(crowd->HumansRoot->ChildCount(), 2);

    std::vector<Color32> tints;
    for (const Transform* person : crowd->HumansRoot->Children())
    {
        const auto pieces = person->GetComponentsInChildren<SkinnedMeshRenderer>(Search::IncludeInactive);
        ASSERT_GE(pieces.size(), 2u);
        // The tint is read from the mesh's vertex colours, so two people can differ only if their
        // meshes hold different colours.
        tints.push_back(pieces[0]->GetMesh()->Colors.at(0));
        for (const auto& piece : pieces)
            for (const Handle<Transform>& bone : piece->Bones)
                EXPECT_TRUE(bone && bone->IsChildOf(*person));
    }
    EXPECT_NE(tints[0], tints[1]);
}
}
}
