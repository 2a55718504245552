/*
 * Compiles one shared source text twice, as vertex and as fragment stage, links the two and feeds
 * the result with values for drawing. The constructor also lists the active uniforms, and that
 * list is what Use walks later: it picks the material's variant, looks up a value for each uniform
 * and hands it to Note, Send or both. Each uniform remembers the last matrix or vector sent, so
 * that an unchanged one costs no GL call. In a dry run the same walk happens, but nothing goes to
 * GL.
 */
#include "platform/render/detail/ShaderProgram.h"

#include "platform/base/Log.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"
#include "platform/render/detail/Device.h"

namespace Autoryn
{
namespace
{
// GLSL ES wants the version before everything else, so this text has to stay in front of the
// defines. The precisions are spelled out because sampler2DShadow has no default one.
constexpr const char* Preamble = "#version 300 es\nprecision highp float;\nprecision highp sampler2D;\n"
                                 "precision highp samplerCube;\nprecision highp sampler2DShadow;\n";

// The locations are those of VertexSlot.
constexpr const char* VertexPreamble = R"(#define VERTEX
#define VARYING out
layout(location = 0) in vec3 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColor;
layout(location = 3) in vec2 inUv;
layout(location = 4) in vec2 inUv2;
layout(location = 5) in mat3x4 inModelRows;
vec3 WorldPosition() { return vec4(inPosition, 1.0) * inModelRows; }
vec3 WorldNormal() { return normalize(vec4(inNormal, 0.0) * inModelRows); }
vec2 FullScreenUv() { return vec2((gl_VertexID & 1) * 2, gl_VertexID & 2); }
)";

// VARYING is "out" in the vertex stage and "in" here, so one declaration in the shared source
// serves both stages.
constexpr const char* FragmentPreamble = "#define FRAGMENT\n#define VARYING in\nout vec4 outColor;\n";

// Decides which uniforms get a texture unit. A sampler type that a shader starts to use must be
// added here, or Send takes it for a vector.
bool IsSampler(GLenum type)
{
    return type == GL_SAMPLER_2D || type == GL_SAMPLER_CUBE || type == GL_SAMPLER_2D_SHADOW;
}
}

// After a failed compile or link the object still exists, with IsLinked false and no uniforms. The
// fragment stage is not tried when the vertex stage fails, so the log then shows the vertex errors
// alone.
ShaderProgram::ShaderProgram(std::string_view name, const std::string& defines, const std::string& source)
{
    const GLuint program = _program.Create(GpuName::Kind::Program);
    if (!AttachStage(name, GL_VERTEX_SHADER, Preamble + defines + VertexPreamble + source) ||
        !AttachStage(name, GL_FRAGMENT_SHADER, Preamble + defines + FragmentPreamble + source))
        return;

    glLinkProgram(program);
    GLint linked = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    _isLinked = linked != 0;
    if (_isLinked)
    {
        FindUniforms();
        return;
    }
    char report[1024] = {};
    glGetProgramInfoLog(program, sizeof report, nullptr, report);
    Log::Error("Shader '{}' does not link: {}", name, report);
}

bool ShaderProgram::AttachStage(std::string_view name, unsigned stage, const std::string& text)
{
    const GLuint shader = glCreateShader(stage);
    const char* characters = text.c_str();
    glShaderSource(shader, 1, &characters, nullptr);
    glCompileShader(shader);
    GLint compiled = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled)
    {
        glAttachShader(_program.Get(), shader);
    }
    else
    {
        char report[1024] = {};
        glGetShaderInfoLog(shader, sizeof report, nullptr, report);
        Log::Error("Shader '{}' does not compile: {}", name, report);
    }
    // Deleting an attached shader merely marks it: GL keeps it until the program lets go of it.
    // One that failed to compile is freed here.
    glDeleteShader(shader);
    return compiled != 0;
}

void ShaderProgram::FindUniforms()
{
    const GLuint program = _program.Get();
    // glUniform1i below writes to the program in use, so this one has to be current first.
    glUseProgram(program);
    GLint count = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    int nextUnit = 0;
    for (GLint index = 0; index < count; ++index)
    {
        char name[128] = {};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(program, static_cast<GLuint>(index), sizeof name, nullptr, &size, &type, name);
        const GLint location = glGetUniformLocation(program, name);
        // Samplers get units in the order GL lists them: a matrix, a 2D sampler and a cube sampler
        // get -1, 0 and 1. The unit is written to the program once, here; afterwards Send just
        // binds textures to it.
        const int unit = IsSampler(type) ? nextUnit++ : -1;
        if (unit >= 0)
            glUniform1i(location, unit);
        // Sent starts as zeros, which is also what linking leaves in the uniforms, so the two
        // agree before the first Send.
        _uniforms.push_back({ShaderName(std::string_view(name)), location, type, unit});
    }
}

// Static, because the program made current is the variant that the shader picks for this pass and
// the material's keywords. Without a variant it returns before any GL call or note.
bool ShaderProgram::Use(const Material& material, int pass, const PropertyBlock* overrides)
{
    ShaderProgram* variant = material.GetShader()->Variant(pass, material.Keywords);
    if (!variant)
        return false;
    Device& device = *Device::Current();
    const bool dry = device.DryRun;
    if (!dry)
        glUseProgram(variant->_program.Get());
    if (device.Notes())
        device.Note(variant);
    const PropertyBlock& globals = GlobalShaderValues();
    for (Uniform& uniform : variant->_uniforms)
    {
        // The nearest source wins: the overrides of this draw, then the material, then the global
        // values. The value may still be null after that, which Note and Send both accept.
        const PropertyBlock::Value* value = overrides ? overrides->Find(uniform.Name) : nullptr;
        if (!value)
            value = material.Find(uniform.Name);
        if (!value)
            value = globals.Find(uniform.Name);
        if (device.Notes())
            Note(device, uniform, value);
        if (!dry)
            Send(uniform, value);
    }
    return true;
}

// Follows the kind of the value, not the type of the uniform. A value that is neither matrix nor
// vector is noted just as present or missing; std::get_if gives null for a null value.
void ShaderProgram::Note(Device& device, const Uniform& uniform, const PropertyBlock::Value* value)
{
    if (uniform.TextureUnit >= 0)
    {
        const auto* texture = std::get_if<Ref<Texture>>(value);
        device.NoteTexture(texture ? texture->Get() : nullptr);
    }
    else if (const auto* matrix = std::get_if<Matrix4>(value))
        device.Note(*matrix);
    else if (const auto* vector = std::get_if<Vector4>(value))
        device.Note(*vector);
    else
        device.Note(value != nullptr);
}

// The uniform's program must be in use. A value that is missing or of the wrong kind is replaced:
// by white or no cube map for a sampler, by the identity for a matrix, by zeros for a vector.
void ShaderProgram::Send(Uniform& uniform, const PropertyBlock::Value* value)
{
    if (uniform.TextureUnit >= 0)
    {
        glActiveTexture(GL_TEXTURE0 + static_cast<GLenum>(uniform.TextureUnit));
        const auto* texture = std::get_if<Ref<Texture>>(value);
        if (texture && *texture)
            (*texture)->Bind();
        else if (uniform.Type == GL_SAMPLER_CUBE)
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
        else
            Device::Current()->White->Bind();
        return;
    }

    if (uniform.Type == GL_FLOAT_MAT4)
    {
        const auto* given = std::get_if<Matrix4>(value);
        const Matrix4 matrix = given ? *given : Matrix4(1.0f);
        // std::exchange stores the new matrix and returns the old one, so sending the same matrix
        // twice makes one GL call.
        if (std::exchange(uniform.Sent, matrix) != matrix)
            glUniformMatrix4fv(uniform.Location, 1, GL_FALSE, &matrix[0].x);
        return;
    }

    const auto* given = std::get_if<Vector4>(value);
    const Vector4 vector = given ? *given : Vector4();
    if (std::exchange(uniform.Sent[0], vector) == vector)
        return;
    switch (uniform.Type)
    {
    case GL_FLOAT: glUniform1f(uniform.Location, vector.x); break;
    case GL_FLOAT_VEC2: glUniform2fv(uniform.Location, 1, &vector.x); break;
    case GL_FLOAT_VEC3: glUniform3fv(uniform.Location, 1, &vector.x); break;
    default: glUniform4fv(uniform.Location, 1, &vector.x); break;
    }
}
}
