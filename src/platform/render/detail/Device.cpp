/*
 * Sets up the open window's GL context and carries the state changes, clears, target switches and
 * full-screen draws that go through it. The constructor makes its object the current one, which
 * GpuName needs to create, look up or delete its GL objects. Drawing methods first fold what they
 * were given into Fingerprint while Notes() holds, and in a dry run stop before they reach GL.
 * Apply remembers the last state it sent, so blending, culling, depth and stencil settings that it
 * covers must change through it alone.
 */
#include "platform/render/detail/Device.h"
#include "platform/io/DeviceInfo.h"
#include "platform/render/detail/FlatCalls.h"

#include "platform/render/RenderTexture.h"
#include "platform/render/Shader.h"

#include <cstring>

namespace Autoryn
{
namespace
{
// Not Globals: they follow the window, which outlives a restart of the game.
Device* currentDevice = nullptr;
// Gives each Device a number of its own, starting at 1, by which a GpuName tells whether its
// object belongs to the context now open.
unsigned devicesOpened = 0;

constexpr std::string_view CopySource = R"(
VARYING vec2 uv;
#ifdef VERTEX
void main() { uv = FullScreenUv(); gl_Position = vec4(uv * 2.0 - 1.0, 0.0, 1.0); }
#else
uniform sampler2D _MainTex;
void main() { outColor = texture(_MainTex, uv); }
#endif
)";

// The passes are in the order of FlatShading.
constexpr std::string_view FlatSource = R"(
#pragma passes Image Gray DistanceField Plain
VARYING vec2 uv;
VARYING vec4 color;
#ifdef PASS_DistanceField
VARYING float edge;
#endif
#ifdef VERTEX
uniform mat4 _ToClip;
uniform float _FlipV;
void main() {
    uv = vec2(inUv.x, mix(inUv.y, 1.0 - inUv.y, _FlipV));
    color = inColor;
#ifdef PASS_DistanceField
    edge = inUv2.x;
#endif
    gl_Position = _ToClip * vec4(inPosition, 1.0);
}
#else
uniform sampler2D _MainTex;
void main() {
#if defined(PASS_Image)
    outColor = texture(_MainTex, uv) * color;
#elif defined(PASS_Gray)
    vec4 texel = texture(_MainTex, uv);
    outColor = vec4(vec3(dot(texel.rgb, vec3(0.299, 0.587, 0.114))), texel.a) * color;
#elif defined(PASS_DistanceField)
    float d = texture(_MainTex, uv).r;
    outColor = vec4(color.rgb, color.a * clamp((d - edge) / max(fwidth(d) * 0.8, 1e-4) + 0.5, 0.0, 1.0));
#else
    outColor = color;
#endif
}
#endif
)";

constexpr std::string_view DepthSource = R"(
#ifdef VERTEX
uniform mat4 _ViewProjection;
void main() { gl_Position = _ViewProjection * vec4(WorldPosition(), 1.0); }
#else
void main() {}
#endif
)";

// The state is set after the material is made, and the passes keep the order in which the source
// lists them.
Ref<Material> BuiltIn(const char* name, std::string_view source, const RenderState& state)
{
    Ref<Material> material = MakeRef<Material>(MakeRef<Shader>(name, source));
    material->State = state;
    return material;
}

void Switch(GLenum feature, bool on)
{
    on ? glEnable(feature) : glDisable(feature);
}
}

Device::Device() : Id(++devicesOpened)
{
    // Comes before the first Create below, which reads the current device's Id.
    currentDevice = this;
    Name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    for (const char* sign : {"llvmpipe", "softpipe", "Software"})
        IsSoftware |= Name.find(sign) != std::string::npos;
    DeviceInfo::SetGraphics(Name, IsSoftware);
    // With a software renderer MaxSamples stays at 1.
    if (!IsSoftware)
        glGetIntegerv(GL_MAX_SAMPLES, &MaxSamples);
    GLint extensions = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &extensions);
    for (GLint i = 0; i < extensions; ++i)
    {
        const std::string_view name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        SamplesBc1 |= name == "GL_EXT_texture_compression_s3tc" || name == "GL_EXT_texture_compression_dxt1";
        RendersBgra |= name == "GL_EXT_texture_format_BGRA8888";
    }

    glDisable(GL_DITHER);
    glFrontFace(GL_CW);
    // Rows of pixels are sent tightly packed. At GL's default of 4, a row of 5 pixels of 3 bytes
    // would be read as 16 bytes instead of 15, and each later row would slip.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // What a mesh without these lists gives its shader.
    glVertexAttrib3f(NormalSlot, 0.0f, 1.0f, 0.0f);
    glVertexAttrib4f(ColorSlot, 1.0f, 1.0f, 1.0f, 1.0f);
    // Has no vertex arrays enabled; DrawFullScreen binds it because GL ES needs no buffers for
    // vertices that the shader places by itself.
    _emptyLayout.Create(GpuName::Kind::VertexArray);
    InstanceBuffer.Create(GpuName::Kind::Buffer);

    // Sampled as the pictures from files are, so that a material without its texture shares their compiled variant.
    White = MakeRef<PixelTexture>(Bitmap{1, 1, {Color32()}}, Sampling{.Repeat = true, .Mipmaps = true});
    Copy = BuiltIn("Copy", CopySource, {.Cull = CullMode::None, .DepthTest = DepthComparison::Always, .DepthWrite = false});
    Flat = BuiltIn("Flat", FlatSource, {.Blend = BlendMode::Alpha, .Cull = CullMode::None, .DepthWrite = false});
    Depth = BuiltIn("Depth", DepthSource, {.Cull = CullMode::None, .DepthBias = -2.0f});
}

// The context frees its objects as it closes.
Device::~Device()
{
    // Members are destroyed after this body, so a GpuName among them that is reset then finds no
    // device and makes no GL call.
    currentDevice = nullptr;
    DeviceInfo::SetGraphics({}, false);
}

Device* Device::Current()
{
    return currentDevice;
}

// Notes the state even when the device already has it, since the fingerprint must depend on what
// was asked and not on what was left over. A dry run returns before _state changes, so _state
// keeps matching the device. _state starts empty, which makes the first real call send everything.
void Device::Apply(const RenderState& state)
{
    if (Capturing)
        Capturing->DrewOtherwise = true;
    if (Notes())
    {
        Note(state.Blend), Note(state.Cull), Note(state.DepthTest), Note(state.DepthWrite);
        Note(state.DepthBias), Note(state.StencilValue);
        if (DryRun)
            return;
    }
    if (_state == state)
        return;
    _state = state;

    Switch(GL_BLEND, state.Blend != BlendMode::Opaque);
    // Alpha builds up as coverage, so that a picture on a transparent ground can be laid over another.
    if (state.Blend == BlendMode::Alpha)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    else if (state.Blend == BlendMode::Additive)
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    else if (state.Blend == BlendMode::Multiply)
        glBlendFuncSeparate(GL_DST_COLOR, GL_ZERO, GL_ZERO, GL_ONE);

    Switch(GL_CULL_FACE, state.Cull != CullMode::None);
    glCullFace(state.Cull == CullMode::Front ? GL_FRONT : GL_BACK);

    // GL writes no depth while the depth test is off, so a state that writes with Always still
    // needs it on.
    Switch(GL_DEPTH_TEST, state.DepthWrite || state.DepthTest != DepthComparison::Always);
    // Relies on DepthComparison listing its values in GL's order from GL_NEVER to GL_ALWAYS, which
    // are consecutive numbers.
    glDepthFunc(GL_NEVER + static_cast<GLenum>(state.DepthTest) - static_cast<GLenum>(DepthComparison::Never));
    glDepthMask(state.DepthWrite);
    Switch(GL_POLYGON_OFFSET_FILL, state.DepthBias != 0.0f);
    // A positive bias pulls towards the viewer. Depth's -2 becomes a factor of 2 and 8 units,
    // which pushes its surfaces away.
    glPolygonOffset(-state.DepthBias, -state.DepthBias * 4.0f);

    Switch(GL_STENCIL_TEST, state.StencilValue > 0);
    // A pixel is drawn only where the stencil does not hold the value yet, and drawing it stores
    // the value. Overlapping shapes of one value thus cover each pixel once until the stencil is
    // cleared. A value of 0 turns this off.
    glStencilFunc(GL_NOTEQUAL, state.StencilValue, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);
}

void Device::Clear(const std::optional<Color>& color, bool depth)
{
    // glClear obeys the depth mask, so a state left with DepthWrite off would keep the old depth.
    Apply({});
    if (Notes())
    {
        // No colour is noted as -1 in each channel, which sets it apart from a clear to
        // transparent black.
        Note(color.value_or(Color(-1.0f, -1.0f, -1.0f, -1.0f))), Note(depth);
        if (DryRun)
            return;
    }
    if (color)
        glClearColor(color->R, color->G, color->B, color->A);
    glClear((color ? GL_COLOR_BUFFER_BIT : 0) | (depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0));
}

void Device::BindTarget(RenderTexture* target, const RenderTexture* depthFrom)
{
    if (Capturing)
        Capturing->DrewOtherwise = true;
    // What stands in for the screen is left out: the same picture drawn there is the same picture.
    if (Notes())
        Note(target), Note(depthFrom), Note(ScaledScreen.Get()), Note(WindowWidth), Note(WindowHeight);
    // SceneCapture goes before ScaledScreen when both are set; with neither, the null target falls
    // through to the window itself.
    if (!target)
        target = SceneCapture ? SceneCapture.Get() : ScaledScreen.Get();
    if (DryRun)
        return;
    if (target)
        target->BindAsTarget(depthFrom);
    else
        BindScreen();
}

void Device::BindWindow()
{
    if (Notes())
        Note(WindowWidth), Note(WindowHeight);
    if (!DryRun)
        BindScreen();
}

void Device::BindScreen()
{
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, WindowWidth, WindowHeight);
}

// Reads whatever framebuffer is bound at the moment, so the target must be bound first. GL returns
// the bottom row first, hence the flip.
Bitmap Device::ReadTarget(int width, int height)
{
    Bitmap bitmap{width, height, std::vector<Color32>(static_cast<std::size_t>(width * height))};
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bitmap.Pixels.data());
    bitmap.FlipRows();
    return bitmap;
}

void Device::DrawFullScreen()
{
    if (Notes())
    {
        Note(3);
        if (DryRun)
            return;
    }
    glBindVertexArray(_emptyLayout.Get());
    glDrawArrays(GL_TRIANGLES, 0, 3);
    CountDraw(1);
}

void Device::CountDraw(std::size_t triangles)
{
    ++Statistics.Draws;
    Statistics.Triangles += static_cast<int>(triangles);
}

// The counter is never set back, so a texture still waiting adds, say, 1 in one frame and 2 in the
// next, and the two fingerprints differ though the pointer is the same.
void Device::NoteTexture(const Texture* texture)
{
    Note(texture);
    if (texture && texture->WaitsForDevice())
        Note(++_changedTextures);
}

// The result depends on the order of the calls. Twelve bytes go in as one word of 8 and a last
// word that holds the other 4 and their count.
void Device::Note(const void* bytes, std::size_t size)
{
    // Eight bytes at a time: the matrices of a frame's instances make most of what is noted.
    const auto* at = static_cast<const unsigned char*>(bytes);
    std::uint64_t hash = Fingerprint;
    const auto mix = [&hash](std::uint64_t word) {
        hash = (hash ^ word) * 0x9e3779b97f4a7c15ull;
        // Multiplying carries bits only upwards; this brings the high ones back down for the next
        // word.
        hash ^= hash >> 29;
    };
    for (; size >= 8; size -= 8, at += 8)
    {
        std::uint64_t word;
        // Copied because the bytes need not be aligned for a 64-bit read.
        std::memcpy(&word, at, 8);
        mix(word);
    }
    std::uint64_t rest = 0x80;
    if (size > 0) // An empty list of instances has no bytes to point at
        std::memcpy(&rest, at, size);
    // At most 7 bytes are left, so the count goes into the top byte. It keeps one zero byte apart
    // from four of them.
    mix(rest ^ (static_cast<std::uint64_t>(size) << 56));
    Fingerprint = hash;
}

// Gives 0, which GL takes as no object, once the device that made the name is gone, even if a new
// one has since reused the same number.
unsigned GpuName::Get() const
{
    return currentDevice && currentDevice->Id == _device ? _name : 0;
}

// Needs a current device. Reset comes first because it deletes the old object by the old _kind.
unsigned GpuName::Create(Kind kind)
{
    Reset();
    _kind = kind;
    _device = currentDevice->Id;
    switch (kind)
    {
    case Kind::Texture: glGenTextures(1, &_name); break;
    case Kind::Buffer: glGenBuffers(1, &_name); break;
    case Kind::VertexArray: glGenVertexArrays(1, &_name); break;
    case Kind::Framebuffer: glGenFramebuffers(1, &_name); break;
    case Kind::Renderbuffer: glGenRenderbuffers(1, &_name); break;
    case Kind::Program: _name = glCreateProgram(); break;
    }
    return _name;
}

void GpuName::Reset()
{
    // Taken before _name is cleared, since Get reads that field. A name from an earlier device
    // comes back as 0 and is only forgotten, so it cannot delete an object of the new one.
    const unsigned name = Get();
    _name = 0;
    if (name == 0)
        return;
    switch (_kind)
    {
    case Kind::Texture: glDeleteTextures(1, &name); break;
    case Kind::Buffer: glDeleteBuffers(1, &name); break;
    case Kind::VertexArray: glDeleteVertexArrays(1, &name); break;
    case Kind::Framebuffer: glDeleteFramebuffers(1, &name); break;
    case Kind::Renderbuffer: glDeleteRenderbuffers(1, &name); break;
    case Kind::Program: glDeleteProgram(name); break;
    }
}
}
