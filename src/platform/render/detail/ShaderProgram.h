#pragma once

#include "platform/render/GpuName.h"
#include "platform/render/PropertyBlock.h"

namespace Autoryn
{
class Device;
class Material;

/// One compiled variant of a shader.
class ShaderProgram
{
public:
    /// Logs why it does not compile.
    ShaderProgram(std::string_view name, const std::string& defines, const std::string& source);

    /// Makes the material's variant current with its values. False when there is nothing to draw with.
    static bool Use(const Material& material, int pass, const PropertyBlock* overrides);

    bool IsLinked() const { return _isLinked; }
    /// False once the window it was made for has closed.
    bool IsCurrent() const { return static_cast<bool>(_program); }

private:
    struct Uniform
    {
        ShaderName Name;
        int Location;
        unsigned Type;
        int TextureUnit;
        Matrix4 Sent{0.0f}; // A vector uses the first column
    };

    bool AttachStage(std::string_view name, unsigned stage, const std::string& text);
    void FindUniforms();
    static void Send(Uniform& uniform, const PropertyBlock::Value* value);
    static void Note(Device& device, const Uniform& uniform, const PropertyBlock::Value* value);

    GpuName _program;
    std::vector<Uniform> _uniforms;
    bool _isLinked = false;
};
}
