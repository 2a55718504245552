#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Label;
class Image;
}

namespace Autoryn::Ui
{
class ProgressBar;
}

namespace Autoryn::Presentation
{
/// How far a damaged vehicle has mended, and how long the rest takes.
class RepairProgressWidget final : public BaseWidget
{
public:
    AUTORYN_REFLECTED(RepairProgressWidget);
    void SetTimes(float totalSeconds, float remainingSeconds);

private:
    Handle<ProgressBar> _repairProgressBar;
    Handle<Label> _brokenRemainTimeLabel;
};

/// The progress of a level track, as the garage's buttons and cards show it.
struct CardProgress
{
    int Level = 0;
    int MaxLevel = 0;
    int Collected = 0;
    int Required = 0;
    int Remaining = 0;

    bool IsMaxLevel() const { return Level == MaxLevel; }
    bool IsWaitUpgrade() const { return Level < MaxLevel && Remaining == 0; }
    /// Full when no cards are required.
    float Share() const { return Required > 0 ? static_cast<float>(Collected) / static_cast<float>(Required) : 1.0f; }
};

/// Sets the animator's "IsMaxLevel" and "IsWaitUpgrade".
void ShowLevelState(const BaseWidget& widget, const CardProgress& progress);
}
