/*
 * Passes the public drawing calls on to the one RenderScene, which holds the switches and draws
 * the frames, and to the current Device, which is null without a window. Only Blit and ReadScreen
 * do work of their own, straight on the device.
 */
#include "platform/render/Graphics.h"

#include "platform/render/detail/Device.h"
#include "platform/render/detail/RenderScene.h"
#include "platform/render/detail/ShaderProgram.h"

namespace Autoryn::Graphics
{
bool HasDevice()
{
    return Device::Current() != nullptr;
}
std::string DeviceName()
{
    return HasDevice() ? Device::Current()->Name : std::string();
}
bool IsSoftwareDevice()
{
    return HasDevice() && Device::Current()->IsSoftware;
}
bool IsDrawing()
{
    return RenderScene::Instance().IsDrawing();
}
void SetDrawing(bool drawing)
{
    RenderScene::Instance().DrawingEnabled = drawing;
}
void SetSkipsStillFrames(bool skips)
{
    RenderScene::Instance().SkipsStillFrames = skips;
}
bool WasFrameShown()
{
    return RenderScene::Instance().LastFrameShown;
}
void Redraw()
{
    RenderScene::Instance().RedrawRequested = true;
}
void SetScreenHidden(bool hidden)
{
    RenderScene::Instance().ScreenHidden = hidden;
}
bool IsScreenHidden()
{
    return RenderScene::Instance().ScreenHidden;
}
Event<Camera&>& AfterTransparent()
{
    return RenderScene::Instance().AfterTransparent;
}
Event<>& Overlay()
{
    return RenderScene::Instance().Overlay;
}

void DrawMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material, int layer, const PropertyBlock* values)
{
    RenderScene::Instance().QueueMesh(mesh, matrix, material, layer, values);
}

void Blit(const Ref<Texture>& source, RenderTexture* target)
{
    if (IsDrawing())
        Blit(source, target, *Device::Current()->Copy, 0);
}

void Blit(const Ref<Texture>& source, RenderTexture* target, const Material& material, int pass)
{
    if (!IsDrawing())
        return;
    Device& device = *Device::Current();
    // One block serves all blits, so it is cleared at the end, also when the program cannot be
    // used, and nothing from this blit reaches the next.
    PropertyBlock& values = RenderScene::Instance().BlitValues;
    values.SetTexture("_MainTex", source);
    device.BindTarget(target);
    if (ShaderProgram::Use(material, pass, &values))
    {
        // The copy material's state is applied, not that of the given material, whose blending,
        // culling and depth settings have no effect here.
        device.Apply(device.Copy->State);
        device.DrawFullScreen();
    }
    values.Clear();
}

void DrawFrame()
{
    RenderScene::Instance().DrawFrame();
}

Bitmap ReadScreen()
{
    Device* device = Device::Current();
    if (!device)
        return {};
    device->BindWindow();
    Bitmap bitmap = Device::ReadTarget(device->WindowWidth, device->WindowHeight);
    // Blending leaves arbitrary alpha in the window's pixels, and the picture should be opaque
    // wherever it is used.
    for (Color32& pixel : bitmap.Pixels)
        pixel.A = 255;
    return bitmap;
}

FrameStatistics Statistics()
{
    return RenderScene::Instance().LastFrame;
}
}
