#pragma once

#include "presentation/runtime/LayerNames.h"
#include "ui/kit/widgets/QuantityWidgets.h"

#include <cmath>
#include <deque>
#include <functional>
#include <optional>

namespace Autoryn::Ui
{
class LocalizedText;
}

namespace Autoryn::Presentation
{
/// Shows how much of one item the player has. Every setter either jumps to its value or animates towards it.
class AbstractPlayerItemBarView : public AbstractView
{
public:
    AUTORYN_REFLECTED(AbstractPlayerItemBarView);

    /// A plain counter that is still counting towards another value counts that change to its end first, and this one
    /// after it, so that a gift and the price paid straight after it each show; a bar with progress goes on at once. A
    /// counter with a change label says by how much each count changes it, while it counts and a moment after.
    void SetItemQuantity(std::int64_t quantity, bool immediate);
    /// An award has landed: the icon flashes and the item's sound plays.
    void DoItemAdded();
    void DestroyView(bool) override { AbstractView::DestroyView(true); }

protected:
    explicit AbstractPlayerItemBarView(const char* gainSound) : _gainSound(gainSound) {}

    void OnEnabled() override;
    void OnUpdate() override;

    QuantityParameterWidget& Widget() const { return *_quantityParameterWidget; }
    /// These two are for a bar whose widget shows progress.
    QuantityProgressBarWidget& ProgressWidget() const;
    void SetProgress(float progress, bool immediate);
    /// Every change of the widget's values comes through here.
    virtual void Apply(std::function<void()> change, bool /*immediate*/) { change(); }
    /// Animated changes that the bar holds back until it can show them.
    virtual bool HasWaitingChanges() const { return false; }

private:
    void CountTo(std::int64_t quantity, bool immediate);

    Handle<QuantityParameterWidget> _quantityParameterWidget;
    const char* _gainSound;
    std::optional<std::int64_t> _nextQuantity; // Counted once the count on the screen has ended
    Handle<Label> _changeLabel;                // Optional: "+80" or "-80"
    std::optional<float> _changeTimeLeft;      // Real seconds that the label stays once its count has ended
};

/// Out of sight while the player drives: it fades in for a change, counts, and fades out a while later.
class AbstractPlayerHudItemBarView : public AbstractPlayerItemBarView
{
public:
    void ShowBar(bool immediate);
    void HideBar(bool immediate);

protected:
    using AbstractPlayerItemBarView::AbstractPlayerItemBarView;

    void Apply(std::function<void()> change, bool immediate) override;
    bool HasWaitingChanges() const override { return !_actionBuffer.empty(); }

private:
    void OnStart() override;
    void OnEnabled() override;
    void OnUpdate() override;
    void OnDisabled() override;
    void SetOpacity(float opacity);

    std::deque<std::function<void()>> _actionBuffer; // Changes that wait for the bar to be fully visible
    float _opacity = 0.0f;
    bool _isShown = false;              // Which way the fade runs
    std::optional<float> _hideTimeLeft; // Real seconds
};

/// What an experience bar adds to either kind of bar.
template <class Bar>
class ExperienceBar : public Bar
{
public:
    ExperienceBar() : Bar("GainExperience") {}

    /// The level, and the share of the way to the next: 5.25. A new level shows at once, together with the count that the
    /// last SetSpentExperience and SetRequiredExperience gave, and the bar fills from empty.
    void SetLevelProgress(float progress, bool immediate)
    {
        this->Apply(
            [=, this] {
                QuantityProgressBarWidget& widget = this->ProgressWidget();
                const float level = std::floor(progress);
                const float shown = widget.CurrentProgressBarValue();
                widget.SetProgressContent(immediate ? progress : std::floor(shown) != level ? level : shown, progress);
                ShowLimits();
            },
            immediate);
    }
    /// The total that the bar counts from, and the one that fills it. They wait behind the changes that the bar holds back.
    void SetSpentExperience(std::int64_t experience)
    {
        _spent = experience;
        UpdateLimits();
    }
    void SetRequiredExperience(std::int64_t experience)
    {
        _required = experience;
        UpdateLimits();
    }

private:
    void UpdateLimits()
    {
        if (this->HasWaitingChanges())
            this->Apply([this] { ShowLimits(); }, false);
        else
            ShowLimits();
    }

    void ShowLimits()
    {
        if (_spent)
            this->ProgressWidget().SetValueOffset(*_spent);
        if (_required)
            this->ProgressWidget().SetRequiredValue(*_required);
    }

    std::optional<std::int64_t> _spent;
    std::optional<std::int64_t> _required;
};

class PlayerMoneyBarView final : public AbstractPlayerItemBarView
{
public:
    PlayerMoneyBarView() : AbstractPlayerItemBarView("GainCoin") {}

private:
    Ref<IPresenter> CreatePresenter() override;
};

class PlayerCrystalBarView final : public AbstractPlayerItemBarView
{
public:
    PlayerCrystalBarView() : AbstractPlayerItemBarView("GainCrystall") {}

private:
    Ref<IPresenter> CreatePresenter() override;
};

class PlayerExperienceBarView final : public ExperienceBar<AbstractPlayerItemBarView>
{
    Ref<IPresenter> CreatePresenter() override;
};

class PlayerHudMoneyBarView : public AbstractPlayerHudItemBarView
{
public:
    PlayerHudMoneyBarView() : AbstractPlayerHudItemBarView("GainCoin") {}

protected:
    explicit PlayerHudMoneyBarView(const char* gainSound) : AbstractPlayerHudItemBarView(gainSound) {}

private:
    Ref<IPresenter> CreatePresenter() override;
};

class PlayerHudCrystalBarView final : public AbstractPlayerHudItemBarView
{
public:
    PlayerHudCrystalBarView() : AbstractPlayerHudItemBarView("GainCrystall") {}

private:
    Ref<IPresenter> CreatePresenter() override;
};

class PlayerHudExperienceBarView final : public ExperienceBar<AbstractPlayerHudItemBarView>
{
    Ref<IPresenter> CreatePresenter() override;
};

/// The money earned towards the target of the current job. Without such a target it is switched off.
class PlayerHudJobMoneyBarView final : public PlayerHudMoneyBarView
{
public:
    AUTORYN_REFLECTED(PlayerHudJobMoneyBarView);
    PlayerHudJobMoneyBarView() : PlayerHudMoneyBarView("GainExperience") {}

    /// In percent.
    void SetBonusForLuxury(std::int64_t bonus, bool immediate);
    void SetMoneyProgress(float progress, bool immediate) { SetProgress(progress, immediate); }
    void SetSpentMoney(std::int64_t money);
    void SetRequiredMoney(std::int64_t money);
    void SetPurpose(const std::string& purpose);

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnCreated() override;

    Handle<QuantityParameterWidget> _moneyBonusParameterWidget;
    Handle<LocalizedText> _captionText;
};
}
