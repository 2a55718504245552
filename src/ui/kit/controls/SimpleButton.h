#pragma once

#include "platform/base/Color.h"
#include "platform/canvas/events/PointerEvent.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Button;
class Image;
class Label;
}

namespace Autoryn::Ui
{
class LocalizedText;

/// The button of the whole interface. Its animator, if it has one, sees "IsValid", "IsPrepare" and "IsPointerDown".
class SimpleButton : public BaseWidget, public virtual IButton, public IPointerDownHandler, public IPointerUpHandler
{
public:
    AUTORYN_REFLECTED(SimpleButton);

    /// The control that decides what a click is: the one that the template names, or else the object's own.
    Button& GetButton() const;
    const Handle<LocalizedText>& GetLocalizedText() const { return _localizedText; }

    bool IsActive() const override { return GetObject().IsActiveSelf(); }
    void SetActive(bool active) override { GetObject().SetActive(active); }
    bool IsValid() const override;
    void SetIsValid(bool valid) override;
    bool IsPrepare() const override;
    void SetIsPrepare(bool prepare) override;
    bool IsPointerDown() const { return _isPointerDown; }

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;

    Event<> ButtonDowned;
    Event<> ButtonPressed; // After every frame while a pointer is held
    Event<> ButtonUped;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;

private:
    void SetPointerDown(bool down);

    Handle<Button> _button;
    Handle<LocalizedText> _localizedText;
    bool _playSound = true;
    bool _isPointerDown = false;
};

/// A colour swatch.
class ColorButton final : public SimpleButton
{
public:
    AUTORYN_REFLECTED(ColorButton);
    void SetContent(const Color& color);

private:
    Handle<Image> _faceImage;
};

/// A button with a badge.
class NotificationButton final : public SimpleButton
{
public:
    AUTORYN_REFLECTED(NotificationButton);
    /// A count of 0 shows "!".
    void SetNotificationContent(bool active, std::uint64_t count);
    Handle<ITooltipTutorialTarget> GetNotificationTooltipTutorialTarget() const;

private:
    Handle<SceneObject> _notificationWidget;
    Handle<Label> _quantityTextLabel;
};

/// Offers an advert. It hides through an animation, like an `AnimatorDialogWindow`.
class AwardAdvertisementButton final : public BaseWidget, public virtual IButton
{
public:
    AUTORYN_REFLECTED(AwardAdvertisementButton);

    bool IsActive() const override;
    void SetActive(bool active) override;
    bool IsValid() const override;
    void SetIsValid(bool valid) override;
    bool IsPrepare() const override;
    void SetIsPrepare(bool prepare) override;
    void SetAwardCardCount(int count);

private:
    void OnEnabled() override;
    void OnStateMachineExit();

    Handle<SimpleButton> _simpleButton;
    Handle<LocalizedText> _bonusDescriptionText;
};
}
