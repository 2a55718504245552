#pragma once

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/base/Vector.h"

#include <variant>
#include <vector>

namespace Autoryn
{
class Texture;

/// The name of a shader value or keyword, as a number. A literal costs nothing at run time.
struct ShaderName
{
    std::uint32_t Hash = 2166136261u;

    constexpr ShaderName(std::string_view name)
    {
        for (char letter : name)
            Hash = (Hash ^ static_cast<unsigned char>(letter)) * 16777619u;
    }
    consteval ShaderName(const char* name) : ShaderName(std::string_view(name)) {}
    constexpr bool operator==(const ShaderName&) const = default;
};

/// Named shader values. A shader takes each from the renderer's block, else the material, else the globals.
class PropertyBlock
{
public:
    using Value = std::variant<Vector4, Matrix4, Ref<Texture>>;

    void SetFloat(ShaderName name, float value);
    void SetVector(ShaderName name, const Vector4& value);
    void SetColor(ShaderName name, const Color& value);
    void SetMatrix(ShaderName name, const Matrix4& value);
    void SetTexture(ShaderName name, Ref<Texture> value);

    // A value that is not set reads as zero, or as empty.
    float GetFloat(ShaderName name) const;
    Vector4 GetVector(ShaderName name) const;
    Color GetColor(ShaderName name) const;
    Ref<Texture> GetTexture(ShaderName name) const;

    const Value* Find(ShaderName name) const;
    bool IsEmpty() const { return _values.empty(); }
    void Clear() { _values.clear(); }

private:
    void Set(ShaderName name, Value value);

    std::vector<std::pair<ShaderName, Value>> _values;
};

/// Switches that choose a shader's variant.
class KeywordSet
{
public:
    void Set(ShaderName keyword, bool enabled);
    bool Has(ShaderName keyword) const;

private:
    std::vector<ShaderName> _enabled;
};

/// What every material shares.
PropertyBlock& GlobalShaderValues();
KeywordSet& GlobalShaderKeywords();
}
