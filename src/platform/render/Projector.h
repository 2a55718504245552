#pragma once

#include "platform/render/Renderer.h"

namespace Autoryn
{
/// Throws its material along the object's forward axis onto level ground below.
class Projector final : public Renderer
{
public:
    AUTORYN_REFLECTED(Projector);

    Bounds WorldBounds() const override;

    float FieldOfView = 60.0f; // Degrees
    float Height = 5.0f;       // Above the ground, metres
    float Reach = 20.0f;       // No ray is longer, metres

protected:
    const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) override;

private:
    Mesh _pool;
    std::optional<std::uint32_t> _poolVersion;
};
}
