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
    _camera->Render();
}
}
