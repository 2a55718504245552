/*
 * Shows how far a daily mission has come, as a count on a progress bar with a completed mark, a
 * vehicle kind icon and, for item goals, the item and what the money is for. The view picks its
 * presenter by its own type, and the presenter pushes the task's state into it. Target and count
 * are both shifted by the same starting amount, so they must change together. The bar jumps to its
 * value when the view is set up or activated, and otherwise moves on from what it last showed.
 */
#include "presentation/missions/DailyProgressViews.h"

#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "platform/canvas/graphics/Sprite.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
AUTORYN_DESCRIBE(AbstractDailyMissionCounterProgressView, AbstractView)
{
    using Self = AbstractDailyMissionCounterProgressView;
    type.Field("QuantityProgressBarWidget", &Self::_quantityProgressBarWidget)
        .Field("CompletedMark", &Self::_completedMark)
        .Field("VehicleKindIcon", &Self::_vehicleKindIcon);
}

AUTORYN_REGISTER(DailyMissionCardCounterProgressView, AbstractDailyMissionCounterProgressView);

AUTORYN_DESCRIBE(DailyMissionItemCounterProgressView, AbstractDailyMissionCounterProgressView)
{
    type.Field("RequiredItemIcon", &DailyMissionItemCounterProgressView::_requiredItemIcon)
        .Field("CaptionText", &DailyMissionItemCounterProgressView::_captionText);
}

namespace
{
template <class TElement, class TView>
class DailyMissionCounterProgressPresenter : public AbstractPresenter<TElement, TView>
{
    using Base = AbstractPresenter<TElement, TView>;

public:
    using Base::Base;

protected:
    void Initialize() override { ShowCount(true); }

    void SetViewFields() override
    {
        const DailyMissionElement& task = *this->Model();
        this->View().SetIsCompleted(task.IsComplete());
        this->View().SetVehicleKind(task.GetVehicleKind());
        // Uses the same offset as ShowCount. With 200 held at the start and 500 to earn, the
        // target reads 700, and the count begins at 200.
        this->View().SetRequiredCount(HeldAtStart() + task.RequiredCount());
    }

    /// Where the count starts from.
    virtual std::int64_t HeldAtStart() const { return 0; }

    void SubscribeEvents() override
    {
        this->RefreshOn(this->Model()->Changed);
        this->Follow(this->Model()->Changed, [this] { ShowCount(false); });
        this->Follow(this->Model()->Completed, [this] {
            this->View().SetIsCompleted(this->Model()->IsComplete());
            ShowCount(false);
        });
    }

    void OnIsActiveChanged(bool isActive) override
    {
        Base::OnIsActiveChanged(isActive);
        // Progress made while the view was inactive is shown at once rather than played from an
        // old value.
        if (isActive)
            ShowCount(true);
    }

private:
    void ShowCount(bool immediate)
    {
        const DailyMissionElement& task = *this->Model();
        const std::int64_t count = HeldAtStart() + task.CompletedCount();
        // A complete task gets a full bar whatever its numbers say. Otherwise the held amount is
        // part of both sides: 200 held, 100 earned and 500 required give 300 / 700, about 0.43.
        // The casts come before the division, since dividing the integers would drop the fraction.
        const float progress =
            task.IsComplete() ? 1.0f : static_cast<float>(count) / static_cast<float>(HeldAtStart() + task.RequiredCount());
        this->View().SetCurrentCount(count, progress, immediate);
    }
};

class DailyMissionItemCounterProgressPresenter final
    : public DailyMissionCounterProgressPresenter<DailyMissionItemCounter, DailyMissionItemCounterProgressView>
{
    using DailyMissionCounterProgressPresenter::DailyMissionCounterProgressPresenter;

    void SetViewFields() override
    {
        DailyMissionCounterProgressPresenter::SetViewFields();
        View().SetRequiredItemType(Model()->RequiredItemType());
        View().SetPurpose(Model()->Purpose());
    }

    // Money earned towards a car counts from the coins held when the goal was set, as the car's own card does.
    std::int64_t HeldAtStart() const override { return Model()->HeldAtStart(); }
};
}

Ref<IPresenter> AbstractDailyMissionCounterProgressView::CreatePresenter()
{
    // The item view is tested first because it is also an AbstractDailyMissionCounterProgressView:
    // the general presenter would accept it, but leave out its item, its caption and the amount
    // held at the start.
    if (auto* items = dynamic_cast<DailyMissionItemCounterProgressView*>(this))
        return MakeRef<DailyMissionItemCounterProgressPresenter>(*items);
    return MakeRef<DailyMissionCounterProgressPresenter<DailyMissionElement, AbstractDailyMissionCounterProgressView>>(*this);
}

void AbstractDailyMissionCounterProgressView::SetIsCompleted(bool isCompleted)
{
    if (_completedMark)
        _completedMark->SetActive(isCompleted);
}

void AbstractDailyMissionCounterProgressView::SetVehicleKind(VehicleKind kind)
{
    if (!_vehicleKindIcon)
        return;
    // Kinds other than these two have no icon, and the whole object is then hidden instead of
    // keeping the last sprite.
    const Ref<Sprite> icon = kind == VehicleKind::Pickup        ? Sprite::Find("icon_truck")
                             : kind == VehicleKind::LightWeight ? Sprite::Find("icon_car")
                                                                : nullptr;
    _vehicleKindIcon->SetSprite(icon);
    _vehicleKindIcon->GetObject().SetActive(icon != nullptr);
}

void AbstractDailyMissionCounterProgressView::SetRequiredCount(std::int64_t count)
{
    // The bar is used without the null check that the mark and the icons get, so every layout of
    // this view has to bind one.
    _quantityProgressBarWidget->SetRequiredValue(count);
}

void AbstractDailyMissionCounterProgressView::SetCurrentCount(std::int64_t count, float progress, bool immediate)
{
    QuantityProgressBarWidget& bar = *_quantityProgressBarWidget;
    // Passes start and end pairs for the count and the fill. When immediate, both ends are equal
    // and nothing is left to animate; otherwise the start is what the bar holds now, so an update
    // during a movement continues from there.
    bar.SetContent(immediate ? count : bar.CurrentValue(), count, immediate ? progress : bar.CurrentProgressBarValue(), progress);
}

void DailyMissionItemCounterProgressView::SetRequiredItemType(ItemType type)
{
    // An item type without a sprite leaves the present icon as it is.
    if (const Ref<Sprite> icon = SpriteManager::GetItemIconSprite(type); icon && _requiredItemIcon)
        _requiredItemIcon->SetSprite(icon);
}

void DailyMissionItemCounterProgressView::SetPurpose(const std::string& purpose)
{
    if (_captionText)
        ShowJobMoneyPurpose(*_captionText, purpose);
}

void ShowJobMoneyPurpose(LocalizedText& caption, const std::string& purpose)
{
    // The text without a purpose has a key of its own, so no parameter is left blank in it.
    if (purpose.empty())
    {
        caption.SetSourceString("&dialogs.job.money&");
        return;
    }
    caption.SetSourceString("&dialogs.job.moneyFor&");
    caption.AddParameter(TextParameters::Text1, purpose);
}
}
