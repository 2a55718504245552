/*
 * Plays small scenes frame by frame to check rigid bodies, colliders, triggers, joints, ray
 * queries, ragdolls and walking characters. Objects are mostly spawned from inline JSON, time
 * passes through the frame loop, and a listener component records what is reported to the object
 * it sits on. Expected numbers come from plain mechanics and geometry, such as the speed after a
 * fall or the place of a box's face, with a tolerance where the simulation is not exact. The order
 * of spawning, moving and running frames carries the meaning of a test, because some effects must
 * show at once and others only after a step.
 */
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Ragdoll.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Mesh.h"
#include "platform/support/TestContent.h"

#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
// Keeps what is reported to its object, so that a test can compare it after the frames have run.
// Enters and exits go into one string in the order they come, each followed by a space, which
// makes a wrong order or an extra report fail the comparison as well.
class Witness final : public Component, public ICollisionListener, public ITriggerListener
{
public:
    void OnCollisionEnter(const Collision& collision) override
    {
        Hits.push_back(collision);
        // Must stay the last step: the object is destroyed while its own report is still being
        // delivered, and this component goes with it, so no member may be used afterwards.
        if (DestroysItself)
            GetObject().DestroyNow();
    }
    void OnCollisionStay(const Collision&) override { ++Stays; }
    void OnCollisionExit(const Collision&) override { Trace += "apart "; }
    void OnTriggerEnter(Collider& other) override { Trace += "+" + other.GetObject().Name() + " "; }
    void OnTriggerStay(Collider&) override { ++Stays; }
    void OnTriggerExit(Collider& other) override { Trace += "-" + other.GetObject().Name() + " "; }

    std::vector<Collision> Hits;
    std::string Trace;
    // Collision and trigger stays share this count, which grows once for each other collider in
    // each step: two colliders inside a trigger for five steps give 10.
    int Stays = 0;
    bool DestroysItself = false;
};

// The floor is made before each test body runs, with its surface at y = 0, so a crate of side 1
// rests with its centre at y = 0.5.
class PhysicsTest : public testing::Test
{
protected:
    PhysicsTest()
    {
        _ground = SceneObject::Create("Floor")->AddComponent<MeshCollider>();
        _ground->SetMesh(Mesh::MakePlane());
        _ground->GetTransform().SetLocalScale({200, 1, 200});
        // Query masks pick the floor by this layer, and trigger reports depend on it too: a zone
        // in the Triggers layer overlaps the floor without reporting it.
        _ground->GetObject().SetLayer(LayerTable::Find("Ground"));
    }

    // Mass 10 keeps the sums short: an impulse of 10 changes the speed by 1 m/s.
    Handle<RigidBody> Crate(const Vector3& position)
    {
        return _content.Spawn(R"({"name": "Crate", "RigidBody": {"Mass": 10}, "BoxCollider": true})", {.Position = position})
            ->GetComponent<RigidBody>();
    }
    // At the default rate a frame lasts 0.02 s, so Run(0.1f) is five frames, and the tests that
    // count stays expect five for one collider.
    static void Run(float seconds, float framesPerSecond = 50.0f) { FrameLoop::Instance().RunFor(seconds, framesPerSecond); }

    Testing::TestContent _content;
    Handle<MeshCollider> _ground;
};

// The crate's centre drops from 2.5 to 0.5, so it lands at sqrt(2 * 9.81 * 2), about 6.3 m/s. Both
// objects carry a listener, since each side must get the landing told from its own point of view.
TEST_F(PhysicsTest, ABodyFallsReportsItsLandingAndGoesToSleep)
{
    const auto crate = Crate({0, 2.5f, 0});
    const auto own = crate->GetObject().AddComponent<Witness>();
    const auto floor = _ground->GetObject().AddComponent<Witness>();
    Run(5.0f);

    EXPECT_NEAR(crate->GetTransform().Position().y, 0.5f, 0.03f);
    EXPECT_TRUE(crate->IsSleeping());
    ASSERT_FALSE(own->Hits.empty());
    const Collision& hit = own->Hits[0];
    EXPECT_EQ(hit.Other, _ground);
    EXPECT_GT(hit.Normal.y, 0.99f);
    // A positive product means that the relative velocity points the same way as the normal, here
    // up, although the crate itself moves down. The floor's own report below must keep the same
    // sign, so normal and velocity turn round together.
    EXPECT_NEAR(Dot(hit.Normal, hit.RelativeVelocity), 6.3f, 0.3f);
    EXPECT_GT(hit.Impulse.y, 10.0f);
    EXPECT_EQ(floor->Hits.at(0).OtherBody, crate);
    EXPECT_GT(Dot(floor->Hits[0].Normal, floor->Hits[0].RelativeVelocity), 6.0f);

    // The crate is asleep by now, and 0.2 s of sleep must add no stays. The count and trace are
    // cleared first, because the landing has filled them.
    own->Stays = 0;
    own->Trace.clear();
    Run(0.2f);
    // Moving the transform of a sleeping body must reach the body at once, end the contact with
    // one exit report and wake it, or it would hang at y = 9 without falling.
    crate->GetTransform().SetPosition({0, 9, 0});
    EXPECT_EQ(crate->Position().y, 9.0f);
    Run(0.1f);
    EXPECT_EQ(own->Stays, 0);
    EXPECT_EQ(own->Trace, "apart ");
    EXPECT_LT(crate->Velocity().y, 0.0f);
}

TEST_F(PhysicsTest, ForcesActAboutTheCentreOfMass)
{
    const auto crate = Crate({0, 9, 0});
    crate->SetUseGravity(false);
    crate->SetCenterOfMass({0, 0, -0.5f});
    // The centre of mass lies at (0, 9, -0.5) in the world, exactly where this impulse acts, so
    // the body gains 10 / 10 = 1 m/s and no spin. Both checks follow without a step between, so an
    // impulse must change the velocity immediately.
    crate->AddForceAtPosition({10, 0, 0}, {0, 9, -0.5f}, ForceMode::Impulse);
    EXPECT_EQ(crate->Velocity(), Vector3(1, 0, 0));
    EXPECT_EQ(crate->AngularVelocity(), Vector3());

    // This point lies 1 m in front of the centre of mass along z. The cross product of (0, 0, 1)
    // and (10, 0, 0) is (0, 10, 0), a turn about +y, which adds to the x speed of that same point.
    crate->AddForceAtPosition({10, 0, 0}, {0, 9, 0.5f}, ForceMode::Impulse);
    EXPECT_GT(crate->AngularVelocity().y, 0.0f);
    EXPECT_GT(crate->PointVelocity({0, 9, 0.5f}).x, crate->Velocity().x);
    Run(0.2f);
    EXPECT_GT(crate->GetTransform().Forward().x, 0.1f);

    // The body still has velocity and spin here; once kinematic it must ignore these as well as
    // the force, and hold its place exactly.
    crate->SetKinematic(true);
    const Vector3 held = crate->Position();
    crate->AddForce({1000, 0, 0});
    Run(0.2f);
    EXPECT_EQ(crate->GetTransform().Position(), held);
}

TEST_F(PhysicsTest, InterpolationMovesEvenlyBetweenSteps)
{
    const auto crate = Crate({0, 9, 0});
    crate->SetUseGravity(false);
    crate->SetInterpolate(true);
    crate->SetVelocity({6, 0, 0});
    // Gives interpolation some steps to blend between before the movement is measured.
    Run(0.1f, 60.0f);
    for (int frame = 0; frame < 12; ++frame)
    {
        const float before = crate->GetTransform().Position().x;
        FrameLoop::Instance().RunFrame(1.0f / 60.0f);
        // 6 m/s over 1/60 s is 0.1 m. The transform must move this far in each frame, also when
        // the frame does not line up with a physics step, where an uninterpolated body would stand
        // still or jump.
        EXPECT_NEAR(crate->GetTransform().Position().x - before, 0.1f, 1e-3f);
    }
}

TEST_F(PhysicsTest, EachColliderOfABodyHasItsOwnLayerAndMaterial)
{
    _content.Write("Rubber.json", R"({"Bounciness": 1})");
    // The ghost hangs 2 m below the ball and would meet the floor first, when the stack is at y =
    // 2.5. Its layer has to let it through, so that the ball makes the first hit.
    const auto stack = _content.Spawn(R"({"position": [0, 5, 0], "RigidBody": {"FreezeRotation": true},
        "/Ghost": {"layer": "Preview", "position": [0, -2, 0], "BoxCollider": true},
        "/Ball": {"SphereCollider": {"Material": "Rubber"}}})");
    const auto witness = stack->AddComponent<Witness>();
    // The height limit ends the loop if the stack falls through the floor, so a failure shows up
    // in the checks below instead of running for ever.
    while (witness->Hits.empty() && stack->GetTransform().Position().y > -5.0f)
        Run(0.02f);
    Run(0.04f);

    EXPECT_EQ(witness->Hits.at(0).Own->GetObject().Name(), "Ball");
    // The ball touches down after falling 4.5 m, at about 9.4 m/s. The expected speed is about
    // half of that, less the 0.4 m/s that gravity takes in the 0.04 s run after the hit.
    EXPECT_NEAR(stack->GetComponent<RigidBody>()->Velocity().y, 4.3f, 0.7f);
}

// A mesh of more than 65,536 vertices needs indices of 32 bits; a smaller one is kept with 16.
TEST_F(PhysicsTest, AMeshColliderFindsItsLastTriangleWhateverItsSize)
{
    // 16,500 quads of four corners make 66,000 vertices, just past the limit, while 10 quads stay
    // far below it.
    for (const int quads : {10, 16'500})
    {
        const Ref<Mesh> steps = MakeRef<Mesh>();
        // Lays the quads in rows of 100 and raises each by 0.0001 over the one before, so the
        // height of a hit tells which quad was found: quad 0 is at 10, quad 16,499 at about 11.65.
        const auto placeOf = [](int quad) {
            return Vector3(static_cast<float>(quad % 100), 10.0f + static_cast<float>(quad) * 1e-4f,
                           300.0f + static_cast<float>(quad / 100));
        };
        for (int quad = 0; quad < quads; ++quad)
        {
            const Vector3 at = placeOf(quad);
            steps->AddQuad({at + Vector3(0, 0, 1), at + Vector3(1, 0, 1), at + Vector3(1, 0, 0), at});
        }
        steps->Commit();
        const auto collider = SceneObject::Create("Steps")->AddComponent<MeshCollider>();
        collider->SetMesh(steps);
        for (const int quad : {0, quads - 1})
        {
            const Vector3 middle = placeOf(quad) + Vector3(0.5f, 0.0f, 0.5f);
            const auto hit = Physics::Raycast(Ray(middle + Vector3(0, 5, 0), -Axis::Up), 20.0f);
            ASSERT_TRUE(hit) << quads << " quads, quad " << quad;
            EXPECT_NEAR(hit->Point.y, middle.y, 1e-4f) << quads << " quads, quad " << quad;
        }
        // Removed before the next round, whose mesh lies in the same place and could otherwise be
        // hidden by this one.
        collider->GetObject().DestroyNow();
    }
}

// A collision mesh whose file can give its lists again keeps them only until collision has its own copy.
TEST_F(PhysicsTest, ACollisionMeshFromAFileGivesItsListsUpOnceCopied)
{
    const Ref<Mesh> cube = Mesh::MakeCube();
    int reads = 0;
    const Ref<Mesh> mesh = cube->Clone();
    // Supplies the lists again after they were given up. The counter shows when that happens, and
    // the capture of the cube keeps the source data alive for later reads.
    mesh->ReadFromFileWhenCopied([&reads, cube](Mesh& into) {
        ++reads;
        into.Positions = cube->Positions;
        into.Normals = cube->Normals;
        into.Uv = cube->Uv;
        into.Indices = cube->Indices;
    });
    EXPECT_FALSE(mesh->IsReleased());

    const auto block = SceneObject::Create("Block")->AddComponent<MeshCollider>();
    block->SetMesh(mesh);
    block->GetTransform().SetPosition({0, 20, 0});
    // The block's top is at 20.5, so a ray from 30 travels 9.5. The query comes without running a
    // frame, so it must already find the new mesh at its new place.
    EXPECT_NEAR(Physics::Raycast({{0, 30, 0}, Axis::Down}, 20)->Distance, 9.5f, 1e-4f);
    EXPECT_TRUE(mesh->IsReleased());
    // The count must survive the release of the lists, and asking for it must not bring them back:
    // reads is still 0 below.
    EXPECT_EQ(mesh->VertexCount(), cube->VertexCount());
    EXPECT_EQ(reads, 0);

    // A convex body of the same mesh reads the lists again, and gives them up once its hull is made.
    const auto body = SceneObject::Create("Body")->AddComponent<MeshCollider>();
    body->SetConvex(true);
    body->SetMesh(mesh);
    body->GetObject().AddComponent<RigidBody>();
    body->GetTransform().SetPosition({10, 20, 0});
    // The tolerance is wider than for the block above, because the ray meets a convex hull made
    // from the mesh instead of its triangles.
    EXPECT_NEAR(Physics::Raycast({{10, 30, 0}, Axis::Down}, 20)->Distance, 9.5f, 0.02f);
    EXPECT_EQ(reads, 1);
    EXPECT_TRUE(mesh->IsReleased());
    // Cloning a released mesh has to fetch its lists again, or the copy would be empty.
    EXPECT_EQ(mesh->Clone()->Positions, cube->Positions);
}

// The shapes stand in a row along z, so each distance is the centre less the half depth: the box
// of scale 2 at z = 5 is met at 4, the ball of radius 0.5 at z = 10 is met at 9.5.
TEST_F(PhysicsTest, RaysFindEveryShapeAndMissTheOneTheyStartIn)
{
    const auto row = _content.Spawn(R"({"position": [0, 5, 0],
        "/Box": {"position": [0, 0, 5], "scale": 2, "BoxCollider": true},
        "/Zone": {"position": [0, 0, 2], "BoxCollider": {"IsTrigger": true}},
        "/Ball": {"position": [0, 0, 10], "layer": "Vehicles", "SphereCollider": true, "RigidBody": true},
        "/Post": {"position": [0, 0, 15], "CapsuleCollider": true}})");
    const Ray ray({0, 5, 0}, Axis::Forward);

    const auto all = Physics::RaycastAll(ray, Infinity, LayerMask::All(), QueryTriggers::Hit);
    ASSERT_EQ(all.size(), 4u);
    // The hits must come nearest first, whatever the order of the children. The index moves on in
    // the second check, so the two checks of a round must keep their order.
    for (size_t i = 0; const float distance : {1.5f, 4.0f, 9.5f, 14.5f})
    {
        EXPECT_NEAR(all[i].Distance, distance, 0.01f);
        EXPECT_LT(all[i++].Normal.z, -0.99f);
    }
    EXPECT_EQ(Physics::Raycast(ray, 20)->Distance, 4.0f);
    EXPECT_EQ(Physics::Raycast(ray, 20, LayerMask::Named({"Vehicles"}))->Distance, 9.5f);
    // Falls just short of the box at 4. The trigger at 1.5 is within reach, but triggers are left
    // out unless asked for.
    EXPECT_FALSE(Physics::Raycast(ray, 3.9f));
    std::array<RayHit, 2> buffer;
    // Box, ball and post are all within 20, but the count stops at the size of the buffer.
    EXPECT_EQ(Physics::Raycast(ray, buffer, 20), 2);
    for (const auto& collider : row->GetComponentsInChildren<Collider>())
        EXPECT_FALSE(collider->Raycast({collider->GetTransform().Position(), Axis::Right}, 9)) << collider->GetObject().Name();

    EXPECT_NEAR(Physics::Raycast({{3, 2, 3}, Axis::Down}, 9)->Distance, 2.0f, 1e-4f);
    // The floor has one side only for rays: the same surface that stops the ray from above lets
    // this one through from below.
    EXPECT_FALSE(Physics::Raycast({{3, -2, 3}, Axis::Up}, 4));
    // The sphere spans z from 5.8 to 9.8, so it meets the back of the box at 6 and the front of
    // the ball at 9.5, but neither the trigger nor the post.
    EXPECT_EQ(Physics::OverlapSphere({0, 5, 7.8f}, 2.0f).size(), 2u);
    EXPECT_TRUE(Physics::CheckSphere({9, 0.9f, 9}, 1.0f));
    EXPECT_FALSE(Physics::CheckSphere({9, 1.1f, 9}, 1.0f));

    // Moving the parent must carry the ball's body along, and the query must see it without a step
    // in between.
    row->GetTransform().SetPosition({0, 5, 1});
    EXPECT_EQ(Physics::Raycast(ray, 20, LayerMask::Named({"Vehicles"}))->Distance, 10.5f);
}

TEST_F(PhysicsTest, RaysAskedTogetherFindExactlyWhatEachFindsAlone)
{
    _content.Spawn(R"({"position": [0, 0, 0],
        "/Box": {"position": [1, 0.5, 1], "BoxCollider": true},
        "/Zone": {"position": [0, 0.5, 0], "scale": 3, "BoxCollider": {"IsTrigger": true}},
        "/Ball": {"position": [-1, 0.6, 0.5], "layer": "Vehicles", "SphereCollider": true, "RigidBody": {"IsKinematic": true}},
        "/Post": {"position": [0.5, 1, -1], "rotation": [0, 0, 30], "CapsuleCollider": true},
        "/Far": {"position": [40, 0.5, 0], "BoxCollider": true}})");
    // Rays down and askew over the shapes and the mesh of the floor, as a car's wheels ask, each passing through several
    // shapes so that what it finds first shortens it; with one far off, one that cannot be asked, and one that reaches
    // nothing.
    std::vector<Ray> rays;
    std::vector<float> reaches;
    for (int x = -4; x <= 4; ++x)
        for (int z = -4; z <= 4; ++z)
        {
            rays.emplace_back(Vector3(0.4f * static_cast<float>(x), 3.0f, 0.4f * static_cast<float>(z)),
                              Vector3(0.1f * static_cast<float>(z), -1.0f, 0.05f * static_cast<float>(x)));
            // Reaches run from 2.8 to 3.6. With a start at height 3, the shortest rays end above
            // the floor, so a batch that mixed up the reaches of its rays would differ from the
            // single queries.
            reaches.push_back(3.2f + 0.05f * static_cast<float>(x + z));
        }
    rays.emplace_back(Vector3(40, 3, 0), Axis::Down), reaches.push_back(4.0f);
    rays.emplace_back(Vector3(Infinity, 3, 0), Axis::Down), reaches.push_back(4.0f);
    rays.emplace_back(Vector3(0, 3, 0), Axis::Up), reaches.push_back(4.0f);

    for (const auto& [layers, triggers] :
         {std::pair(LayerMask::All(), QueryTriggers::Ignore), std::pair(LayerMask::All(), QueryTriggers::Hit),
          std::pair(LayerMask::Named({"Ground", "Vehicles"}), QueryTriggers::Ignore)})
    {
        std::vector<std::optional<RayHit>> together(rays.size());
        Physics::RaycastEach(rays, reaches, together, layers, triggers);
        int found = 0;
        for (size_t i = 0; i < rays.size(); ++i)
        {
            const std::optional<RayHit> alone = Physics::Raycast(rays[i], reaches[i], layers, triggers);
            ASSERT_EQ(together[i].has_value(), alone.has_value()) << i;
            if (!alone)
                continue;
            ++found;
            // Compared exactly, not within a tolerance: asking in a batch must give the same
            // numbers as asking alone.
            EXPECT_EQ(together[i]->Distance, alone->Distance) << i;
            EXPECT_EQ(together[i]->Point, alone->Point) << i;
            EXPECT_EQ(together[i]->Normal, alone->Normal) << i;
            EXPECT_EQ(together[i]->Target, alone->Target) << i;
        }
        // Guards against a pass in which both ways agree only because they find nothing; 84 rays
        // are asked.
        EXPECT_GE(found, 50);
    }
}

TEST_F(PhysicsTest, TriggersSeeSleepersAndAMovedChildTriggerSeesFixedOnes)
{
    const auto crate = Crate({0, 0.5f, 0});
    // Put to sleep before the zone exists, so the zone has to notice a body that does not move,
    // and must do so without waking it.
    crate->Sleep();
    const auto zone = _content.Spawn(R"({"name": "Zone", "layer": "Triggers", "BoxCollider": {"IsTrigger": true, "Size": 3}})")
                          ->AddComponent<Witness>();
    Run(0.1f);
    EXPECT_EQ(zone->Stays, 5);
    EXPECT_TRUE(crate->IsSleeping());
    crate->GetTransform().SetPosition({20, 0.5f, 0});
    Run(0.1f);
    EXPECT_EQ(zone->Trace, "+Crate -Crate ");

    const auto feeler =
        _content.Spawn(R"({"layer": "TrafficGhosts", "BoxCollider": {"IsTrigger": true}})", {crate})->AddComponent<Witness>();
    // The zone reaches to x = 1.5 and the feeler half a metre each way, so it is outside at 10,
    // inside at 1 and 0, and outside again at -10. One step at each place must be enough for one
    // enter and one exit.
    for (const float x : {10.0f, 1.0f, 0.0f, -10.0f})
    {
        feeler->GetTransform().SetPosition({x, 0.5f, 0});
        Run(0.02f);
    }
    EXPECT_EQ(feeler->Trace, "+Zone -Zone ");
    // A child trigger moved about must not shift the centre of mass of the body it hangs from.
    EXPECT_EQ(crate->CenterOfMass(), Vector3());
}

// Triggers are met with the bodies in a tree of their own, which must follow them, with a body or without one.
TEST_F(PhysicsTest, ATriggerFindsBodiesWhereverItIsMovedOrMade)
{
    Crate({0, 0.5f, 0});
    Crate({20, 0.5f, 0});
    const auto zone = _content.Spawn(R"({"name": "Zone", "layer": "Triggers", "BoxCollider": {"IsTrigger": true, "Size": 3}})")
                          ->AddComponent<Witness>();
    Run(0.1f);
    // Leaves the crate at 0 and reaches the one at 20; both have the same name, so the trace shows
    // an exit between two enters.
    zone->GetTransform().SetPosition({20, 0, 0});
    Run(0.1f);
    EXPECT_EQ(zone->Trace, "+Crate -Crate +Crate ");
    const auto later = _content.Spawn(R"({"name": "Later", "layer": "Triggers", "BoxCollider": {"IsTrigger": true, "Size": 3}})")
                           ->AddComponent<Witness>();
    zone->GetObject().SetActive(false);
    Run(0.1f);
    EXPECT_EQ(later->Trace, "+Crate ");
    EXPECT_EQ(later->Stays, 5);

    const auto carrier = Crate({-20, 0.5f, 0});
    const auto feeler = _content.Spawn(R"({"BoxCollider": {"IsTrigger": true, "Size": 3}})", {carrier})->AddComponent<Witness>();
    Run(0.1f);
    EXPECT_EQ(feeler->Trace, "+Floor ") << "Not its own body";
    // The carrier is at x = -20, so the feeler comes to 0 in the world, where it finds the crate
    // and the later zone. The switched-off zone must stay out of the trace.
    feeler->GetTransform().SetLocalPosition({20, 0, 0});
    Run(0.1f);
    // Only the body moves now, and the feeler has to follow it to x = -10. It still overlaps the
    // floor there, so no exit from the floor is expected.
    carrier->GetTransform().SetPosition({-30, 0.5f, 0});
    Run(0.1f);
    EXPECT_EQ(feeler->Trace, "+Floor +Crate +Later -Crate -Later ");
}

// A trigger that keeps still is not tested again until the other collider changes its shape or pose. The post stays inside
// the sphere's box throughout, and leaves only the sphere.
TEST_F(PhysicsTest, AStillTriggerSeesAFixedColliderChangeShapeOrMove)
{
    const auto crate = Crate({0, 0.5f, 0});
    crate->Sleep();
    const auto sensor = _content.Spawn(R"({"name": "Sensor", "SphereCollider": {"IsTrigger": true, "Radius": 2}})", {crate})
                            ->AddComponent<Witness>();
    const auto post = _content.Spawn(R"({"name": "Post", "BoxCollider": true})", {.Position = Vector3(1.6f, 0.5f, 1.6f)})
                          ->template GetComponent<BoxCollider>();
    Run(0.1f);
    EXPECT_EQ(sensor->Trace, "+Floor +Post ");
    EXPECT_EQ(sensor->Stays, 10);
    EXPECT_TRUE(crate->IsSleeping());

    sensor->Trace.clear();
    // The near corner of the post goes from (1.1, 1.1) to (1.5, 1.5) in x and z, so its distance
    // from the centre grows from 1.56 to 2.12, past the radius of 2.
    post->SetSize(Vector3(0.2f));
    Run(0.04f);
    post->SetSize(Vector3(1.0f));
    Run(0.04f);
    // At full size the near corner is again at (1.5, 1.5), so this time the move alone takes the
    // post out.
    post->GetTransform().SetPosition({2.0f, 0.5f, 2.0f});
    Run(0.04f);
    EXPECT_EQ(sensor->Trace, "-Post +Post -Post ");

    // Fixed colliders that come and go near it.
    sensor->Trace.clear();
    const auto pillar = _content.Spawn(R"({"name": "Pillar", "BoxCollider": true})", {.Position = Vector3(-1.0f, 0.5f, 0.0f)});
    Run(0.04f);
    // The exit report that follows must still be able to name the destroyed collider.
    pillar->DestroyNow();
    post->GetTransform().SetPosition({1.6f, 0.5f, 1.6f});
    Run(0.04f);
    EXPECT_EQ(sensor->Trace, "+Pillar -Pillar +Post ");
    EXPECT_TRUE(crate->IsSleeping());
}

TEST_F(PhysicsTest, ABodyMayBeDestroyedInItsOwnReportAndWhatLayOnItFalls)
{
    const auto low = Crate({0, 0.5f, 0});
    const auto high = Crate({0, 1.5f, 0});
    Run(4.0f);
    ASSERT_TRUE(high->IsSleeping());
    // The upper crate sleeps on this one and has to be woken when its support goes. Asleep in the
    // air it would never land, never report and never be destroyed, and its handle would stay
    // valid.
    low->GetObject().Destroy();
    high->GetObject().AddComponent<Witness>()->DestroysItself = true;
    Run(2.0f);
    EXPECT_FALSE(high);
}

// A level that has been left asks the world to drop what it keeps of colliders that are gone. The same play, with and
// without that between all frames, reports the same: a crate lands and sits in a zone while another is destroyed on it.
TEST_F(PhysicsTest, ForgettingTheCollidersThatAreGoneChangesNoReport)
{
    // Returns everything both listeners saw as one string. By frame 60 both crates have landed,
    // since the longer fall takes about 0.7 s; at frame 100 the first is moved out of the zone,
    // which forces the exit reports.
    const auto play = [&](bool forget) {
        const auto crate = Crate({0, 2.5f, 0});
        const auto other = Crate({0, 4.0f, 0});
        const auto zone =
            _content.Spawn(R"({"name": "Zone", "layer": "Triggers", "BoxCollider": {"IsTrigger": true, "Size": 3}})")
                ->AddComponent<Witness>();
        const auto own = crate->GetObject().AddComponent<Witness>();
        for (int frame = 0; frame < 150; ++frame)
        {
            if (frame == 60)
                other->GetObject().Destroy();
            if (frame == 100)
                crate->GetTransform().SetPosition({20, 0.5f, 0});
            Run(0.02f);
            if (forget)
                Physics::ForgetGone();
        }
        const std::string seen =
            fmt::format("{} {} {} | {} {}", own->Hits.size(), own->Stays, own->Trace, zone->Stays, zone->Trace);
        crate->GetObject().Destroy();
        zone->GetObject().Destroy();
        // Gives the destroyed objects time to go, so that the second play starts from the same
        // world as the first.
        Run(0.04f);
        return seen;
    };
    const std::string before = play(false);
    // Makes sure that the zone did report an enter and an exit, or two equal but empty plays would
    // pass.
    EXPECT_NE(before.find("+Crate"), std::string::npos);
    EXPECT_NE(before.find("-Crate"), std::string::npos);
    EXPECT_EQ(play(true), before);
}

TEST_F(PhysicsTest, AContinuousBodyDoesNotPassThroughThinGround)
{
    const auto plain = Crate({0, 5, 0});
    const auto continuous = Crate({5, 5, 0});
    continuous->SetContinuous(true);
    // At 170 m/s a body moves 3.4 m in 0.02 s: from 5 to about 1.6 and then to about -1.8. The
    // plain crate is never in touch with the floor at the end of a step, so it goes through.
    for (const auto& crate : {plain, continuous})
        crate->SetVelocity({0, -170, 0});
    Run(1.0f);
    EXPECT_LT(plain->Position().y, 0.0f);
    EXPECT_GT(continuous->Position().y, 0.0f);
}

TEST_F(PhysicsTest, AJointKeepsItsLimitsUntilItBreaks)
{
    const auto post = Crate({0, 9, 0});
    post->SetKinematic(true);
    const auto arm = Crate({0, 9, 2});
    const auto joint = arm->GetObject().AddComponent<Joint>();
    // In the arm's own space this is the place of the post, so the arm swings about the post at a
    // distance of 2 m.
    joint->Anchor = {0, 0, -2};
    joint->AngularLimits = {30, 100, 0};
    joint->BreakForce = 20000;
    joint->Connect(post);
    float breakingForce = 0.0f;
    const Connection broken = joint->Broken.Connect([&](float force) { breakingForce = force; });

    Run(2.0f);
    // Gravity tips the arm until the limit of 30 degrees holds it: 9 - 2 * sin(30) = 8.
    EXPECT_NEAR(arm->Position().y, 8.0f, 0.1f);
    arm->SetAngularDrag(2.0f);
    for (int step = 0; step < 300; ++step)
    {
        // The direction is read anew before each step, so the push stays square to the arm while
        // it swings round to its limit of 100 degrees.
        arm->AddForce(arm->GetTransform().Right() * 20.0f);
        Run(0.02f);
    }
    EXPECT_NEAR(arm->GetTransform().EulerAngles().y, 100.0f, 3.0f);
    EXPECT_NEAR(arm->GetTransform().EulerAngles().x, 30.0f, 3.0f);

    arm->AddForce(arm->GetTransform().Forward() * 30000.0f);
    Run(2.0f);
    EXPECT_NEAR(breakingForce, 30000.0f, 4000.0f);
    // The joint removes itself when it breaks, which empties the handle, and the arm then falls to
    // the floor.
    EXPECT_FALSE(joint);
    EXPECT_LT(arm->Position().y, 1.0f);
}

TEST_F(PhysicsTest, AWalkerArrivesFallsWhenHitAndGetsUp)
{
    const auto walker = _content.Spawn(R"({"layer": "Character", "RigidBody": {"Mass": 70},
        "CapsuleCollider": {"Center": [0, 0.9, 0], "Height": 1.8, "Radius": 0.3}, "WalkingCharacter": true, "WalkController": true,
        "WalkCycle": {"Limbs": [["Leg", 30]]},
        "Ragdoll": {"TargetAnimator": ".:WalkCycle", "Limbs": [["Trunk", [0, 0.8, 0], 0.2, 40], ["Leg", [0, -0.9, 0], 0.1, 15]]},
        "/Trunk": {"position": [0, 0.9, 0], "/Leg": {}}})");
    const auto ragdoll = walker->GetComponent<Ragdoll>();
    const Transform& trunk = *walker->GetTransform().Find("Trunk");
    walker->GetComponent<WalkController>()->SetAccelerationAndDestination(1.0f, {4, 0, 0});
    Run(6.0f);
    EXPECT_LT(Distance(walker->GetTransform().Position(), {4, 0, 0}), 0.3f);
    EXPECT_GT(walker->GetTransform().Forward().x, 0.95f);

    // Starts beside the walker's goal and moves along z, so it strikes a walker who faces along x
    // from the side.
    const auto crate = Crate({4, 0.6f, -2});
    crate->SetMass(1000);
    crate->SetVelocity({0, 0, 8});
    Run(3.0f);
    EXPECT_TRUE(ragdoll->IsDown());
    EXPECT_LT(std::abs(trunk.Up().y), 0.7f);

    // Taken away so that nothing blocks or holds down the walker. The checks after it ask for more
    // than standing up: the trunk is back at its height and the walker is at its goal again.
    crate->GetObject().Destroy();
    Run(15.0f);
    EXPECT_FALSE(ragdoll->IsDown());
    EXPECT_NEAR(trunk.Position().y, 0.9f, 0.05f);
    EXPECT_LT(Distance(walker->GetTransform().Position(), {4, 0, 0}), 0.3f);
}
}
}

namespace Autoryn
{
namespace
{
// A walker that meets a car on its way goes round it, whether the car stands across the way, comes on at a walking pace or
// backs away along it: it is neither pushed along nor kept pressed against the body.
TEST_F(PhysicsTest, AWalkerStepsAsideFromACarInItsWay)
{
    struct Meeting
    {
        const char* What;
        Vector3 Car;
        float Yaw;
        Vector3 Velocity;
    };
    for (const auto& [what, start, yaw, velocity] :
         {Meeting{"across", {0, 0, 0}, 90, {}}, Meeting{"coming on", {0, 0, 5}, 180, {0, 0, -1}},
          Meeting{"backing away", {0, 0, 2.8f}, 180, {0, 0, 0.8f}}})
    {
        const auto car =
            _content
                .Spawn(R"({"RigidBody": {"Mass": 1200}, "BoxCollider": {"Center": [0, 0.75, 0], "Size": [1.8, 0.9, 4.2]}})",
                       {.Position = start, .Rotation = FromEuler(0, yaw, 0)})
                ->GetComponent<RigidBody>();
        const auto walker = _content.Spawn(R"({"layer": "Character", "RigidBody": {"Mass": 70},
            "CapsuleCollider": {"Center": [0, 0.9, 0], "Height": 1.8, "Radius": 0.3}, "WalkingCharacter": true,
            "WalkController": true})",
                                           {.Position = Vector3(0, 0, -2)});
        const Vector3 goal(0, 0, 12);
        walker->GetComponent<WalkController>()->SetAccelerationAndDestination(1.0f, goal);
        float touching = 0.0f, deepest = 0.0f, arrived = 0.0f;
        for (float time = 0.0f; time < 30.0f && arrived == 0.0f; time += 0.02f)
        {
            // Set anew in each frame, so that neither the walker's push nor friction or gravity
            // changes how the car moves.
            car->SetVelocity(velocity);
            car->SetAngularVelocity({});
            Run(0.02f);
            // In the car's own space its outline is always 0.9 by 2.1 m from the centre, so one
            // formula serves all three angles. The gap is the distance to that outline less the
            // walker's radius of 0.3, and a negative gap is how deep the two overlap.
            const Vector3 local = car->GetTransform().InverseTransformPoint(walker->GetTransform().Position());
            const float gap =
                Magnitude(Vector2(std::max(std::abs(local.x) - 0.9f, 0.0f), std::max(std::abs(local.z) - 2.1f, 0.0f))) - 0.3f;
            touching += gap < 0.03f ? 0.02f : 0.0f;
            deepest = std::max(deepest, -gap);
            // Zero stands for not arrived, which is safe as a mark because the walk is 14 m long
            // and cannot end in the first frame.
            if (Distance(walker->GetTransform().Position(), goal) < 0.3f)
                arrived = time;
        }
        EXPECT_GT(arrived, 0.0f) << what;
        EXPECT_LT(touching, 1.5f) << what;
        EXPECT_LT(deepest, 0.05f) << what;
        car->GetObject().DestroyNow();
        walker->DestroyNow();
    }
}
}
}
