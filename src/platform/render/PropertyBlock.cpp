/*
 * Keeps shader values and keyword switches in unsorted vectors that are searched from the front by
 * hashed name. The typed setters wrap their argument in a variant and meet in one private Set,
 * while the typed getters go through Find. One block and one keyword set are global and handed out
 * by reference, so a change made through either is seen by the next reader.
 */
#include "platform/render/PropertyBlock.h"

#include "platform/base/Global.h"

namespace Autoryn
{
namespace
{
Global<PropertyBlock> globalValues;
Global<KeywordSet> globalKeywords;
}

void PropertyBlock::SetFloat(ShaderName name, float value)
{
    Set(name, Vector4(value, 0.0f, 0.0f, 0.0f));
}
void PropertyBlock::SetVector(ShaderName name, const Vector4& value)
{
    Set(name, value);
}
void PropertyBlock::SetColor(ShaderName name, const Color& value)
{
    Set(name, Vector4(value.R, value.G, value.B, value.A));
}
void PropertyBlock::SetMatrix(ShaderName name, const Matrix4& value)
{
    Set(name, value);
}
void PropertyBlock::SetTexture(ShaderName name, Ref<Texture> value)
{
    Set(name, std::move(value));
}

float PropertyBlock::GetFloat(ShaderName name) const
{
    return GetVector(name).x;
}

Vector4 PropertyBlock::GetVector(ShaderName name) const
{
    // Find gives null for an unset name, and get_if gives null for that and for a value of another
    // type, so both read as zero.
    const auto* vector = std::get_if<Vector4>(Find(name));
    return vector ? *vector : Vector4();
}

Color PropertyBlock::GetColor(ShaderName name) const
{
    const Vector4 vector = GetVector(name);
    return {vector.x, vector.y, vector.z, vector.w};
}

Ref<Texture> PropertyBlock::GetTexture(ShaderName name) const
{
    const auto* texture = std::get_if<Ref<Texture>>(Find(name));
    return texture ? *texture : nullptr;
}

// The pointer goes into the vector, so a later Set or Clear may invalidate it.
const PropertyBlock::Value* PropertyBlock::Find(ShaderName name) const
{
    for (const auto& [key, value] : _values)
        if (key == name)
            return &value;
    return nullptr;
}

void PropertyBlock::Set(ShaderName name, Value value)
{
    for (auto& [key, held] : _values)
    {
        if (key == name)
        {
            // Replacing in place keeps one entry for a name, even when the new value is of another
            // type.
            held = std::move(value);
            return;
        }
    }
    _values.emplace_back(name, std::move(value));
}

void KeywordSet::Set(ShaderName keyword, bool enabled)
{
    // Erasing first keeps a keyword that is enabled twice from being listed twice.
    std::erase(_enabled, keyword);
    if (enabled)
        _enabled.push_back(keyword);
}

bool KeywordSet::Has(ShaderName keyword) const
{
    return std::ranges::find(_enabled, keyword) != _enabled.end();
}

PropertyBlock& GlobalShaderValues()
{
    return *globalValues;
}
KeywordSet& GlobalShaderKeywords()
{
    return *globalKeywords;
}
}
