#pragma once

#include "platform/base/Event.h"
#include "platform/base/Vector.h"
#include "platform/render/Bitmap.h"

namespace Autoryn
{
class Camera;
class Material;
class Mesh;
class PropertyBlock;
class RenderTexture;
class Texture;

struct FrameStatistics
{
    int Draws = 0;
    int Triangles = 0;
    int Pixels = 0; // Of the screen, drawn again: all of them, unless only a part of the overlay moved
};

namespace Graphics
{
/// Whether a window is open.
bool HasDevice();
/// Empty with no device.
std::string DeviceName();
/// Whether the processor does the drawing.
bool IsSoftwareDevice();

/// While off, or with no device, cameras still work out what they see, but nothing is drawn.
bool IsDrawing();
void SetDrawing(bool drawing);

/// While set, a frame that would draw the same picture as the one on the screen is left undrawn: the window keeps
/// showing the last. Whatever a frame would draw is compared, so a change of any kind is drawn at once.
void SetSkipsStillFrames(bool skips);
/// Whether the last frame drew a new picture, which the window should present.
bool WasFrameShown();
/// Has the next frame drawn even if nothing changed, as when the window's picture was lost.
void Redraw();

/// While set, the overlay hides the whole screen, so the cameras that draw to the screen only work out what they see, as
/// when nothing is drawn; those with a target still draw. The canvases set it before each frame is drawn.
void SetScreenHidden(bool hidden);
bool IsScreenHidden();

/// Raised for each camera that draws, with its target and depth still bound.
Event<Camera&>& AfterTransparent();
/// Raised once in each drawn frame, after all cameras, with the screen bound.
Event<>& Overlay();

/// Has the cameras draw a mesh in this frame only. The values are copied.
void DrawMesh(const Ref<Mesh>& mesh, const Matrix4& matrix, const Ref<Material>& material, int layer,
              const PropertyBlock* values = nullptr);

/// Stretches `source` over the target, or the screen when that is null.
void Blit(const Ref<Texture>& source, RenderTexture* target);
/// The same through a pass of the material, which gets the source as "_MainTex".
void Blit(const Ref<Texture>& source, RenderTexture* target, const Material& material, int pass);

/// Renders every camera and the overlay. The frame loop calls it.
void DrawFrame();
/// The frame last drawn, before the window presents it. Empty with no device.
Bitmap ReadScreen();
/// Of the frame last drawn.
FrameStatistics Statistics();
}
}
