#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/views/AbstractView.h"

namespace Autoryn::Ui
{
class QuantityProgressBarWidget;
}

namespace Autoryn::Presentation
{
/// The count of a daily task, or of the player's job.
class AbstractDailyMissionCounterProgressView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractDailyMissionCounterProgressView);

    void SetRequiredCount(std::int64_t count);
    void SetCurrentCount(std::int64_t count, float progress, bool immediate);

private:
    Ref<IPresenter> CreatePresenter() override;

    Handle<QuantityProgressBarWidget> _quantityProgressBarWidget;
};

class DailyMissionCardCounterProgressView final : public AbstractDailyMissionCounterProgressView
{
};

class DailyMissionItemCounterProgressView final : public AbstractDailyMissionCounterProgressView
{
};
}
