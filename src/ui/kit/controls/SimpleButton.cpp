/*
 * Turns pointer input and clicks into events, and keeps what a button looks like in its animator's
 * saved parameters. Validity and preparation have no fields here: setters and getters meet in the
 * saver under the same key, while the pressed state is a field that is copied to the animator. The
 * advert button wraps a `SimpleButton`, passes its flags down and its clicks up, and hides in two
 * steps: the flag goes first, the object after the animation has ended.
 */
#include "ui/kit/controls/SimpleButton.h"

#include "economy/city/GameSounds.h"
#include "platform/base/Describe.h"
#include "platform/base/MainThread.h"
#include "platform/canvas/controls/Selectable.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/TooltipTutorialTargetWidget.h"
#include "ui/kit/base/UiTools.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(SimpleButton, BaseWidget)
{
    type.Field("Button", &SimpleButton::_button).Field("LocalizedText", &SimpleButton::_localizedText);
    type.Field("PlaySound", &SimpleButton::_playSound);
}

AUTORYN_DESCRIBE(ColorButton, SimpleButton)
{
    type.Field("FaceImage", &ColorButton::_faceImage);
}

AUTORYN_DESCRIBE(NotificationButton, SimpleButton)
{
    type.Field("NotificationWidget", &NotificationButton::_notificationWidget);
    type.Field("QuantityTextLabel", &NotificationButton::_quantityTextLabel);
}

AUTORYN_DESCRIBE(AwardAdvertisementButton, BaseWidget)
{
    using Self = AwardAdvertisementButton;
    type.Field("SimpleButton", &Self::_simpleButton).Field("BonusDescriptionText", &Self::_bonusDescriptionText);
    type.Method("OnStateMachineExit", &Self::OnStateMachineExit);
}

Button& SimpleButton::GetButton() const
{
    // May add a `Button` to the object, even though the method is const.
    return _button ? *_button : *GetObject().GetOrAddComponent<Button>();
}

bool SimpleButton::IsValid() const
{
    return Saver().GetBool("IsValid");
}

void SimpleButton::SetIsValid(bool valid)
{
    Saver().SetBool("IsValid", valid);
}

bool SimpleButton::IsPrepare() const
{
    return Saver().GetBool("IsPrepare");
}

void SimpleButton::SetIsPrepare(bool prepare)
{
    Saver().SetBool("IsPrepare", prepare);
}

void SimpleButton::OnPointerDown(PointerEvent&)
{
    // Set before the event is raised, so that listeners of `ButtonDowned` already find
    // `IsPointerDown()` true.
    SetPointerDown(true);
    if (_playSound)
        Economy::GameSounds::PlayClick();
    ButtonDowned.Raise();
}

void SimpleButton::OnPointerUp(PointerEvent&)
{
    SetPointerDown(false);
    ButtonUped.Raise();
}

void SimpleButton::SetPointerDown(bool down)
{
    _isPointerDown = down;
    // The saver is optional here: without one the press is still tracked in the field.
    if (const auto saver = GetComponent<AnimatorStateSaver>())
        saver->SetBool("IsPointerDown", down);
}

void SimpleButton::OnEnabled()
{
    BaseWidget::OnEnabled();
    // A click comes from the `Button` control and is not worked out from the down and up events
    // above.
    _whileEnabled += GetButton().Clicked.Connect([this] { ButtonClicked.Raise(); });
}

void SimpleButton::OnDisabled()
{
    // A press must not outlive the disabling, or `ButtonPressed` would go on once the button is
    // enabled again. `ButtonUped` is not raised on this path.
    if (_isPointerDown)
        SetPointerDown(false);
    BaseWidget::OnDisabled();
}

void SimpleButton::OnAfterFrame()
{
    // Raised once a frame, so its rate follows the frame rate: a hold of two seconds at 60 frames
    // a second gives about 120 events.
    if (_isPointerDown)
        ButtonPressed.Raise();
}

void ColorButton::SetContent(const Color& color)
{
    // The swatch is opaque whatever the colour's own alpha: 0.3 is shown as 1.
    _faceImage->SetColor(color.WithAlpha(1.0f));
}

void NotificationButton::SetNotificationContent(bool active, std::uint64_t count)
{
    UiTools::SetActive(_notificationWidget, active);
    UiTools::SetActive(_quantityTextLabel, active);
    // Written for a hidden badge too, so the label must be set even when `active` is false.
    _quantityTextLabel->SetText(count == 0 ? "!" : std::to_string(count));
}

Handle<ITooltipTutorialTarget> NotificationButton::GetNotificationTooltipTutorialTarget() const
{
    return _notificationWidget->GetOrAddComponent<TooltipTutorialTargetWidget>();
}

bool AwardAdvertisementButton::IsActive() const
{
    return Saver().GetBool("IsActive");
}

void AwardAdvertisementButton::SetActive(bool active)
{
    Saver().SetBool("IsActive", active);
    // Showing takes effect at once. Hiding is left to `OnStateMachineExit`, unless the saver is
    // not initialized; then the object is switched off right here.
    if (active || !Saver().IsInitialized())
        GetObject().SetActive(active);
}

bool AwardAdvertisementButton::IsValid() const
{
    return Saver().GetBool("IsValid");
}

void AwardAdvertisementButton::SetIsValid(bool valid)
{
    Saver().SetBool("IsValid", valid);
    // The inner button has a saver of its own, so both must be told to stay in step.
    _simpleButton->SetIsValid(valid);
}

bool AwardAdvertisementButton::IsPrepare() const
{
    return Saver().GetBool("IsPrepare");
}

void AwardAdvertisementButton::SetIsPrepare(bool prepare)
{
    Saver().SetBool("IsPrepare", prepare);
    _simpleButton->SetIsPrepare(prepare);
}

void AwardAdvertisementButton::SetAwardCardCount(int count)
{
    UiTools::SetActive(_bonusDescriptionText, count > 0);
    _bonusDescriptionText->AddParameter(Economy::TextParameters::Num1, count);
}

void AwardAdvertisementButton::OnEnabled()
{
    BaseWidget::OnEnabled();
    _whileEnabled += _simpleButton->ButtonClicked.Connect([this] { ButtonClicked.Raise(); });
}

void AwardAdvertisementButton::OnStateMachineExit()
{
    // The check runs when the posted call does, not when the animation ends: if `SetActive(true)`
    // came in between, the object stays on.
    MainThread::Post(this, [this] {
        if (!IsActive())
            GetObject().SetActive(false);
    });
}
}
