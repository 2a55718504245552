/*
 * Times a frame of a large scene with moving bodies, and reports how many memory allocations each
 * frame makes. To count them, the program replaces the allocation functions: usually malloc and
 * its relatives, or operator new alone under a sanitiser. The benchmark reads the counter before
 * and after its timed loop and divides the difference by the iterations.
 */
#include "platform/base/Global.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/Scene.h"

#include <benchmark/benchmark.h>

namespace
{
// One counter per thread needs no locking, but it means that allocations made on worker threads
// are not in the reported figure.
thread_local std::size_t allocations = 0;
}

// Counted for the whole program, so that a benchmark can report them. The physics library takes its memory from
// malloc, so that is where they are counted, unless a sanitiser keeps malloc for itself.
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
constexpr bool CountsInNew = false;
extern "C"
{
    // The C library's own entry points. The replacements below must forward to these, since
    // calling malloc from within malloc would never end.
    void* __libc_malloc(std::size_t size);
    void* __libc_calloc(std::size_t count, std::size_t size);
    void* __libc_realloc(void* memory, std::size_t size);

    void* malloc(std::size_t size)
    {
        ++allocations;
        return __libc_malloc(size);
    }
    void* calloc(std::size_t count, std::size_t size)
    {
        ++allocations;
        return __libc_calloc(count, size);
    }
    void* realloc(void* memory, std::size_t size)
    {
        ++allocations;
        return __libc_realloc(memory, size);
    }
}
#else
constexpr bool CountsInNew = true;
#endif

[[gnu::noinline]] void* operator new(std::size_t size)
{
    // Adds 1 only where malloc is not counted. Otherwise the malloc call below would count the
    // same allocation a second time.
    allocations += CountsInNew;
    // Malloc may return null for zero bytes, which would look like a lack of memory here, so at
    // least one byte is asked for.
    if (void* memory = std::malloc(std::max<std::size_t>(size, 1)))
        return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept
{
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept
{
    std::free(memory);
}

namespace Autoryn
{
namespace
{
Handle<SceneObject> AddCube(const Ref<Mesh>& mesh, const Vector3& position, const Vector3& size = Vector3(1.0f))
{
    const Handle<SceneObject> cube = SceneObject::Create("Cube");
    cube->GetTransform().SetPosition(position);
    cube->GetTransform().SetLocalScale(size);
    cube->AddComponent<MeshRenderer>()->SetMesh(mesh);
    cube->AddComponent<BoxCollider>();
    return cube;
}

/// Scene, physics and culling, without drawing: 5,000 fixed objects, and 30 bodies that slide to and fro between them.
void SteadyFrame(benchmark::State& state)
{
    const Ref<Mesh> mesh = Mesh::MakeCube();
    AddCube(mesh, {250.0f, -0.5f, 250.0f}, {600.0f, 1.0f, 600.0f});
    // Starts at 1 because the floor is the first of the 5,000. Rows of 100 stand 10 apart: cube
    // 250 is at x = 50 * 5 = 250 and z = 2 * 10 = 20.
    for (int i = 1; i < 5000; ++i)
        AddCube(mesh, Vector3(i % 100 * 5, 0.5f, i / 100 * 10));
    std::vector<Handle<RigidBody>> bodies;
    // The bodies start midway between rows: number 3 is at z = 35, between the rows at 30 and 40.
    for (int i = 0; i < 30; ++i)
        bodies.push_back(AddCube(mesh, Vector3(250, 0.5f, i * 10 + 5))->AddComponent<RigidBody>());
    const Handle<Camera> camera = SceneObject::Create("Camera")->AddComponent<Camera>();
    camera->GetTransform().SetPose({250.0f, 20.0f, 100.0f}, FromEuler(40.0f, 0.0f, 0.0f));
    camera->FarClip = 80.0f;

    int frame = 0;
    const auto runFrame = [&] {
        // The direction turns every 100 frames, which at 5 units a second and 0.02 seconds a frame
        // is a slide of about 10 units.
        const float speed = ++frame % 200 < 100 ? 5.0f : -5.0f;
        for (const Handle<RigidBody>& body : bodies)
            body->SetVelocity(Axis::Right * speed);
        FrameLoop::Instance().RunFrame(0.02f);
    };
    // Two full periods to and fro run untimed, so that first-time work and allocations stay out of
    // the figures.
    while (frame < 400)
        runFrame();

    const std::size_t before = allocations;
    for (auto _ : state)
        runFrame();
    state.counters["allocations"] =
        benchmark::Counter(static_cast<double>(allocations - before), benchmark::Counter::kAvgIterations);
    Scene::Instance().Clear();
    ResetGlobals();
}
BENCHMARK(SteadyFrame)->Unit(benchmark::kMicrosecond);
}
}
