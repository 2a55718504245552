#pragma once

#include "platform/render/Camera.h"

namespace Autoryn::World
{
/// Takes pictures of vehicles on a transparent ground.
class PreviewCamera : public Component
{
public:
    AUTORYN_REFLECTED(PreviewCamera);

    /// Draws whatever stands before the camera on those layers.
    void GetPreview(LayerMask cullingMask, const Ref<RenderTexture>& texture);

private:
    int _width = 256;
    int _height = 256;
};
}
