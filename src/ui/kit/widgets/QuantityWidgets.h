#pragma once

#include "platform/animation/Tween.h"
#include "platform/base/Color.h"
#include "ui/kit/base/BaseWidget.h"

namespace Autoryn
{
class Image;
class Label;
}

namespace Autoryn::Ui
{
class LocalizedText;
class ProgressBar;
class ProgressBarDeltaMessageWidget;

/// Shows a number and the size of its last change, whose sign is told by colour and by the animator's triggers "Addition",
/// "Subtraction", "Show" and "Hide". Every label and image of this family is optional.
class VehicleParameterWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(VehicleParameterWidget);

    virtual void SetContent(std::int64_t oldValue, std::int64_t newValue);
    std::int64_t OldValue() const { return _oldValue; }
    std::int64_t NewValue() const { return _newValue; }

    virtual bool IsPlaying() const;
    bool IsComplete() const;
    void Pause() { SetPlaying(false); }
    void Play() { SetPlaying(true); }

protected:
    /// One tween for each thing that is animated; starting it again replaces it.
    enum Track
    {
        ValueTrack,
        BarTrack,
        TrackCount
    };

    /// Plays on unscaled time; on a hidden widget it completes at once.
    void Start(Track track, const Ref<Tween>& tween);
    void Stop(Track track);
    bool IsTweening() const;
    /// Colours the delta label and sets the triggers.
    void ShowDirection();
    static void SetText(const Handle<Label>& label, const std::string& text);
    /// "+5", "-5", and nothing for 0.
    static std::string SignedText(std::int64_t delta);

    void OnDisabled() override;

    Handle<Label> _currentValueLabel;
    Handle<Label> _deltaValueLabel;
    Color _positiveDeltaColor{0.0f, 1.0f, 0.0f};
    Color _negativeDeltaColor{1.0f, 0.0f, 0.0f};
    std::int64_t _oldValue = 0;
    std::int64_t _newValue = 0;

private:
    void SetPlaying(bool playing);

    std::array<Ref<Tween>, TrackCount> _tweens;
};

/// A counter that runs from the old value to the new one, with a glow behind its item's icon.
class QuantityParameterWidget : public VehicleParameterWidget
{
public:
    AUTORYN_REFLECTED(QuantityParameterWidget);
    using Formatter = std::function<std::string(std::int64_t)>;

    void SetContent(std::int64_t oldValue, std::int64_t newValue) override;
    /// Goes on from the number on the screen.
    void SetContent(std::int64_t newValue) { SetContent(_currentValue, newValue); }
    /// Jumps to the value, or counts towards it.
    void ShowValue(std::int64_t value, bool immediate) { SetContent(immediate ? value : _currentValue, value); }
    std::int64_t CurrentValue() const { return _currentValue; }
    void SetCurrentValue(std::int64_t value);
    void SetCurrentValueFormatterFunc(Formatter formatter);
    /// Flashes the glow.
    void DoItemAdded();
    bool IsPlaying() const override { return IsTweening(); }

    /// Both come at once when there is nothing to animate.
    Event<> ChangeCurrentValueStart;
    Event<> ChangeCurrentValueComplete;

protected:
    static constexpr float AnimationTimeMax = 2.0f; // Seconds

    virtual void UpdateCurrentValueLabel();
    virtual void DoChangeCurrentValueComplete() { ChangeCurrentValueComplete.Raise(); }

    void OnCreated() override;
    void OnAfterFrame() override;

private:
    Handle<Image> _itemIconGlow;
    float _addItemAlpha = 0.5f;
    float _removeItemAlpha = 0.04f; // For each frame
    std::int64_t _currentValue = 0;
    Formatter _currentValueFormatterFunc;
};

/// Adds a sliding bar, and reads "current/required", or "max" when nothing is required.
class QuantityProgressBarWidget : public QuantityParameterWidget
{
public:
    AUTORYN_REFLECTED(QuantityProgressBarWidget);

    using QuantityParameterWidget::SetContent;
    void SetContent(std::int64_t oldValue, std::int64_t newValue) override;
    void SetContent(std::int64_t oldValue, std::int64_t newValue, float oldProgress, float newProgress);
    void SetProgressContent(float newProgress) { SetProgressContent(_currentProgressBarValue, newProgress); }
    void ShowProgress(float progress, bool immediate)
    {
        SetProgressContent(immediate ? progress : _currentProgressBarValue, progress);
    }
    void SetProgressContent(float oldProgress, float newProgress)
    {
        SetContent(CurrentValue(), _newValue, oldProgress, newProgress);
    }

    std::int64_t RequiredValue() const { return _requiredValue; }
    virtual void SetRequiredValue(std::int64_t value);
    std::int64_t ValueOffset() const { return _valueOffset; }
    /// The value that the label counts from.
    void SetValueOffset(std::int64_t offset);

    float CurrentProgressBarValue() const { return _currentProgressBarValue; }
    void SetCurrentProgressBarValue(float progress);
    float OldProgressBarValue() const { return _oldProgressBarValue; }
    float NewProgressBarValue() const { return _newProgressBarValue; }

    Event<> ChangeCurrentProgressValueStart;
    Event<> ChangeCurrentProgressValueComplete;

protected:
    void UpdateCurrentValueLabel() override;
    virtual void DoCurrentProgressBarValueChanged(float newProgress, float oldProgress)
    {
        UpdateCurrentProgressBarValue(newProgress);
    }
    virtual void UpdateCurrentProgressBarValue(float progress);
    virtual float GetProgressBarValueTweenDuration(float change) const { return std::max(1.0f, change) * AnimationTimeMax; }
    virtual void DoChangeCurrentProgressValueComplete() { ChangeCurrentProgressValueComplete.Raise(); }
    /// Whether the label stops at the required value while the count runs past it.
    virtual bool StopsAtRequired() const { return false; }

    float _oldProgressBarValue = 0.0f;

private:
    Handle<SceneObject> _rankMaxLabel;
    Handle<ProgressBar> _progressBar;
    std::int64_t _valueOffset = 0;
    std::int64_t _requiredValue = 0;
    float _currentProgressBarValue = 0.0f;
    float _newProgressBarValue = 0.0f;
};

/// Its progress is a rank and a share of the way to the next: 5.25.
class RankProgressBarWidget final : public QuantityProgressBarWidget
{
public:
    AUTORYN_REFLECTED(RankProgressBarWidget);

    std::int64_t CurrentRankValue() const { return _currentRankValue.value_or(0); }
    void SetRankValue(std::int64_t rank);

private:
    void UpdateCurrentProgressBarValue(float progress) override;
    /// A count that runs into the next rank reads full until that rank's limits arrive.
    bool StopsAtRequired() const override { return true; }

    Handle<LocalizedText> _rankLabel;
    std::optional<std::int64_t> _currentRankValue;
};

/// Its progress has two units for each level: the first fills the bar, and in the second the bar stands full.
/// The animator sees "IsCompleted" and "IsMax".
class CardUpgradableProgressBarWidget final : public QuantityProgressBarWidget
{
public:
    AUTORYN_REFLECTED(CardUpgradableProgressBarWidget);
    void SetRequiredValue(std::int64_t value) override;

private:
    void UpdateCurrentProgressBarValue(float progress) override;
    float GetProgressBarValueTweenDuration(float change) const override { return std::max(AnimationTimeMax, change); }

    Handle<Label> _currentLevelLabel;
};

/// Marks every loss on the bar.
class TiresHealthProgressBarWidget final : public QuantityProgressBarWidget
{
public:
    AUTORYN_REFLECTED(TiresHealthProgressBarWidget);

private:
    void DoCurrentProgressBarValueChanged(float newProgress, float oldProgress) override;
    void OnAfterFrame() override;

    Handle<ProgressBarDeltaMessageWidget> _deltaMessageWidget;
    Handle<Image> _glowImage; // Covers the filled part
};
}
