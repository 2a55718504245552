#include "world/vehicles/effects/OpenableBox.h"

#include "platform/animation/Animator.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(OpenableBox, Component)
{
    type.Field("TextLabel", &OpenableBox::_textLabel)
        .Field("Width", &OpenableBox::_width)
        .Field("Height", &OpenableBox::_height)
        .Field("Camera", &OpenableBox::_camera)
        .Field("Animator", &OpenableBox::_animator)
        .Method("DoBoxOpened", &OpenableBox::DoBoxOpened);
}

bool OpenableBox::Open() const
{
    return _animator->GetBool("Open");
}
void OpenableBox::SetOpen(bool open)
{
    _animator->SetBool("Open", open);
}
std::string OpenableBox::Text() const
{
    return _textLabel->Text();
}
void OpenableBox::SetText(std::string text)
{
    _textLabel->SetText(std::move(text));
}

const Ref<RenderTexture>& OpenableBox::GetRenderTexture()
{
    if (!_targetTexture)
        _targetTexture = MakeRef<RenderTexture>(_width, _height, 16);
    return _targetTexture;
}

void OpenableBox::OnCreated()
{
    _camera->Commands.DrawLast = GetComponentsInChildren<Renderer>(Search::IncludeInactive);
    _camera->Target = GetRenderTexture();
}

void OpenableBox::OnEnabled()
{
    GetRenderTexture()->Create();
}
void OpenableBox::OnDisabled()
{
    GetRenderTexture()->Release();
}
void OpenableBox::OnAfterFrame()
{
    Camera& camera = *_camera;
    camera.Render();
    if (!_textLabel)
        return;

    // The label is a canvas, which a camera draws before its command list, so that the box would cover it: it is drawn over
    // the box in a pass of its own, against the depth that the box has left.
    const LayerMask mask = camera.CullingMask;
    const CameraClear clear = camera.Clear;
    std::vector<Handle<Renderer>> box = std::move(camera.Commands.DrawLast);
    camera.CullingMask = LayerMask::Of(_textLabel->GetObject().Layer());
    camera.Clear = CameraClear::Nothing;
    camera.Commands.DrawLast.clear();
    camera.Render();
    camera.CullingMask = mask;
    camera.Clear = clear;
    camera.Commands.DrawLast = std::move(box);
}
}
