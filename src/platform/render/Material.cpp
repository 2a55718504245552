/*
 * Builds materials from JSON files and registers the loader that does so. ReadMaterial first makes
 * the base, if the file names one, then sets the shader and applies the file's own members on top
 * in the order they are written. Errors pass up through each file on the way.
 */
#include "platform/render/Material.h"

#include "platform/base/Error.h"
#include "platform/render/Bitmap.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/scene/Resources.h"
#include "platform/serial/Json.h"

namespace Autoryn
{
namespace
{
// Ends a chain of bases that comes back to itself, which would otherwise recurse without end.
constexpr int MaxBaseDepth = 16;

template <class Enum>
Enum ReadEnum(const Json& json)
{
    const std::optional<Enum> value = ParseEnum<Enum>(json.AsString());
    if (!value)
        Fail("unknown value '{}'", json.AsString());
    return *value;
}

void ReadValue(Material& material, const std::string& key, const Json& json)
{
    const ShaderName name(key);
    if (json.IsNumber())
    {
        material.SetFloat(name, json.AsFloat());
    }
    else if (json.IsArray())
    {
        if (json.Size() > 4)
            Fail("'{}' has more than four numbers", key);
        // Numbers left out keep these defaults: [0.5, 0.2] becomes (0.5, 0.2, 0, 1).
        Vector4 vector(0.0f, 0.0f, 0.0f, 1.0f);
        for (std::size_t i = 0; i < json.Size(); ++i)
            vector[static_cast<int>(i)] = json[i].AsFloat();
        material.SetVector(name, vector);
    }
    else if (const std::string& text = json.AsString(); text.starts_with('#'))
    {
        const std::optional<Color> color = Color::Parse(text);
        if (!color)
            Fail("'{}' is not a colour", text);
        material.SetColor(name, *color);
    }
    else if (text == "black")
    {
        // A single pixel made here, so this word needs no file; any other text is the path of a
        // texture.
        material.SetTexture(name, MakeRef<PixelTexture>(Bitmap{1, 1, {Color32(0, 0, 0)}}));
    }
    else
    {
        material.SetTexture(name, Texture::Load(text));
    }
}

// Keywords and Tags add to those of the base, while the other settings replace them. Base and
// Shader are dealt with in ReadMaterial and are let through here.
void ReadSetting(Material& material, const std::string& key, const Json& json)
{
    if (key == "Queue")
        material.Queue = json.AsInt();
    else if (key == "Blend")
        material.State.Blend = ReadEnum<BlendMode>(json);
    else if (key == "Cull")
        material.State.Cull = ReadEnum<CullMode>(json);
    else if (key == "DepthTest")
        material.State.DepthTest = ReadEnum<DepthComparison>(json);
    else if (key == "DepthWrite")
        material.State.DepthWrite = json.AsBool();
    else if (key == "DepthBias")
        material.State.DepthBias = json.AsFloat();
    else if (key == "Keywords")
        for (const Json& keyword : json.Items())
            material.Keywords.Set(ShaderName(keyword.AsString()), true);
    else if (key == "Tags")
        for (const Json& tag : json.Items())
            material.Tags.push_back(tag.AsString());
    else if (key == "Values")
        for (const JsonMember& value : json.Members())
            ReadValue(material, value.Key, value.Value);
    else if (key != "Base" && key != "Shader")
        Fail("unknown key '{}'", key);
}

Ref<Material> ReadMaterial(const std::string& path, int depth)
{
    const std::string file = path + ".json";
    try
    {
        const std::optional<std::string> text = Resources::ReadFile(file);
        if (!text)
            Fail("no such file");
        if (depth > MaxBaseDepth)
            Fail("it is its own base");
        const Json json = Json::ParseContent(*text, file);
        // The base is read anew for each material that names it, so this one can be changed in
        // place without touching another.
        Ref<Material> material = json.Has("Base") ? ReadMaterial(json["Base"].AsString(), depth + 1) : MakeRef<Material>(nullptr);
        if (json.Has("Shader") || !json.Has("Base"))
            material->SetShader(Resources::Require<Shader>(json["Shader"].AsString()));
        // "town/wall" gives "wall". Without a slash, rfind returns npos, and npos + 1 wraps to 0,
        // which keeps the whole path.
        material->Name = path.substr(path.rfind('/') + 1);
        for (const JsonMember& member : json.Members())
            ReadSetting(*material, member.Key, member.Value);
        return material;
    }
    catch (const std::exception& error)
    {
        // Each level adds its file in front, so an error in a base reads "child.json: base.json:
        // ...".
        Fail("{}: {}", file, error.what());
    }
}

const ResourceLoader MaterialLoader(typeid(Material), {".json"},
                                    [](const ResourceRequest& request) -> Ref<Object> { return ReadMaterial(request.Path, 0); });
}

Material::Material(Ref<Shader> shader) : _shader(std::move(shader)) {}

Ref<Material> Material::Clone() const
{
    // The copy has its own state, keywords and tags but shares the shader.
    return MakeRef<Material>(*this);
}

bool Material::HasTag(std::string_view tag) const
{
    return std::ranges::find(Tags, tag) != Tags.end();
}
}
