#pragma once

#include "platform/scene/Component.h"
#include "world/interface/IParkingIndicator.h"
#include "world/interface/IWorldButton.h"
#include "world/vehicles/cargo/IWorldLabel.h"

namespace Autoryn
{
class Button;
class Canvas;
class Image;
class Label;
class RectTransform;
class Tween;
}

namespace Autoryn::Ui
{
/// A piece of the interface that floats over a point of the town. It has a canvas of its own, pops up and shrinks away.
class UI_WorldObject : public Component
{
public:
    AUTORYN_REFLECTED(UI_WorldObject);

    /// False as soon as it starts to shrink.
    bool IsVisible() const;
    /// What it covers of the screen, in pixels.
    RectTransform& Content() const { return *_canvasChild; }
    /// Without an animation.
    void SetVisible(bool visible);
    /// `offset` counts from its object; on a canvas it is the world point itself.
    virtual void Show(const Vector3& offset);
    virtual void Hide();

protected:
    /// Seconds before it pops up.
    virtual float Delay() const { return 0.0f; }
    virtual float GetActualSize() const;
    virtual bool StaysOnScreen() const { return false; }
    /// A height that was chosen for a screen of 768 pixels, on this one.
    float ScaledToScreen(float height) const;

    void OnCreated() override;

private:
    void OnAfterFrame() override;
    void UpdateScreenPosition() const;
    Ref<Tween> ScaleContent(float scale);

    Handle<Canvas> _canvas;
    Handle<RectTransform> _canvasChild;

    Vector3 _offset;
    Ref<Tween> _tween;
    bool _isRectTransform = false;
    bool _isFinishing = false;
};

class UI_WorldObjectImage : public UI_WorldObject
{
public:
    AUTORYN_REFLECTED(UI_WorldObjectImage);

    void SetIconEnum(World::IconEnum icon) const;

protected:
    float GetActualSize() const override;

private:
    Handle<Image> _icon;
};

class UI_WorldObjectButton final : public UI_WorldObjectImage, public World::IWorldButton
{
public:
    AUTORYN_REFLECTED(UI_WorldObjectButton);

    void Show(const Vector3& offset) override;
    void Hide() override;

private:
    float Delay() const override { return 0.5f; }
    float GetActualSize() const override { return ScaledToScreen(_buttonHeight); }
    void OnCreated() override;

    Handle<Button> _button;
    float _buttonHeight = 0.0f; // As the template has it
    Connection _clicked;
};

class UI_WorldObjectLabel final : public UI_WorldObject, public World::IWorldLabel
{
public:
    AUTORYN_REFLECTED(UI_WorldObjectLabel);

    void ShowText(const std::string& text, const Color& color, const Vector3& offset) override;
    void HideText() override { Hide(); }

private:
    bool StaysOnScreen() const override { return true; }

    Handle<Label> _label;
};

/// There is one, shared by all parking places.
class UI_ParkingIndicator final : public UI_WorldObjectImage, public World::IParkingIndicator
{
public:
    AUTORYN_REFLECTED(UI_ParkingIndicator);

    /// None when the scene has none.
    static Handle<UI_ParkingIndicator> Instance() { return As<UI_ParkingIndicator>(Current()); }

    using UI_WorldObject::Show;
    bool IsVisible() const override { return UI_WorldObject::IsVisible(); }
    void Show(const Vector3& worldPoint, World::IconEnum icon) override;
    void Hide() override { UI_WorldObject::Hide(); }
    float FillAmount() const override;
    void SetFillAmount(float amount) override;

private:
    float GetActualSize() const override;
    bool StaysOnScreen() const override { return true; }
    void OnCreated() override;

    Handle<Image> _filler;
    Connection _gameStatusChanged;
};
}
