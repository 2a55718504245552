#pragma once

#include "platform/base/Enum.h"
#include "platform/render/PropertyBlock.h"

namespace Autoryn
{
class Shader;

AUTORYN_ENUM(BlendMode, Opaque, Alpha, Additive, Multiply);
AUTORYN_ENUM(CullMode, Back, Front, None);
AUTORYN_ENUM(DepthComparison, Never = 1, Less, Equal, LessOrEqual, Greater, NotEqual, GreaterOrEqual, Always);

/// How a shader's output reaches the target.
struct RenderState
{
    BlendMode Blend = BlendMode::Opaque;
    CullMode Cull = CullMode::Back;
    DepthComparison DepthTest = DepthComparison::LessOrEqual;
    bool DepthWrite = true;
    float DepthBias = 0.0f; // Above 0 wins over a surface in the same plane
    int StencilValue = 0;   // Above 0, a pixel is drawn once by all materials with that value

    bool operator==(const RenderState&) const = default;
};

/// A shader with its values, from "PATH.json"; docs/rendering.md gives the format.
class Material final : public virtual Object, public PropertyBlock
{
public:
    static constexpr int OpaqueQueue = 2000;
    /// From here on, things are drawn after the sky, from far to near.
    static constexpr int TransparentQueue = 3000;

    explicit Material(Ref<Shader> shader);
    Ref<Material> Clone() const;

    const Ref<Shader>& GetShader() const { return _shader; }
    void SetShader(Ref<Shader> shader) { _shader = std::move(shader); }
    Ref<Texture> MainTexture() const { return GetTexture("_MainTex"); }
    void SetMainTexture(Ref<Texture> texture) { SetTexture("_MainTex", std::move(texture)); }
    bool IsOpaque() const { return State.Blend == BlendMode::Opaque; }
    bool HasTag(std::string_view tag) const;

    std::string Name;
    RenderState State;
    int Queue = OpaqueQueue; // Lower is drawn first
    KeywordSet Keywords;
    std::vector<std::string> Tags; // See Camera::RenderTagged

private:
    Ref<Shader> _shader;
};
}
