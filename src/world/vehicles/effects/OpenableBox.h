#pragma once

#include "platform/render/Camera.h"

namespace Autoryn
{
class Animator;
class Label;
}

namespace Autoryn::World
{
/// An animated box that is filmed into a texture of its own, for the interface to show.
class OpenableBox : public Component
{
public:
    AUTORYN_REFLECTED(OpenableBox);

    bool Open() const;
    void SetOpen(bool open);
    std::string Text() const;
    void SetText(std::string text);
    const Ref<RenderTexture>& GetRenderTexture();

    /// For the box's animation to call.
    void DoBoxOpened() { BoxOpened.Raise(); }

    Event<> BoxOpened;

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnAfterFrame() override;

    Handle<Label> _textLabel;
    int _width = 256;
    int _height = 256;
    Handle<Camera> _camera;
    Handle<Animator> _animator;
    Ref<RenderTexture> _targetTexture;
};
}
