#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractView.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Economy
{
enum class ItemType : int;
enum class VehicleKind : int;
}

namespace Autoryn::Ui
{
class LocalizedText;
class QuantityProgressBarWidget;
}

namespace Autoryn::Presentation
{
/// The count of a daily task, or of the player's job.
class AbstractDailyMissionCounterProgressView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractDailyMissionCounterProgressView);

    void SetIsCompleted(bool isCompleted);
    /// Shown only for a task that asks for one kind of vehicle.
    void SetVehicleKind(VehicleKind kind);
    void SetRequiredCount(std::int64_t count);
    void SetCurrentCount(std::int64_t count, float progress, bool immediate);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<QuantityProgressBarWidget> _quantityProgressBarWidget;
    Handle<SceneObject> _completedMark;
    Handle<Image> _vehicleKindIcon;
};

class DailyMissionCardCounterProgressView final : public AbstractDailyMissionCounterProgressView
{
};

/// Says what the job's coins are earned for: "purpose" names it, or is empty for the player's purchase as such.
void ShowJobMoneyPurpose(LocalizedText& caption, const std::string& purpose);

class DailyMissionItemCounterProgressView final : public AbstractDailyMissionCounterProgressView
{
public:
    AUTORYN_REFLECTED(DailyMissionItemCounterProgressView);

    void SetRequiredItemType(ItemType type);
    void SetPurpose(const std::string& purpose);

private:
    Handle<Image> _requiredItemIcon;
    Handle<LocalizedText> _captionText;
};
}
