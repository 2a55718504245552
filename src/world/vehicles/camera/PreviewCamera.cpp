/*
 * Renders one picture on demand into a texture that the caller supplies, setting up the sibling
 * camera anew each time.
 */
#include "world/vehicles/camera/PreviewCamera.h"

#include "platform/base/Describe.h"
#include "platform/render/RenderTexture.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(PreviewCamera, Component)
{
    type.Field("Width", &PreviewCamera::_width).Field("Height", &PreviewCamera::_height);
}

void PreviewCamera::GetPreview(LayerMask cullingMask, const Ref<RenderTexture>& texture)
{
    Camera& camera = *GetComponent<Camera>();
    camera.CullingMask = cullingMask;
    camera.Clear = CameraClear::Color;
    camera.Background = Colors::Clear;
    // Divided as floats, since whole numbers would turn 256 by 512 into 0.
    camera.SetAspect(static_cast<float>(_width) / static_cast<float>(_height));
    camera.Target = texture;
    camera.Render();
    camera.Target.Reset();
}
}
