/*
 * Feeds the bars that show the player's items. Presenters read the player's model and hand each
 * value to a view, to jump to at the start or when a bar becomes active again, and to animate
 * towards on ordinary changes. The view sends the change through `Apply`, which a plain bar runs
 * at once and a HUD bar queues until it has faded in. When the widget reports that its count has
 * ended, the next waiting count starts, or the change label begins its last moments, and a HUD bar
 * starts its countdown to hiding.
 */
#include "presentation/bars/ItemBarViews.h"

#include "economy/city/GameSounds.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/Player.h"
#include "economy/player/items/ItemStorage.h"
#include "platform/base/Describe.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/graphics/Label.h"
#include "platform/scene/FrameTime.h"
#include "presentation/missions/DailyProgressViews.h"
#include "presentation/runtime/AbstractPresenter.h"
#include "ui/kit/base/LocalizedText.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr float FadeDuration = 0.5f; // Real seconds
// Runs from the end of the latest count, in real seconds like the others, so each further count
// puts the hiding off by the full time.
constexpr float HideDelay = 7.0f;
constexpr float ChangeLabelHold = 1.5f; // Real seconds

// The item is fixed at compile time, so one presenter serves money and crystals in both kinds of
// bar. `SetValues` is the point where a derived presenter puts a different source in place of the
// inventory count.
template <class TView, ItemType Item>
class PlayerItemBarPresenter : public AbstractPresenter<Player, TView>
{
public:
    using AbstractPresenter<Player, TView>::AbstractPresenter;

protected:
    virtual void SetValues(bool immediate) { this->View().SetItemQuantity(this->Model()->Inventory()->CountOf(Item), immediate); }

    void Initialize() override { SetValues(true); }

    void SubscribeEvents() override
    {
        this->RefreshOn(this->Model()->Changed);
        this->Listen(this->Model()->Inventory()->Changed, [this](const ItemQuantityEventArgs& change) {
            // The null test has to come first, because the item type is read through `After`.
            // Changes of other items are ignored.
            if (change.After && change.After->GetItemType() == Item)
                this->SetViewField([this] { SetValues(false); });
        });
    }

    /// A bar that is shown again starts from the present values.
    void OnIsActiveChanged(bool isActive) override
    {
        PresenterBase::OnIsActiveChanged(isActive);
        if (isActive)
            SetValues(true);
    }
};

// Shows experience as one running total over all levels, so the count doesn't fall back when a
// level is reached.
template <class TView>
class ExperienceBarPresenter final : public PlayerItemBarPresenter<TView, ItemType::Experience>
{
    using Base = PlayerItemBarPresenter<TView, ItemType::Experience>;
    using Base::Base;

    /// What the levels reached so far have consumed.
    std::int64_t SpentExperience() const
    {
        const auto& track = this->Model()->Upgradable();
        std::int64_t spent = 0;
        // Sums the levels before the current index. With 100, 200 and 300 required and index 2,
        // the result is 100 + 200 = 300; index 0 gives 0. The index must not exceed the number of
        // levels, or `first` is undefined.
        for (const UpgradeLevel& level : std::span(track.Levels()).first(track.CurrentLevelIndex()))
            spent += level.RequiredCards;
        return spent;
    }

    void SetValues(bool immediate) override
    {
        // With 300 spent and 50 collected since the last level, the bar counts to 350.
        this->View().SetItemQuantity(SpentExperience() + this->Model()->Upgradable().CollectedAfterLastLevel(), immediate);
        this->View().SetLevelProgress(this->Model()->GetLevelProgress(), immediate);
    }

    void SubscribeEvents() override
    {
        // The base subscriptions have to stay, since they bring in the experience gained within a
        // level.
        Base::SubscribeEvents();
        // The level first: the count of the new one waits for it on a bar that holds its changes back.
        this->Follow(this->Model()->LevelChanged, [this] {
            // On a HUD bar this call queues a change, so the limits set next find the queue
            // occupied and line up behind it instead of altering a bar that still shows the old
            // level.
            this->View().SetLevelProgress(this->Model()->GetLevelProgress(), false);
            SetViewFields();
        });
    }

    void SetViewFields() override
    {
        // Both limits are on the same scale as the count: with 300 spent and 400 required to the
        // next level, the bar runs from 300 to 700.
        this->View().SetSpentExperience(SpentExperience());
        this->View().SetRequiredExperience(SpentExperience() + this->Model()->Upgradable().RequiredToNextLevel());
    }
};

/// Follows the job's counter, not the inventory.
class PlayerHudJobMoneyBarPresenter final : public AbstractPresenter<Player, PlayerHudJobMoneyBarView>
{
    using AbstractPresenter::AbstractPresenter;

    // Gives null when the job has no counter of this type, which is why each reader tests the
    // result before using it.
    Ref<DailyMissionItemCounter> Counter() const { return As<DailyMissionItemCounter>(Model()->JobMoneyCounter()); }
    // Counted from the coins held when the goal was set, as the card of the car that they are for counts them.
    std::int64_t EarnedMoney() const { return Counter() ? Counter()->HeldAtStart() + Counter()->CompletedCount() : 0; }
    // Has the same base as `EarnedMoney`: with 1000 held at the start, 200 earned since and 500
    // required, the bar stands at 1200 of 1500.
    std::int64_t RequiredMoney() const { return Counter() ? Counter()->HeldAtStart() + Counter()->RequiredCount() : 0; }

    void SetMoney(bool immediate)
    {
        // A goal that is exactly met gives 0.99 and not 1. For 1200 of 1500 the share is 0.8 and
        // the progress 0.792. Without a positive goal the share is 0, which also avoids a division
        // by zero.
        constexpr float fullBar = 0.99f;
        const std::int64_t required = RequiredMoney();
        const float share = required > 0 ? static_cast<float>(EarnedMoney()) / static_cast<float>(required) : 0.0f;
        View().SetItemQuantity(EarnedMoney(), immediate);
        View().SetMoneyProgress(share * fullBar, immediate);
    }

    void SetBonus(bool immediate) { View().SetBonusForLuxury(ToInt64(Model()->BonusForLuxury()), immediate); }

    void Initialize() override
    {
        SetMoney(true);
        SetBonus(true);
    }

    void SubscribeEvents() override
    {
        RefreshOn(Model()->Changed);
        Follow(Model()->BonusForLuxuryChanged, [this] { SetBonus(false); });
        // Not deferred: a bar that is switched off would never come back.
        Listen(Model()->JobMoneyCounterChanged, [this] {
            // The new counter is watched first, then its limits are set, and the money comes last
            // and jumps, because moving to another goal is neither a gain nor a loss to animate.
            WatchCounter();
            SetViewFields();
            SetMoney(true);
        });
        WatchCounter();
    }

    // This connection is replaced whenever the counter changes, so it is kept apart from the other
    // subscriptions and has to be ended by hand.
    void UnsubscribeEvents() override { _counterChanged.Disconnect(); }

    void WatchCounter()
    {
        // The old counter is let go even if no new one follows; otherwise its changes would go on
        // moving the bar.
        _counterChanged.Disconnect();
        if (const auto counter = Counter())
            _counterChanged = counter->Changed.Connect([this] { SetViewField([this] { SetMoney(false); }); });
    }

    void SetViewFields() override
    {
        // The count already includes the money held at the start, so the bar begins at zero and
        // not at that amount.
        View().SetSpentMoney(0);
        View().SetRequiredMoney(RequiredMoney());
        View().SetPurpose(Counter() ? Counter()->Purpose() : "");
        View().SetActive(static_cast<bool>(Counter()));
    }

    // Changes may have been missed while the bar was off, so it jumps to the present money and
    // bonus.
    void OnIsActiveChanged(bool isActive) override
    {
        AbstractPresenter::OnIsActiveChanged(isActive);
        if (isActive)
            Initialize();
    }

    Connection _counterChanged;
};

using PlayerMoneyBarPresenter = PlayerItemBarPresenter<PlayerMoneyBarView, ItemType::Money>;
using PlayerCrystalBarPresenter = PlayerItemBarPresenter<PlayerCrystalBarView, ItemType::Crystal>;
using PlayerExperienceBarPresenter = ExperienceBarPresenter<PlayerExperienceBarView>;
using PlayerHudMoneyBarPresenter = PlayerItemBarPresenter<PlayerHudMoneyBarView, ItemType::Money>;
using PlayerHudCrystalBarPresenter = PlayerItemBarPresenter<PlayerHudCrystalBarView, ItemType::Crystal>;
using PlayerHudExperienceBarPresenter = ExperienceBarPresenter<PlayerHudExperienceBarView>;
}

AUTORYN_DESCRIBE(AbstractPlayerItemBarView, AbstractView)
{
    type.Field("QuantityParameterWidget", &AbstractPlayerItemBarView::_quantityParameterWidget)
        .Field("ChangeLabel", &AbstractPlayerItemBarView::_changeLabel);
}

AUTORYN_REGISTER(AbstractPlayerHudItemBarView, AbstractPlayerItemBarView);
AUTORYN_REGISTER(PlayerMoneyBarView, AbstractPlayerItemBarView);
AUTORYN_REGISTER(PlayerCrystalBarView, AbstractPlayerItemBarView);
// The `ExperienceBar` template lies between this class and the parent named here, but is left out
// of the registration.
AUTORYN_REGISTER(PlayerExperienceBarView, AbstractPlayerItemBarView);
AUTORYN_REGISTER(PlayerHudMoneyBarView, AbstractPlayerHudItemBarView);
AUTORYN_REGISTER(PlayerHudCrystalBarView, AbstractPlayerHudItemBarView);
AUTORYN_REGISTER(PlayerHudExperienceBarView, AbstractPlayerHudItemBarView);

AUTORYN_DESCRIBE(PlayerHudJobMoneyBarView, PlayerHudMoneyBarView)
{
    type.Field("MoneyBonusParameterWidget", &PlayerHudJobMoneyBarView::_moneyBonusParameterWidget)
        .Field("CaptionText", &PlayerHudJobMoneyBarView::_captionText);
}

void AbstractPlayerItemBarView::SetItemQuantity(std::int64_t quantity, bool immediate)
{
    // The lambda holds copies of its arguments, because a HUD bar may run it many frames later.
    Apply([=, this] { CountTo(quantity, immediate); }, immediate);
}

void AbstractPlayerItemBarView::CountTo(std::int64_t quantity, bool immediate)
{
    // At most one quantity waits, and the latest wins. If 150 and then 130 arrive during a count
    // from 100 to 180, the count reaches 180 and goes on to 130; 150 is never shown. An immediate
    // value discards the waiting one as well.
    _nextQuantity.reset();
    const bool isPlain = !dynamic_cast<QuantityProgressBarWidget*>(&Widget());
    // Waiting applies only to an animated change on a plain widget that is still counting towards
    // a different value. A repeat of the present target goes straight through.
    if (!immediate && isPlain && !Widget().IsComplete() && quantity != Widget().NewValue())
        return void(_nextQuantity = quantity);

    if (_changeLabel)
    {
        // Measured from the value on the screen, so it has to be taken before `ShowValue` moves
        // that value. Going from 100 to 20 gives a red "-80"; `{:+}` writes the plus of a gain.
        const std::int64_t change = quantity - Widget().CurrentValue();
        // A hold left from the previous count would otherwise hide the label in the middle of this
        // one.
        _changeTimeLeft.reset();
        _changeLabel->GetObject().SetActive(!immediate && change != 0);
        _changeLabel->SetText(fmt::format("<color={}>{:+}</color>", change > 0 ? "green" : "red", change));
    }
    Widget().ShowValue(quantity, immediate);
}

void AbstractPlayerItemBarView::OnEnabled()
{
    AbstractView::OnEnabled();
    _whileEnabled += Widget().ChangeCurrentValueComplete.Connect([this] {
        // Taking the value out empties the slot before the next count starts. The label's hold
        // begins only when nothing waits, so the label stays visible through a chain of counts.
        if (const std::optional<std::int64_t> next = std::exchange(_nextQuantity, std::nullopt))
            CountTo(*next, false);
        else if (_changeLabel && _changeLabel->GetObject().IsActiveSelf())
            _changeTimeLeft = ChangeLabelHold;
    });
}

void AbstractPlayerItemBarView::OnUpdate()
{
    // The time is only ever set when a change label exists and is visible, so the label needs no
    // null test below.
    if (_changeTimeLeft && (*_changeTimeLeft -= FrameTime::UnscaledDelta()) <= 0.0f)
    {
        _changeTimeLeft.reset();
        _changeLabel->GetObject().SetActive(false);
    }
}

void AbstractPlayerItemBarView::SetProgress(float progress, bool immediate)
{
    Apply([=, this] { ProgressWidget().ShowProgress(progress, immediate); }, immediate);
}

QuantityProgressBarWidget& AbstractPlayerItemBarView::ProgressWidget() const
{
    // The cast result is used without a test, so this may be called only for a bar whose widget is
    // a `QuantityProgressBarWidget`.
    return *As<QuantityProgressBarWidget>(_quantityParameterWidget);
}

void AbstractPlayerItemBarView::DoItemAdded()
{
    Widget().DoItemAdded();
    GameSounds::PlayBuffered(_gainSound);
}

// Unless immediate, this only sets the direction of the fade, and `OnUpdate` moves the opacity. A
// pending countdown is dropped so that the bar doesn't vanish under a new change.
void AbstractPlayerHudItemBarView::ShowBar(bool immediate)
{
    _hideTimeLeft.reset();
    _isShown = true;
    if (immediate)
        SetOpacity(1.0f);
}

void AbstractPlayerHudItemBarView::HideBar(bool immediate)
{
    _hideTimeLeft.reset();
    // A fade that began now would drop the waiting changes; the bar hides by itself once it has counted them.
    if (!immediate && !_actionBuffer.empty())
        return;
    _isShown = false;
    if (immediate)
    {
        // The immediate value has already been applied, and older animated changes would later
        // lead the bar away from it.
        _actionBuffer.clear();
        SetOpacity(0.0f);
    }
}

// An immediate change is applied out of sight and leaves the bar hidden. An animated one waits in
// the queue, and `OnUpdate` runs it once the opacity has reached 1.
void AbstractPlayerHudItemBarView::Apply(std::function<void()> change, bool immediate)
{
    if (immediate)
    {
        change();
        return HideBar(true);
    }
    _actionBuffer.push_back(std::move(change));
    ShowBar(false);
}

void AbstractPlayerHudItemBarView::OnStart()
{
    // Rewards fly to the bar from dialogs too, so it is drawn above them. A canvas in the template would have taken itself
    // for a whole screen while the bar had no parent.
    const Handle<Canvas> canvas = GetObject().GetOrAddComponent<Canvas>();
    canvas->SetOverridesSorting(true);
    canvas->SetSortingOrder(1);
    AbstractPlayerItemBarView::OnStart();
}

void AbstractPlayerHudItemBarView::OnEnabled()
{
    AbstractPlayerItemBarView::OnEnabled();
    const auto startHideTimer = [this] { _hideTimeLeft = HideDelay; };
    _whileEnabled += Widget().ChangeCurrentValueComplete.Connect(startHideTimer);
    // A widget with progress reports its count and its progress separately; whichever ends last
    // sets the countdown anew.
    if (const auto bar = dynamic_cast<QuantityProgressBarWidget*>(&Widget()))
        _whileEnabled += bar->ChangeCurrentProgressValueComplete.Connect(startHideTimer);
}

void AbstractPlayerHudItemBarView::OnUpdate()
{
    AbstractPlayerItemBarView::OnUpdate();
    const float step = FrameTime::UnscaledDelta();
    // A frame of 0.1 s moves the opacity by 0.1 / 0.5 = 0.2, so a full fade takes five such
    // frames. The clamp ends on exactly 0 or 1, and the exact comparisons here and below rely on
    // that.
    if (_opacity != (_isShown ? 1.0f : 0.0f))
        SetOpacity(Clamp01(_opacity + (_isShown ? step : -step) / FadeDuration));
    // The queue is moved out before it runs, so a change that queues another one doesn't disturb
    // the loop; the new one waits for the next update.
    if (_opacity == 1.0f)
        for (const auto& change : std::exchange(_actionBuffer, {}))
            change();

    if (_hideTimeLeft && (*_hideTimeLeft -= step) <= 0.0f)
    {
        _hideTimeLeft.reset();
        // If a count is still running, the bar stays, and the end of that count starts the
        // countdown again.
        if (Widget().IsComplete())
            HideBar(false);
    }
}

void AbstractPlayerHudItemBarView::OnDisabled()
{
    // A countdown left over would continue when the bar is enabled again and could hide it too
    // early.
    _hideTimeLeft.reset();
    AbstractPlayerItemBarView::OnDisabled();
}

void AbstractPlayerHudItemBarView::SetOpacity(float opacity)
{
    _opacity = opacity;
    Widget().GetCanvasGroup().SetAlpha(opacity);
}

void PlayerHudJobMoneyBarView::SetBonusForLuxury(std::int64_t bonus, bool immediate)
{
    // Goes directly to the second widget and not through `Apply`, so a new bonus neither fades the
    // bar in nor waits in its queue.
    _moneyBonusParameterWidget->ShowValue(bonus, immediate);
}

void PlayerHudJobMoneyBarView::SetSpentMoney(std::int64_t money)
{
    ProgressWidget().SetValueOffset(money);
}

void PlayerHudJobMoneyBarView::SetRequiredMoney(std::int64_t money)
{
    ProgressWidget().SetRequiredValue(money);
}

void PlayerHudJobMoneyBarView::SetPurpose(const std::string& purpose)
{
    if (_captionText)
        ShowJobMoneyPurpose(*_captionText, purpose);
}

void PlayerHudJobMoneyBarView::OnCreated()
{
    PlayerHudMoneyBarView::OnCreated();
    // A bonus of 15 reads "15%".
    _moneyBonusParameterWidget->SetCurrentValueFormatterFunc([](std::int64_t bonus) { return fmt::format("{}%", bonus); });
}

Ref<IPresenter> PlayerMoneyBarView::CreatePresenter()
{
    return MakeRef<PlayerMoneyBarPresenter>(*this);
}

Ref<IPresenter> PlayerCrystalBarView::CreatePresenter()
{
    return MakeRef<PlayerCrystalBarPresenter>(*this);
}

Ref<IPresenter> PlayerExperienceBarView::CreatePresenter()
{
    return MakeRef<PlayerExperienceBarPresenter>(*this);
}

Ref<IPresenter> PlayerHudMoneyBarView::CreatePresenter()
{
    return MakeRef<PlayerHudMoneyBarPresenter>(*this);
}

Ref<IPresenter> PlayerHudCrystalBarView::CreatePresenter()
{
    return MakeRef<PlayerHudCrystalBarPresenter>(*this);
}

Ref<IPresenter> PlayerHudExperienceBarView::CreatePresenter()
{
    return MakeRef<PlayerHudExperienceBarPresenter>(*this);
}

// Replaces the factory inherited from the money bar, whose presenter would show the whole
// inventory count instead of the job's counter.
Ref<IPresenter> PlayerHudJobMoneyBarView::CreatePresenter()
{
    return MakeRef<PlayerHudJobMoneyBarPresenter>(*this);
}
}
