#pragma once

#include "economy/garage/VehicleParameters.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn
{
class Toggle;
}

namespace Autoryn::Ui
{
class StarWidget : public BaseWidget
{
public:
    AUTORYN_REFLECTED(StarWidget);
    virtual void SetIsOn(bool on);
    virtual void SetIsWaitUpgrade(bool) {}

private:
    Handle<Toggle> _toggle;
};

/// Glows while it is the next to be earned.
class GlowStarWidget final : public StarWidget
{
public:
    AUTORYN_REFLECTED(GlowStarWidget);
    void SetIsWaitUpgrade(bool waiting) override;

private:
    Handle<SceneObject> _glowImage;
};

class ReverseStarWidget final : public StarWidget
{
public:
    void SetIsOn(bool on) override { StarWidget::SetIsOn(!on); }
};

/// A row of stars, lit up to the current level. The next one is named "WaitUpgradeStar", for the animator's "IsWaitUpgrade".
class LevelStarsWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(LevelStarsWidget);

    void SetIsWaitUpgrade(bool waiting);
    void SetCurrentLevel(int level);
    void SetMaxLevel(int level);
    void UpdateLevel();

private:
    Handle<StarWidget> _levelStarPrefab;
    int _currentLevel = 0;
    int _maxLevel = 0;
};

/// A vehicle's level: a bar with stars, and a coloured preview of a pending change. The animator sees "IsPlaying".
class VehicleLevelPropgressBarWidget final : public QuantityProgressBarWidget
{
public:
    AUTORYN_REFLECTED(VehicleLevelPropgressBarWidget);

    /// A preview that is given during an animation is drawn when that has ended.
    void SetDeltaValue(std::int64_t delta);
    void SetDeltaProgressBarValue(float delta);
    void SetDeltaValueFormatterFunc(Formatter formatter);

    void SetIsWaitUpgrade(bool waiting) { _levelStarsWidget->SetIsWaitUpgrade(waiting); }
    void SetCurrentLevel(int level) { _levelStarsWidget->SetCurrentLevel(level); }
    void SetMaxLevel(int level) { _levelStarsWidget->SetMaxLevel(level); }

private:
    void OnCreated() override;
    void OnAfterFrame() override;
    void UpdateCurrentProgressBarValue(float progress) override;
    void DoChangeCurrentValueComplete() override;
    void DoChangeCurrentProgressValueComplete() override;
    void ShowPreviewIfAtRest();

    Handle<LevelStarsWidget> _levelStarsWidget;
    Handle<ProgressBar> _positiveProgressBar;
    Handle<ProgressBar> _negativeProgressBar;

    struct Preview
    {
        std::int64_t Value = 0;
        float Progress = 0.0f;
    };

    Preview _shown;
    Preview _wanted;
    bool _previewIsDue = true;
    Formatter _deltaValueFormatterFunc = SignedText;
};

/// One parameter of a vehicle: icon, name, counter, and two bars of which the first marks a gain or a loss.
class BarVehicleParameterWidget final : public VehicleParameterWidget
{
public:
    AUTORYN_REFLECTED(BarVehicleParameterWidget);

    /// The bars run from `valueOffset` to `maxValue`.
    void SetContent(Economy::VehicleParameterType type, std::int64_t oldValue, std::int64_t newValue, std::int64_t maxValue,
                    std::int64_t valueOffset);
    void SetContent(std::int64_t oldValue, std::int64_t newValue) override;
    /// Previews a change. Unless it is immediate, the animation "ChangeDelta" calls `DoDeltaValueHided` to show it.
    void SetDeltaValue(std::int64_t delta, bool immediate);

private:
    void DoDeltaValueHided();
    /// Shows the larger value on the first bar and the smaller on the second.
    void ShowBars(std::int64_t from, std::int64_t to);
    float Share(std::int64_t value) const;

    Handle<Image> _iconImage;
    Handle<LocalizedText> _labelText;
    Handle<ProgressBar> _firstProgressBar;
    Handle<ProgressBar> _secondProgressBar;
    std::int64_t _cachedDeltaValue = 0;
    std::int64_t _maxValue = INT64_MAX;
    std::int64_t _valueOffset = 0;
};
}
