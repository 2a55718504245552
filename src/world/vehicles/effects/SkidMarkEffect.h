#pragma once

#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"

namespace Autoryn::World
{
/// The marks that tyres leave on one kind of ground.
struct SkidEffectMaterial
{
    AUTORYN_REFLECTED(SkidEffectMaterial);

    bool operator==(const SkidEffectMaterial&) const = default;

    Ref<PhysicMaterial> PhysicMat;
    Ref<Material> SkidMaterial;
    bool DriftOnly = true;
};

/// One strip of tyre marks. It stays on the ground after its wheel has let go, until the pool hands it out again.
class SkidMarkEffect : public Component
{
public:
    static constexpr std::size_t MaxSections = 20;

    bool IsInUse() const { return _inUse; }
    /// Taking it into use starts a new strip.
    void SetInUse(bool inUse);
    bool IsFull() const { return _positions.size() >= MaxSections; }

    /// False only when the strip is full and the point is far enough to count.
    bool AddMark(const Vector3& position, Vector3 normal, const Vector3& direction);
    /// Takes the mark off the ground; a strip in use starts again at its next point.
    void Erase();
    void SetMaterial(Ref<Material> material);

    // Metres.
    float SectionLength = 0.4f;
    float Offset = 0.05f; // Above the ground
    float Width = 0.2f;
    Vector2 UVScale{1.0f, 1.0f}; // Across and along

protected:
    void OnCreated() override;

private:
    void UpdateMesh(const Vector3& position, const Vector3& normal, const Vector3& direction);

    bool _inUse = false;
    std::vector<Vector3> _positions; // In the strip's own space
    Ref<Mesh> _mesh;
};
}
