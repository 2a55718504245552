/*
 * Pins a small canvas to a point of the world, fits its size to the screen and animates its scale
 * as it comes and goes. Show activates the canvas, sizes and places it, then starts the growth;
 * from then on the place is worked out anew after each frame while it is visible. Hide starts the
 * shrinking, whose end switches the canvas off. Derived classes supply the content, its height and
 * whether it is pushed back onto the screen.
 */
#include "ui/root/maps/UI_WorldObject.h"

#include "core/KestrovLogger.h"
#include "economy/core/GameInfo.h"
#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/base/Error.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/controls/Selectable.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/canvas/graphics/Sprite.h"
#include "platform/render/Camera.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
using namespace Economy;

namespace
{
constexpr float MinSize = 20.0f;
constexpr float MaxSize = 100.0f;
constexpr float ScaleSeconds = 0.25f;
}

AUTORYN_DESCRIBE(UI_WorldObject, Component)
{
    type.Field("Canvas", &UI_WorldObject::_canvas).Field("CanvasChild", &UI_WorldObject::_canvasChild);
}

AUTORYN_DESCRIBE(UI_WorldObjectImage, UI_WorldObject)
{
    type.Field("Icon", &UI_WorldObjectImage::_icon);
}

AUTORYN_DESCRIBE(UI_WorldObjectButton, UI_WorldObjectImage)
{
    type.Field("Button", &UI_WorldObjectButton::_button);
}

AUTORYN_DESCRIBE(UI_WorldObjectLabel, UI_WorldObject)
{
    type.Field("Label", &UI_WorldObjectLabel::_label);
}

AUTORYN_DESCRIBE(UI_ParkingIndicator, UI_WorldObjectImage)
{
    type.Field("Filler", &UI_ParkingIndicator::_filler);
}

void UI_WorldObject::OnCreated()
{
    SetVisible(false);
    _isRectTransform = RectTransform::Find(GetObject()) != nullptr;
}

bool UI_WorldObject::IsVisible() const
{
    return _canvas && _canvas->GetObject().IsActiveSelf() && !_isFinishing;
}

void UI_WorldObject::SetVisible(bool visible)
{
    // Cleared before the kill, so that the callback set in Hide sees no shrinking under way and
    // does not enter this method a second time.
    _isFinishing = false;
    if (const Ref<Tween> running = std::exchange(_tween, nullptr))
        running->Kill();
    _canvasChild->GetTransform().SetLocalScale(Vector3(1.0f));
    UiTools::SetActive(_canvas, visible);
}

// While it is visible, a further call returns at once and the earlier offset stays; while it
// shrinks, a call starts it afresh. The size is set before the place, which depends on the child's
// rectangle. An image 64 units high on a canvas of 1536 pixels asks for 128 and is held to 100.
void UI_WorldObject::Show(const Vector3& offset)
{
    if (IsVisible())
        return;
    SetVisible(true);
    _offset = offset;
    if (const float size = Clamp(GetActualSize(), MinSize, MaxSize); std::abs(size - _canvasChild->Size().x) > 0.01f)
        _canvasChild->SetSize(Vector2(size));
    UpdateScreenPosition();
    _canvasChild->GetTransform().SetLocalScale(Vector3(0.0f));
    ScaleContent(1.0f)->SetDelay(Delay())->Play();
}

void UI_WorldObject::Hide()
{
    if (!IsVisible())
        return;
    const Ref<Tween> shrink = ScaleContent(0.0f);
    // From here IsVisible is false, so a second Hide does nothing and the place is no longer
    // updated, though the canvas stays active until the callback.
    _isFinishing = true;
    // Also when a loading screen cuts the animation short.
    shrink->OnKill([self = HandleOf(this)] {
        if (self && self->_isFinishing && self->_canvasChild)
            self->SetVisible(false);
    });
    shrink->Play();
}

Ref<Tween> UI_WorldObject::ScaleContent(float scale)
{
    if (_tween)
        _tween->Kill();
    return _tween = Tweens::Scale(_canvasChild->GetTransform(), Vector3(scale), ScaleSeconds)->SetUnscaled();
}

float UI_WorldObject::GetActualSize() const
{
    return _canvasChild->Size().x;
}

// On a canvas 1152 pixels high, 64 becomes 96.
float UI_WorldObject::ScaledToScreen(float height) const
{
    return height * _canvas->PixelRect().Height / 768.0f;
}

void UI_WorldObject::OnAfterFrame()
{
    if (IsVisible())
        UpdateScreenPosition();
}

void UI_WorldObject::UpdateScreenPosition() const
{
    // Without a main camera the content stays where it was last put.
    const Handle<Camera> camera = Camera::Main();
    if (!camera)
        return;
    Vector2 point = camera->WorldToScreenPoint(_isRectTransform ? _offset : GetTransform().Position() + _offset);
    if (StaysOnScreen() && !_canvas->IsRoot())
    {
        // The rectangle is laid round the point in screen pixels: 100 units at a scale factor of
        // 1.5 take up 150 pixels.
        const Rect local = _canvasChild->LocalRect();
        const float scale = _canvas->ScaleFactor();
        point -= UiTools::ConstrainRect({point + local.Min() * scale, local.Size() * scale}, _canvas->PixelRect());
    }
    _canvasChild->GetTransform().SetPosition({point, 0.0f});
}

void UI_WorldObjectImage::SetIconEnum(IconEnum icon) const
{
    _icon->SetSprite(icon == IconEnum::None ? nullptr : SpriteManager::GetParkingIndicatorIcon(icon));
    _icon->SetEnabled(static_cast<bool>(_icon->GetSprite()));
}

// Without a sprite the height is 0, which Show raises to MinSize.
float UI_WorldObjectImage::GetActualSize() const
{
    return _icon->GetSprite() ? ScaledToScreen(_icon->GetSprite()->Size.y) : 0.0f;
}

void UI_WorldObjectButton::OnCreated()
{
    // Read once, before Show can resize the child, so that later sizes start from the template and
    // not from a button already scaled.
    _buttonHeight = _button->GetRect().Size().y;
    UI_WorldObjectImage::OnCreated();
    _clicked = _button->Clicked.Connect(this, [this] { OnButtonClick.Raise(this); });
}

void UI_WorldObjectButton::Show(const Vector3& offset)
{
    _button->SetInteractable(true);
    UI_WorldObject::Show(offset);
}

void UI_WorldObjectButton::Hide()
{
    // Clicks stop at once, not after the quarter of a second that the shrinking takes.
    _button->SetInteractable(false);
    UI_WorldObject::Hide();
}

// Text and colour also change on a label that is already visible; its offset does not, since Show
// returns early.
void UI_WorldObjectLabel::ShowText(const std::string& text, const Color& color, const Vector3& offset)
{
    _label->SetText(text);
    _label->SetColor(color);
    Show(offset);
}

void UI_ParkingIndicator::OnCreated()
{
    Core::KestrovLogger::Log("UI_ParkingIndicator created");
    if (Current())
        Fail("UI_ParkingIndicator instance is not null");
    SetCurrent(this);
    if (!GetTransform().Parent())
    {
        // With its object at the origin, the offset given to Show is the world point itself.
        GetTransform().SetPosition(Vector3(0.0f));
        GetObject().KeepAcrossScenes();
    }
    UI_WorldObjectImage::OnCreated();
    // Kept across scenes, it would otherwise stay up in the main menu.
    _gameStatusChanged = GameInfo::GameStatusChanged().Connect(this, [this](GameStatus status) {
        if (status == GameStatus::MainMenu)
            Hide();
    });
}

void UI_ParkingIndicator::Show(const Vector3& worldPoint, IconEnum icon)
{
    SetIconEnum(icon);
    Show(worldPoint);
}

float UI_ParkingIndicator::FillAmount() const
{
    return _filler->FillAmount();
}

void UI_ParkingIndicator::SetFillAmount(float amount)
{
    _filler->SetFillAmount(amount);
}

// Measured by the filler, so the choice of icon, even None, leaves the size alone.
float UI_ParkingIndicator::GetActualSize() const
{
    return ScaledToScreen(_filler->GetSprite()->Size.y);
}
}
