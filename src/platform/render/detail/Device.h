#pragma once

#include "platform/render/GpuName.h"
#include "platform/render/Graphics.h"
#include "platform/render/Material.h"

#include <GLES3/gl3.h>

namespace Autoryn
{
struct FlatCapture;

/// Where shaders find their vertex inputs.
enum VertexSlot : GLuint
{
    PositionSlot,
    NormalSlot,
    ColorSlot,
    UvSlot,
    Uv2Slot,
    ModelRowSlot
};

/// The open window's graphics context, and what all drawing shares.
class Device
{
public:
    /// The context must be current.
    Device();
    ~Device();

    /// Null while no window is open.
    static Device* Current();

    void Apply(const RenderState& state);
    /// Clears with every write mask open.
    void Clear(const std::optional<Color>& color, bool depth);
    /// Sends drawing to the target, or to the screen when that is null.
    void BindTarget(RenderTexture* target, const RenderTexture* depthFrom = nullptr);
    void BindWindow();
    static Bitmap ReadTarget(int width, int height);
    /// Covers the target with one triangle.
    void DrawFullScreen();
    void CountDraw(std::size_t triangles);

    /// Adds what a drawing call was given to `Fingerprint`, while `Notes`.
    void Note(const void* bytes, std::size_t size);
    /// For values whose bytes are all of the value, with no padding.
    template <typename T>
    void Note(const T& value)
    {
        Note(&value, sizeof value);
    }
    bool Notes() const { return DryRun || TakesFingerprint; }
    /// Notes a texture that it samples. One with pixels that it has not sent yet makes the fingerprint like no other:
    /// it differs from its last picture.
    void NoteTexture(const Texture* texture);

    const unsigned Id;
    std::string Name;
    bool IsSoftware = false;
    bool SamplesBc1 = false;  // Stores and samples TextureFormat::Bc1 as it is
    bool RendersBgra = false; // Draws into textures laid out as the window mostly is
    int MaxSamples = 1;
    int WindowWidth = 0;
    int WindowHeight = 0;
    FrameStatistics Statistics;
    // Two frames with the same fingerprint drew the same picture. In a dry run, what would be drawn is only noted: no
    // call reaches the device.
    bool DryRun = false;
    bool TakesFingerprint = false;
    std::uint64_t Fingerprint = 0;
    // While set, DrawFlat keeps its calls there, to be drawn later, and only notes them.
    FlatCapture* Capturing = nullptr;

    Ref<RenderTexture> ScaledScreen; // Stands in for the window while the render scale is below 1
    Ref<RenderTexture> SceneCapture; // Stands in for the screen while the cameras' picture is kept
    Ref<Texture> White;
    Ref<Material> Copy;
    Ref<Material> Flat;
    Ref<Material> Depth;
    GpuName InstanceBuffer;
    GpuName FlatLayout;
    GpuName FlatVertices;
    GpuName FlatIndices;

private:
    void BindScreen();

    std::optional<RenderState> _state;
    std::uint64_t _changedTextures = 0;
    GpuName _emptyLayout;
};
}
