/*
 * Draws a sprite as a single quad in metres, built when the sprite is set and then used for both
 * bounds and drawing.
 */
#include "platform/canvas/graphics/SpriteRenderer.h"

#include "platform/base/Describe.h"
#include "platform/render/Camera.h"
#include "platform/scene/Resources.h"

namespace Autoryn
{
AUTORYN_DESCRIBE(SpriteRenderer, Renderer)
{
    type.Property("Sprite", &SpriteRenderer::GetSprite, &SpriteRenderer::SetSprite);
}

void SpriteRenderer::SetSprite(Ref<Sprite> sprite)
{
    _sprite = std::move(sprite);
    _quad.Clear();
    if (_sprite)
    {
        // A sprite of 200 by 100 units with its pivot in the middle covers 2 by 1 metres from (-1,
        // -0.5), so the object's origin lies on the pivot.
        const Vector2 size = _sprite->Size / UnitsPerMetre;
        const Rect area(-_sprite->Pivot * size, size);
        _quad.AddQuad({{{area.X, area.YMax(), 0.0f}, {area.Max(), 0.0f}, {area.XMax(), area.Y, 0.0f}, {area.Min(), 0.0f}}}, {},
                      _sprite->Uv);
    }
    _quad.Commit();
}

Bounds SpriteRenderer::WorldBounds() const
{
    return _quad.GetBounds().Transformed(GetTransform().LocalToWorld());
}

const Mesh* SpriteRenderer::PrepareMesh(const Camera& camera, Matrix4& matrix)
{
    if (!_sprite)
        return nullptr;
    // Asked for at each call, since the page loads on first use and may have been released.
    Properties().SetTexture("_MainTex", _sprite->GetTexture());
    return &_quad;
}

std::vector<Ref<Material>> SpriteRenderer::DefaultMaterials() const
{
    return {Resources::Require<Material>("materials/UnlitTransparent")};
}
}
