#include "presentation/missions/DailyProgressViews.h"

#include "economy/missions/daily/DailyMissionElement.h"
#include "platform/base/Describe.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractDailyMissionCounterProgressView, AbstractView)
{
    type.Field("QuantityProgressBarWidget", &AbstractDailyMissionCounterProgressView::_quantityProgressBarWidget);
}

AUTORYN_REGISTER(DailyMissionCardCounterProgressView, AbstractDailyMissionCounterProgressView);
AUTORYN_REGISTER(DailyMissionItemCounterProgressView, AbstractDailyMissionCounterProgressView);

namespace
{
class DailyMissionCounterProgressPresenter final
    : public AbstractPresenter<DailyMissionElement, AbstractDailyMissionCounterProgressView>
{
    using AbstractPresenter::AbstractPresenter;

    void Initialize() override { ShowCount(true); }
    void SetViewFields() override { View().SetRequiredCount(Model()->RequiredCount()); }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        Follow(Model()->Changed, [this] { ShowCount(false); });
        Follow(Model()->Completed, [this] { ShowCount(false); });
    }

    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            ShowCount(true);
    }

    void ShowCount(bool immediate)
    {
        const DailyMissionElement& task = *Model();
        const float progress =
            task.IsComplete() ? 1.0f : static_cast<float>(task.CompletedCount()) / static_cast<float>(task.RequiredCount());
        View().SetCurrentCount(task.CompletedCount(), progress, immediate);
    }
};
}

Ref<IPresenter> AbstractDailyMissionCounterProgressView::CreatePresenter()
{
    return MakeRef<DailyMissionCounterProgressPresenter>(*this);
}

void AbstractDailyMissionCounterProgressView::SetRequiredCount(std::int64_t count)
{
    _quantityProgressBarWidget->SetRequiredValue(count);
}

void AbstractDailyMissionCounterProgressView::SetCurrentCount(std::int64_t count, float progress, bool immediate)
{
    QuantityProgressBarWidget& bar = *_quantityProgressBarWidget;
    bar.SetContent(immediate ? count : bar.CurrentValue(), count, immediate ? progress : bar.CurrentProgressBarValue(), progress);
}
}
