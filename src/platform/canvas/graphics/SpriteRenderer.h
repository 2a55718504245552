#pragma once

#include "platform/canvas/graphics/Sprite.h"
#include "platform/render/Renderer.h"

namespace Autoryn
{
/// Draws a sprite in the world, outside any canvas, in its object's xy plane and facing -z.
class SpriteRenderer final : public Renderer
{
public:
    AUTORYN_REFLECTED(SpriteRenderer);

    /// Canvas units to a metre at scale 1.
    static constexpr float UnitsPerMetre = 100.0f;

    const Ref<Sprite>& GetSprite() const { return _sprite; }
    void SetSprite(Ref<Sprite> sprite);

    Bounds WorldBounds() const override;

protected:
    const Mesh* PrepareMesh(const Camera& camera, Matrix4& matrix) override;
    std::vector<Ref<Material>> DefaultMaterials() const override;

private:
    Ref<Sprite> _sprite;
    Mesh _quad;
};
}
