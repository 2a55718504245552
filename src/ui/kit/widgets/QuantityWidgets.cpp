/*
 * Animates numbers and bars that change from an old value to a new one. SetContent stores the two
 * ends, stops the tween of its track, puts the start value on screen and then either finishes at
 * once or hands a new tween to Start. Each tween step goes through SetCurrentValue or
 * SetCurrentProgressBarValue, which record the value and then call a virtual update, so subclasses
 * change what is drawn and not how it moves. The count and the bar have separate tracks in one
 * shared array, which pausing, completion checks and disabling all walk.
 */
#include "ui/kit/widgets/QuantityWidgets.h"

#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"
#include "ui/kit/messages/MessageWidgets.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(VehicleParameterWidget, BaseWidget)
{
    using Self = VehicleParameterWidget;
    type.Field("CurrentValueLabel", &Self::_currentValueLabel).Field("DeltaValueLabel", &Self::_deltaValueLabel);
    type.Field("PositiveDeltaColor", &Self::_positiveDeltaColor).Field("NegativeDeltaColor", &Self::_negativeDeltaColor);
}

AUTORYN_DESCRIBE(QuantityParameterWidget, VehicleParameterWidget)
{
    using Self = QuantityParameterWidget;
    type.Field("ItemIconGlow", &Self::_itemIconGlow).Field("AddItemAlpha", &Self::_addItemAlpha);
    type.Field("RemoveItemAlpha", &Self::_removeItemAlpha);
}

AUTORYN_DESCRIBE(QuantityProgressBarWidget, QuantityParameterWidget)
{
    type.Field("RankMaxLabel", &QuantityProgressBarWidget::_rankMaxLabel)
        .Field("ProgressBar", &QuantityProgressBarWidget::_progressBar);
}

AUTORYN_DESCRIBE(RankProgressBarWidget, QuantityProgressBarWidget)
{
    type.Field("RankLabel", &RankProgressBarWidget::_rankLabel);
}

AUTORYN_DESCRIBE(CardUpgradableProgressBarWidget, QuantityProgressBarWidget)
{
    type.Field("CurrentLevelLabel", &CardUpgradableProgressBarWidget::_currentLevelLabel);
}

AUTORYN_DESCRIBE(TiresHealthProgressBarWidget, QuantityProgressBarWidget)
{
    using Self = TiresHealthProgressBarWidget;
    type.Field("DeltaMessageWidget", &Self::_deltaMessageWidget).Field("GlowImage", &Self::_glowImage);
}

// Both labels show magnitudes: going from 120 to 95 writes "95" and "25", and ShowDirection alone
// tells that it was a loss.
void VehicleParameterWidget::SetContent(std::int64_t oldValue, std::int64_t newValue)
{
    _oldValue = oldValue;
    _newValue = newValue;
    SetText(_currentValueLabel, std::to_string(std::abs(newValue)));
    SetText(_deltaValueLabel, std::to_string(std::abs(newValue - oldValue)));
    ShowDirection();
}

// Reads the stored values, so they must be set before the call. On an inactive widget it leaves
// the triggers and the colour as they were.
void VehicleParameterWidget::ShowDirection()
{
    if (!IsActiveAndEnabled())
        return;
    const bool changed = _oldValue != _newValue;
    const bool grew = _oldValue < _newValue;
    // The opposite trigger is reset before one is set, so a request left from an earlier change
    // cannot stay pending beside the new one.
    Saver().ResetTrigger(changed ? "Hide" : "Show");
    Saver().SetTrigger(changed ? "Show" : "Hide");
    if (!changed)
        return;
    Saver().ResetTrigger(grew ? "Subtraction" : "Addition");
    Saver().SetTrigger(grew ? "Addition" : "Subtraction");
    if (_deltaValueLabel)
        _deltaValueLabel->SetColor(grew ? _positiveDeltaColor : _negativeDeltaColor);
}

// The animator's speed counts too, so after Play this is true even with no tween running;
// QuantityParameterWidget narrows it to the tweens.
bool VehicleParameterWidget::IsPlaying() const
{
    return Saver().GetAnimator().Speed() > 0.0f || IsTweening();
}

bool VehicleParameterWidget::IsTweening() const
{
    return std::ranges::any_of(_tweens, [](const Ref<Tween>& tween) { return tween && tween->IsPlaying(); });
}

// Empty tracks count as complete, so a widget that has never animated is complete, while a tween
// paused halfway is not.
bool VehicleParameterWidget::IsComplete() const
{
    return std::ranges::all_of(_tweens,
                               [](const Ref<Tween>& tween) { return !tween || tween->Position() >= tween->FullDuration(); });
}

void VehicleParameterWidget::SetPlaying(bool playing)
{
    // Speed 0 freezes the animator where it stands, so Play can go on from the same pose along
    // with the tweens.
    Saver().GetAnimator().SetSpeed(playing ? 1.0f : 0.0f);
    for (const Ref<Tween>& tween : _tweens)
    {
        if (tween && playing)
            tween->Play();
        else if (tween)
            tween->Pause();
    }
}

// The tween is stored before it is rewound or completed, so a completion callback that runs here
// already finds it in its track.
void VehicleParameterWidget::Start(Track track, const Ref<Tween>& tween)
{
    Stop(track);
    _tweens[track] = tween->SetUnscaled()->SetOwner(this)->Play();
    if (IsActiveAndEnabled())
        tween->SetPosition(0.0f);
    else
        tween->Complete();
}

void VehicleParameterWidget::Stop(Track track)
{
    // The track is emptied before the kill, and the local reference keeps the tween alive until
    // the call is over.
    if (const Ref<Tween> tween = std::exchange(_tweens[track], nullptr))
        tween->Kill();
}

void VehicleParameterWidget::OnDisabled()
{
    // Walks a copy, because completing a tween runs callbacks that may start or stop a track and
    // so change the array during the loop. The copy also holds a reference to each tween.
    for (const Ref<Tween>& tween : std::array(_tweens))
        if (tween && tween->IsPlaying())
            tween->Complete();
    BaseWidget::OnDisabled();
}

void VehicleParameterWidget::SetText(const Handle<Label>& label, const std::string& text)
{
    if (label)
        label->SetText(text);
}

std::string VehicleParameterWidget::SignedText(std::int64_t delta)
{
    return delta == 0 ? "" : fmt::format("{:+}", delta);
}

// Replaces the base version without calling it, so the delta label and the direction triggers are
// not touched here.
void QuantityParameterWidget::SetContent(std::int64_t oldValue, std::int64_t newValue)
{
    constexpr float secondsPerUnit = 0.05f;
    _oldValue = oldValue;
    _newValue = newValue;
    // The old tween must go before the start value is written, or it could go on writing its own
    // numbers over the new count.
    Stop(ValueTrack);
    ChangeCurrentValueStart.Raise();
    SetCurrentValue(oldValue);
    if (oldValue == newValue)
        return DoChangeCurrentValueComplete();

    // Ten units take 0.5 seconds; from 40 units on, the count takes the full 2 seconds and simply
    // runs faster.
    const float duration = std::min(std::abs(static_cast<float>(newValue - oldValue)) * secondsPerUnit, AnimationTimeMax);
    const Ref<Tween> count = Tweens::Count(oldValue, newValue, duration, [this](std::int64_t value) { SetCurrentValue(value); });
    Start(ValueTrack, count->SetEase(Ease::Linear)->OnComplete([this] { DoChangeCurrentValueComplete(); }));
}

void QuantityParameterWidget::SetCurrentValue(std::int64_t value)
{
    _currentValue = value;
    UpdateCurrentValueLabel();
}

void QuantityParameterWidget::SetCurrentValueFormatterFunc(Formatter formatter)
{
    _currentValueFormatterFunc = std::move(formatter);
    UpdateCurrentValueLabel();
}

// Runs on every step of the count and whenever the formatter changes, so a formatter should be
// cheap.
void QuantityParameterWidget::UpdateCurrentValueLabel()
{
    SetText(_currentValueLabel,
            _currentValueFormatterFunc ? _currentValueFormatterFunc(_currentValue) : std::to_string(_currentValue));
}

// With the default amounts, one flash from dark gives alpha 0.5, and OnAfterFrame takes off 0.04 a
// frame, so it is gone on the 13th frame. Items added sooner build on what is left.
void QuantityParameterWidget::DoItemAdded()
{
    if (_itemIconGlow && _itemIconGlow->GetColor().A < 1.0f)
        _itemIconGlow->SetAlpha(_itemIconGlow->GetColor().A + _addItemAlpha);
}

void QuantityParameterWidget::OnCreated()
{
    VehicleParameterWidget::OnCreated();
    if (_itemIconGlow)
        _itemIconGlow->SetAlpha(0.0f);
}

void QuantityParameterWidget::OnAfterFrame()
{
    if (_itemIconGlow)
        _itemIconGlow->SetAlpha(std::max(0.0f, _itemIconGlow->GetColor().A - _removeItemAlpha));
}

// A change of the count alone sends the bar on from where it stands to the target it already had,
// so a slide under way is not lost, though its duration starts afresh.
void QuantityProgressBarWidget::SetContent(std::int64_t oldValue, std::int64_t newValue)
{
    SetContent(oldValue, newValue, _currentProgressBarValue, _newProgressBarValue);
}

void QuantityProgressBarWidget::SetContent(std::int64_t oldValue, std::int64_t newValue, float oldProgress, float newProgress)
{
    // The qualified call is needed: a virtual one would reach the override above, which calls this
    // method again without end.
    QuantityParameterWidget::SetContent(oldValue, newValue);
    // A share worked out as 0/0 is NaN, which never equals itself and would defeat the comparison
    // below, so anything not finite becomes 0.
    _oldProgressBarValue = std::isfinite(oldProgress) ? oldProgress : 0.0f;
    _newProgressBarValue = std::isfinite(newProgress) ? newProgress : 0.0f;
    Stop(BarTrack);
    ChangeCurrentProgressValueStart.Raise();
    SetCurrentProgressBarValue(_oldProgressBarValue);
    if (_oldProgressBarValue == _newProgressBarValue)
        return DoChangeCurrentProgressValueComplete();

    // By default a change of up to 1 takes 2 seconds and a change of 2.5 takes 5; a subclass may
    // set another pace.
    const float duration = GetProgressBarValueTweenDuration(std::abs(_newProgressBarValue - _oldProgressBarValue));
    const Ref<Tween> slide = Tweens::Value(_oldProgressBarValue, _newProgressBarValue, duration,
                                           [this](float progress) { SetCurrentProgressBarValue(progress); });
    Start(BarTrack, slide->OnComplete([this] {
        // Writes the exact target before the event, so listeners do not find a value rounded by
        // the tween.
        SetCurrentProgressBarValue(_newProgressBarValue);
        DoChangeCurrentProgressValueComplete();
    }));
}

void QuantityProgressBarWidget::SetRequiredValue(std::int64_t value)
{
    _requiredValue = value;
    UpdateCurrentValueLabel();
}

void QuantityProgressBarWidget::SetValueOffset(std::int64_t offset)
{
    _valueOffset = offset;
    UpdateCurrentValueLabel();
}

void QuantityProgressBarWidget::SetCurrentProgressBarValue(float progress)
{
    // The field already holds the new value when the hook runs; the hook gets the previous one as
    // its second argument.
    DoCurrentProgressBarValueChanged(progress, std::exchange(_currentProgressBarValue, progress));
}

// With an offset of 100, a requirement of 250 and a count of 180, the label reads "80/150". A
// count of 270 reads "170/150", or "150/150" where StopsAtRequired holds. Once the requirement is
// no higher than the offset, the maximum label takes its place.
void QuantityProgressBarWidget::UpdateCurrentValueLabel()
{
    const std::int64_t required = _requiredValue - _valueOffset;
    UiTools::SetActive(_currentValueLabel, required > 0);
    UiTools::SetActive(_rankMaxLabel, required <= 0);
    const std::int64_t counted = CurrentValue() - _valueOffset;
    SetText(_currentValueLabel, fmt::format("{}/{}", StopsAtRequired() ? std::min(counted, required) : counted, required));
}

void QuantityProgressBarWidget::UpdateCurrentProgressBarValue(float progress)
{
    if (_progressBar)
        _progressBar->SetValue(progress);
}

void RankProgressBarWidget::SetRankValue(std::int64_t rank)
{
    // The stored rank starts out empty and not as 0, so a first rank of 0 still reaches the label.
    // Later calls with the same rank, as on most steps of a slide, skip the text.
    if (std::exchange(_currentRankValue, rank) != rank && _rankLabel)
        _rankLabel->AddParameter(Economy::TextParameters::Num1, rank);
}

// Progress 5.25 shows rank 5 with the bar at 0.25; at exactly 6.0 the bar is back at 0 under rank
// 6.
void RankProgressBarWidget::UpdateCurrentProgressBarValue(float progress)
{
    QuantityProgressBarWidget::UpdateCurrentProgressBarValue(progress - std::floor(progress));
    SetRankValue(ToInt64(progress));
}

void CardUpgradableProgressBarWidget::SetRequiredValue(std::int64_t value)
{
    QuantityProgressBarWidget::SetRequiredValue(value);
    // The share drawn depends on the requirement, so the bar is redrawn once the base has stored
    // the new value.
    UpdateCurrentProgressBarValue(CurrentProgressBarValue());
    Saver().SetBool("IsMax", value <= 0);
}

void CardUpgradableProgressBarWidget::UpdateCurrentProgressBarValue(float progress)
{
    const float share = RequiredValue() <= 0 ? 1.0f : std::fmod(progress, 2.0f);
    SetText(_currentLevelLabel, std::to_string(ToInt(progress) / 2));
    QuantityProgressBarWidget::UpdateCurrentProgressBarValue(share);
    Saver().SetBool("IsCompleted", share >= 1.0f);
}

void TiresHealthProgressBarWidget::DoCurrentProgressBarValueChanged(float newProgress, float oldProgress)
{
    UpdateCurrentProgressBarValue(newProgress);
    if (_glowImage)
    {
        _glowImage->GetRect().SetAnchorMin({0.0f, 0.0f});
        // The glow stretches from the left edge to the progress, so 0.6 covers 60 percent of its
        // parent's width; clamping keeps it from reaching outside.
        _glowImage->GetRect().SetAnchorMax({Clamp01(newProgress), 1.0f});
    }
    // Every tween step passes here, so a falling slide adds a message for each step down, and a
    // rise adds none.
    if (_deltaMessageWidget && newProgress < oldProgress)
        _deltaMessageWidget->AddMessage(oldProgress, newProgress);
}

void TiresHealthProgressBarWidget::OnAfterFrame()
{
    // The base step fades the icon's glow, so it must still run.
    QuantityProgressBarWidget::OnAfterFrame();
    if (_deltaMessageWidget)
        _deltaMessageWidget->ShowNextMessage();
}
}
