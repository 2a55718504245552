/*
 * Shows a vehicle's level as stars and its parameters as bars, along with what an upgrade would
 * change. The level bar keeps two copies of the preview: setters write `_wanted`, and
 * `ShowPreviewIfAtRest` copies it to `_shown` once no animation is playing, so a running one is
 * not disturbed. The parameter bar lays two bars over each other, the longer one coloured by the
 * direction of the change, and either animates from the old value to the new or previews a delta
 * on top of the new one.
 */
#include "ui/kit/widgets/VehicleWidgets.h"

#include "economy/settings/texts/KeyBuilders.h"
#include "platform/animation/Tweens.h"
#include "platform/base/Describe.h"
#include "platform/canvas/controls/Toggle.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Label.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/base/UiTools.h"
#include "ui/kit/controls/ProgressBar.h"

namespace Autoryn::Ui
{
AUTORYN_DESCRIBE(StarWidget, BaseWidget)
{
    type.Field("Toggle", &StarWidget::_toggle);
}

AUTORYN_DESCRIBE(GlowStarWidget, StarWidget)
{
    type.Field("GlowImage", &GlowStarWidget::_glowImage);
}

AUTORYN_REGISTER(ReverseStarWidget, StarWidget);

AUTORYN_DESCRIBE(LevelStarsWidget, BaseWidget)
{
    type.Field("LevelStarPrefab", &LevelStarsWidget::_levelStarPrefab);
}

AUTORYN_DESCRIBE(VehicleLevelPropgressBarWidget, QuantityProgressBarWidget)
{
    using Self = VehicleLevelPropgressBarWidget;
    type.Field("LevelStarsWidget", &Self::_levelStarsWidget);
    type.Field("PositiveProgressBar", &Self::_positiveProgressBar).Field("NegativeProgressBar", &Self::_negativeProgressBar);
}

AUTORYN_DESCRIBE(BarVehicleParameterWidget, VehicleParameterWidget)
{
    using Self = BarVehicleParameterWidget;
    type.Field("IconImage", &Self::_iconImage).Field("LabelText", &Self::_labelText);
    type.Field("FirstProgressBar", &Self::_firstProgressBar).Field("SecondProgressBar", &Self::_secondProgressBar);
    // Registered by name so that the animation set off by "ChangeDelta" can call it when the old
    // figure is hidden.
    type.Method("DoDeltaValueHided", &Self::DoDeltaValueHided);
}

void StarWidget::SetIsOn(bool on)
{
    _toggle->SetOn(on);
}

void GlowStarWidget::SetIsWaitUpgrade(bool waiting)
{
    UiTools::SetActive(_glowImage, waiting);
}

void LevelStarsWidget::SetIsWaitUpgrade(bool waiting)
{
    Saver().SetBool("IsWaitUpgrade", waiting);
}

void LevelStarsWidget::SetCurrentLevel(int level)
{
    _currentLevel = level;
    UpdateLevel();
}

void LevelStarsWidget::SetMaxLevel(int level)
{
    _maxLevel = level;
    UpdateLevel();
}

// Stars are added when they run short and hidden when there are too many. With a level of 2 out of
// 5, stars 0 and 1 are lit, star 2 waits for the upgrade, and 3 and 4 are off. At the highest
// level no visible star waits.
void LevelStarsWidget::UpdateLevel()
{
    while (GetTransform().ChildCount() < _maxLevel)
        Instantiate(_levelStarPrefab, {.Parent = this});
    for (int i = 0; i < GetTransform().ChildCount(); ++i)
    {
        StarWidget& star = *GetTransform().Child(i).GetComponent<StarWidget>();
        star.GetObject().SetName(i == _currentLevel ? "WaitUpgradeStar" : "Star");
        star.SetIsOn(i < _currentLevel);
        star.SetIsWaitUpgrade(i == _currentLevel);
        star.GetObject().SetActive(i < _maxLevel);
    }
    // Has to follow the renaming above: an animation bound by name would otherwise stay with the
    // star that was waiting before.
    Saver().Rebind();
}

void VehicleLevelPropgressBarWidget::SetDeltaValue(std::int64_t delta)
{
    _wanted.Value = delta;
    _previewIsDue = true;
    ShowPreviewIfAtRest();
}

void VehicleLevelPropgressBarWidget::SetDeltaProgressBarValue(float delta)
{
    // A share worked out from an empty range can be infinite or not a number, and would spoil each
    // sum made with it; it counts as no change.
    _wanted.Progress = std::isfinite(delta) ? delta : 0.0f;
    _previewIsDue = true;
    ShowPreviewIfAtRest();
}

void VehicleLevelPropgressBarWidget::SetDeltaValueFormatterFunc(Formatter formatter)
{
    _deltaValueFormatterFunc = std::move(formatter);
    // The new format is applied to the delta on show, not to one that is still waiting.
    SetText(_deltaValueLabel, _deltaValueFormatterFunc(_shown.Value));
}

void VehicleLevelPropgressBarWidget::ShowPreviewIfAtRest()
{
    // The order of the two tests matters: while an animation plays, the flag is not touched, so
    // the preview remains due and `OnAfterFrame` shows it later.
    if (IsPlaying() || !std::exchange(_previewIsDue, false))
        return;
    _shown = _wanted;
    SetText(_deltaValueLabel, _deltaValueFormatterFunc(_shown.Value));
    if (_deltaValueLabel)
        _deltaValueLabel->SetColor(_shown.Value < 0 ? _negativeDeltaColor : _positiveDeltaColor);
    // The progress itself has not changed; this redraws the bars with the new delta.
    UpdateCurrentProgressBarValue(CurrentProgressBarValue());
}

void VehicleLevelPropgressBarWidget::OnCreated()
{
    QuantityProgressBarWidget::OnCreated();
    ShowPreviewIfAtRest();
}

void VehicleLevelPropgressBarWidget::OnAfterFrame()
{
    QuantityProgressBarWidget::OnAfterFrame();
    Saver().SetBool("IsPlaying", IsPlaying());
    ShowPreviewIfAtRest();
}

void VehicleLevelPropgressBarWidget::UpdateCurrentProgressBarValue(float progress)
{
    // The preview bars lie behind the main one, so they always take the longer of the two lengths.
    const bool shrinks = _shown.Progress < 0.0f;
    // The preview starts from the share before the animation, not from the moving one. From 0.4, a
    // delta of +0.25 puts the coloured bar at 0.65 behind a main bar at 0.4. A delta of -0.25 puts
    // the main bar at 0.15 and leaves the coloured one at 0.4, from where it follows `progress`
    // down.
    const float previewed = _oldProgressBarValue + _shown.Progress;
    const auto show = [&](const Handle<ProgressBar>& bar, bool matchesSign) {
        UiTools::SetActive(bar, _shown.Progress != 0.0f);
        if (bar)
            bar->SetValue(_shown.Progress == 0.0f || !matchesSign ? 0.0f : shrinks ? progress : previewed);
    };
    // The sign of the value picks the bar, not that of the progress. If the value stays the same
    // while the progress falls, both bars take the length.
    show(_positiveProgressBar, _shown.Value > 0 || (shrinks && _shown.Value == 0));
    show(_negativeProgressBar, _shown.Value < 0 || (shrinks && _shown.Value == 0));
    QuantityProgressBarWidget::UpdateCurrentProgressBarValue(shrinks ? previewed : progress);
}

void VehicleLevelPropgressBarWidget::DoChangeCurrentValueComplete()
{
    _oldValue = _newValue;
    QuantityProgressBarWidget::DoChangeCurrentValueComplete();
}

void VehicleLevelPropgressBarWidget::DoChangeCurrentProgressValueComplete()
{
    // The share just reached becomes the start of the next preview; otherwise a new delta would be
    // added to the share from before the animation.
    _oldProgressBarValue = NewProgressBarValue();
    QuantityProgressBarWidget::DoChangeCurrentProgressValueComplete();
}

void BarVehicleParameterWidget::SetContent(std::int64_t oldValue, std::int64_t newValue)
{
    // Against so large a maximum, ordinary values give shares of nearly 0, so in this form it is
    // the figures that tell the change.
    SetContent(Economy::VehicleParameterType::Accelerate, oldValue, newValue, INT64_MAX, 0);
}

void BarVehicleParameterWidget::SetContent(Economy::VehicleParameterType type, std::int64_t oldValue, std::int64_t newValue,
                                           std::int64_t maxValue, std::int64_t valueOffset)
{
    constexpr float animationTime = 2.0f;
    // The range has to be stored before the bars are drawn, because `Share` reads it.
    _oldValue = oldValue;
    _newValue = newValue;
    _maxValue = maxValue;
    _valueOffset = valueOffset;
    if (_iconImage)
        _iconImage->SetSprite(SpriteManager::GetVehicleParameterIcon(type));
    if (_labelText)
        _labelText->SetSourceString(Economy::GarageKeyBuilder::BuildVehicleParameterNameKey(type));

    // Tweens of an earlier call would go on writing their own values over the new ones.
    Stop(ValueTrack);
    Stop(BarTrack);
    SetText(_currentValueLabel, std::to_string(newValue));
    ShowDirection();
    ShowBars(oldValue, newValue);
    if (oldValue == newValue)
        return;

    // The bar that moves closes the gap. From 40 to 60 out of 100, the first bar stands at 0.6 and
    // the second grows from 0.4 to meet it; from 60 to 40, the first shrinks from 0.6 to the
    // second at 0.4.
    const Handle<ProgressBar> moving = oldValue < newValue ? _secondProgressBar : _firstProgressBar;
    Start(BarTrack,
          Tweens::Value(Share(oldValue), Share(newValue), animationTime, [moving](float share) { moving->SetValue(share); }));
    Start(ValueTrack, Tweens::Count(oldValue, newValue, animationTime,
                                    [this](std::int64_t value) { SetText(_currentValueLabel, std::to_string(value)); }));
}

void BarVehicleParameterWidget::SetDeltaValue(std::int64_t delta, bool immediate)
{
    _cachedDeltaValue = delta;
    // The two triggers exclude each other, so the opposite one is cleared first. Without
    // `immediate` the old figure stays until the animation calls `DoDeltaValueHided`, which then
    // takes the latest cached delta.
    Saver().ResetTrigger(immediate ? "ChangeDelta" : "ShowDelta");
    Saver().SetTrigger(immediate ? "ShowDelta" : "ChangeDelta");
    if (immediate)
        DoDeltaValueHided();
}

void BarVehicleParameterWidget::DoDeltaValueHided()
{
    SetText(_deltaValueLabel, SignedText(_cachedDeltaValue));
    if (_deltaValueLabel && _cachedDeltaValue != 0)
        _deltaValueLabel->SetColor(_cachedDeltaValue > 0 ? _positiveDeltaColor : _negativeDeltaColor);
    // A preview on top of the current value: at 60 out of 100, a delta of -15 puts the first bar
    // at 0.6 in the negative colour and the second at 0.45.
    ShowBars(_newValue, _newValue + _cachedDeltaValue);
}

void BarVehicleParameterWidget::ShowBars(std::int64_t from, std::int64_t to)
{
    _firstProgressBar->SetValue(Share(std::max(from, to)));
    _secondProgressBar->SetValue(Share(std::min(from, to)));
    if (from != to)
        _firstProgressBar->SetForegroundColor(from < to ? _positiveDeltaColor : _negativeDeltaColor);
}

float BarVehicleParameterWidget::Share(std::int64_t value) const
{
    // The offset is the empty end of the bar: 150 between 100 and 300 gives 50 / 200 = 0.25. An
    // empty or reversed range gives 0 and avoids a division by zero.
    return _maxValue > _valueOffset ? static_cast<float>(value - _valueOffset) / static_cast<float>(_maxValue - _valueOffset)
                                    : 0.0f;
}
}
