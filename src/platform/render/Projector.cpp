/*
 * Casts four corner rays of a square cone onto a flat plane and gives out the quad between their
 * ends as the mesh to draw. The quad is kept until the transform's version changes.
 */
#include "platform/render/Projector.h"

#include "platform/base/Describe.h"

namespace Autoryn
{
namespace
{
constexpr float Lift = 0.2f; // Metres above the ground, to clear kerbs
}

AUTORYN_DESCRIBE(Projector, Renderer)
{
    type.Field("FieldOfView", &Projector::FieldOfView).Field("Height", &Projector::Height).Field("Reach", &Projector::Reach);
}

Bounds Projector::WorldBounds() const
{
    return {GetTransform().Position(), Vector3(Reach * 2.0f)};
}

const Mesh* Projector::PrepareMesh(const Camera&, Matrix4& matrix)
{
    const Transform& transform = GetTransform();
    if (std::exchange(_poolVersion, transform.Version()) != transform.Version())
    {
        const float slope = std::tan(FieldOfView * 0.5f * DegreesToRadians);
        const float drop = Height - Lift;
        const auto land = [&](float x, float y) {
            const Vector3 ray = Normalized(transform.TransformDirection({x * slope, y * slope, 1.0f}));
            // A level or rising ray never lands, so it gets the full Reach. With the default
            // Height, drop is 4.8, and a ray whose y is -0.6 lands after 8 metres.
            const float length = ray.y < 0.0f ? std::min(drop / -ray.y, Reach) : Reach;
            return transform.Position() + WithY(ray * length, -drop);
        };
        _pool.Clear();
        _pool.AddQuad({land(-1.0f, 1.0f), land(1.0f, 1.0f), land(1.0f, -1.0f), land(-1.0f, -1.0f)});
        _pool.Commit();
    }
    // The corners are in world space already, so the transform must not be applied again.
    matrix = Matrix4(1.0f);
    return &_pool;
}
}
