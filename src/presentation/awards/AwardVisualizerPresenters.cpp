/*
 * Drives the visualizers of the player's pending awards and decides when each award is paid. The
 * shared base applies and removes the award when its visualizer turns idle. The suitcase presenter
 * applies it earlier, on `Wait`, and the particle presenter when the animation asks for it; both
 * still pass through the base at the end. Item presenters also feed the icon, quantity and
 * duration to the view, and the luxury ones split the quantity into base and bonus.
 */
#include "control/events/DialogEvents.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/Suitcase.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Error.h"
#include "presentation/awards/AwardVisualizerViews.h"
#include "presentation/bars/ItemBarViews.h"
#include "presentation/runtime/ViewCache.h"

namespace Autoryn::Presentation
{
namespace
{
constexpr float MessageDuration = 1.0f; // Seconds

// Null both for a missing award and for one without items, so callers need a single test.
Ref<ItemQuantity> FirstItemOf(const Ref<ItemsAward>& award)
{
    return award && !award->AwardItems().empty() ? award->AwardItems().front() : nullptr;
}

std::int64_t FirstQuantityOf(const Ref<ItemsAward>& award)
{
    const Ref<ItemQuantity> item = FirstItemOf(award);
    return item ? item->Quantity() : 0;
}

template <class TAward, class TView>
class AbstractAwardVisualizerPresenter : public AbstractVisualizerPresenter<TAward, TView>
{
public:
    using AbstractVisualizerPresenter<TAward, TView>::AbstractVisualizerPresenter;

protected:
    // Acts on `Idle` alone. The removal has to stay the last step, since it gives up the view that
    // this presenter serves. An award already applied on `Wait` or by the animation gets a second
    // `ApplyAward` here, so the code relies on that call paying nothing more.
    void OnStateChanged(VisualizerState state) override
    {
        if (state != VisualizerState::Idle)
            return;

        // Removing the award makes its list give up this view.
        this->Model()->ApplyAward();
        CurrentPlayer().RemoveAward(this->Model());
    }
};

class ComplexAwardVisualizerPresenter final : public AbstractAwardVisualizerPresenter<ComplexAward, ComplexAwardVisualizerView>
{
    using AbstractAwardVisualizerPresenter::AbstractAwardVisualizerPresenter;

    void SetViewFields() override { View().SetAwardViews(_awardViews.ViewList()); }

    // The parts get visualizers with presenters of their own, so each part is applied and passed
    // to `RemoveAward` separately; the complex award goes through the same two calls when its own
    // visualizer turns idle.
    ViewCacheList<AbstractAwardVisualizerView> _awardViews{
        this, [this] { return Model()->Awards(); }, {}, {}, GetOrCreateAwardVisualizerView};
};

/// Pays the award when its visualizer waits, and holds it there until each suitcase has had its dialog.
class SuitcaseAwardVisualizerPresenter : public AbstractAwardVisualizerPresenter<SuitcaseAward, AbstractAwardVisualizerView>
{
public:
    using AbstractAwardVisualizerPresenter::AbstractAwardVisualizerPresenter;

private:
    // The suitcases are followed again here, so a presenter that is unsubscribed and subscribed
    // anew while a dialog is open still hears `Used`. Before the first `Wait` the list is empty
    // and this connects nothing.
    void SubscribeEvents() override
    {
        AbstractAwardVisualizerPresenter::SubscribeEvents();
        FollowSuitcases();
    }

    void UnsubscribeEvents() override { _suitcaseConnections.Clear(); }

    void OnStateChanged(VisualizerState state) override
    {
        if (state != VisualizerState::Wait)
            return AbstractAwardVisualizerPresenter::OnStateChanged(state);

        // Emptied first, so that a repeated `Wait` tracks only the suitcases that this payment
        // hands out.
        _suitcases.clear();
        Model()->ApplyAward(_suitcases);
        FollowSuitcases();
        // Called by hand because no suitcase has raised `Used` yet: it opens the first dialog, or
        // hides the visualizer at once if the award gave no suitcase.
        OnSuitcaseUsed();
    }

    void FollowSuitcases()
    {
        // Dropping the old connections first keeps a suitcase from being connected twice, which
        // would post two dialogs for one use.
        _suitcaseConnections.Clear();
        for (const Ref<Suitcase>& suitcase : _suitcases)
            _suitcaseConnections += suitcase->Used.Connect(this, &SuitcaseAwardVisualizerPresenter::OnSuitcaseUsed);
    }

    // Posts the dialog of the first unused suitcase and returns; `Used` then leads back here for
    // the next. With three suitcases the first three passes post one dialog each, and the fourth
    // finds none left. `IsUsed` must already be true when `Used` is raised, or the same dialog
    // would be posted again.
    void OnSuitcaseUsed()
    {
        for (const Ref<Suitcase>& suitcase : _suitcases)
            if (!suitcase->IsUsed())
                return Post<ShowSuitcaseDialogControlEvent>(suitcase);
        View().SetState(VisualizerState::Hide);
    }

    std::vector<Ref<Suitcase>> _suitcases;
    Connections _suitcaseConnections;
};

class SuitcaseItemsAwardVisualizerPresenter final : public SuitcaseAwardVisualizerPresenter
{
    using SuitcaseAwardVisualizerPresenter::SuitcaseAwardVisualizerPresenter;

    void SetViewFields() override
    {
        // The base presenter knows its view only as an `AbstractAwardVisualizerView`, which has no
        // item setters. The reference cast throws `std::bad_cast` if this presenter is given a
        // view of another class.
        auto& view = dynamic_cast<SuitcaseItemsAwardVisualizerView&>(View());
        if (const Ref<ItemQuantity> item = FirstItemOf(Model()))
        {
            view.SetItemType(item->GetItemType());
            view.SetQuantity(Model()->FreeCardCount());
        }
        // No fixed length fits, since the player decides how long the dialogs take;
        // `OnSuitcaseUsed` asks for `Hide` instead.
        view.SetDuration(Infinity);
    }
};

template <class TView>
class AbstractItemsAwardVisualizerPresenter : public AbstractAwardVisualizerPresenter<ItemsAward, TView>
{
    using Base = AbstractAwardVisualizerPresenter<ItemsAward, TView>;

public:
    using Base::Base;

protected:
    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        this->RefreshOn(this->Model()->Changed);
    }

    void SetViewFields() override
    {
        if (const Ref<ItemQuantity> item = FirstItemOf(this->Model()))
            this->View().SetItemType(item->GetItemType());
        SetQuantities();
        this->View().SetDuration(MessageDuration);
    }

    // Kept apart from `SetViewFields` so that `LuxuryPresenter` can replace the numbers and still
    // inherit the icon, the duration and the bar.
    virtual void SetQuantities() { this->View().SetQuantity(FirstQuantityOf(this->Model())); }

    void OnStateChanged(VisualizerState state) override
    {
        if (state != VisualizerState::Show)
            return Base::OnStateChanged(state);

        const Ref<ItemQuantity> item = FirstItemOf(this->Model());
        // An award with no items, or whose first quantity is 0, goes straight to `Idle` instead of
        // being played; the base applies and removes it there.
        if (!item || item->Quantity() == 0)
            this->View().SetState(VisualizerState::Idle);
        else if (this->Model()->GetAwardType() == AwardType::PurchaseOdd)
            GameEventSystem::Post<WarningMessageEvent>(
                StoreKeyBuilder::BuildCardsPackOddCrystalWarning(item->GetItemType(), item->Quantity()));
    }
};

using ItemsAwardVisualizerPresenter = AbstractItemsAwardVisualizerPresenter<AbstractItemsAwardVisualizerView>;

/// The first of the bars that exists.
template <class Bar, class... Others>
Handle<AbstractPlayerItemBarView> FindBar()
{
    // The order of the template arguments is the order of preference, and the result is null when
    // none of the bars is found.
    const Handle<AbstractPlayerItemBarView> bar = ViewFactory::GetView<Bar>(&CurrentPlayer());
    if constexpr (sizeof...(Others) > 0)
        return bar ? bar : FindBar<Others...>();
    else
        return bar;
}

// While the job money counter is a `DailyMissionItemCounter`, money prefers the job money bar and
// falls back to the usual two. A null item counts as `None` and ends in `Fail`, like a type
// without a bar; `VisualizerClassOf` chooses particle views only for the three types handled here.
Handle<AbstractPlayerItemBarView> GetPlayerItemBarView(const Ref<ItemQuantity>& item)
{
    switch (item ? item->GetItemType() : ItemType::None)
    {
    case ItemType::Money:
        if (Is<DailyMissionItemCounter>(CurrentPlayer().JobMoneyCounter()))
            return FindBar<PlayerHudJobMoneyBarView, PlayerHudMoneyBarView, PlayerMoneyBarView>();
        return FindBar<PlayerHudMoneyBarView, PlayerMoneyBarView>();
    case ItemType::Crystal: return FindBar<PlayerHudCrystalBarView, PlayerCrystalBarView>();
    case ItemType::Experience: return FindBar<PlayerHudExperienceBarView, PlayerExperienceBarView>();
    default: Fail("Only money, crystals and experience have a bar to fly to");
    }
}

class ParticleItemsAwardVisualizerPresenter
    : public AbstractItemsAwardVisualizerPresenter<AbstractParticleItemsAwardVisualizerView>
{
public:
    using AbstractItemsAwardVisualizerPresenter::AbstractItemsAwardVisualizerPresenter;

private:
    void SubscribeEvents() override
    {
        AbstractItemsAwardVisualizerPresenter::SubscribeEvents();
        // Pays during the animation rather than at its end. The handlers below read
        // `_playerItemBarView` when they run, so they follow a bar that was replaced after
        // subscribing.
        Listen(View().AwardApplied, [this] { Model()->ApplyAward(); });
        Listen(View().ShowItemBar, [this] {
            // The cast is null for a bar that is not a HUD bar, so such a bar is neither shown nor
            // hidden here.
            if (const auto bar = As<AbstractPlayerHudItemBarView>(_playerItemBarView))
                bar->ShowBar(false);
        });
        Listen(View().HideItemBar, [this] {
            if (const auto bar = As<AbstractPlayerHudItemBarView>(_playerItemBarView))
                bar->HideBar(false);
        });
        Listen(View().ItemParticleAnimationCompleted, [this] {
            if (_playerItemBarView)
                _playerItemBarView->DoItemAdded();
        });
        // The counter decides which money bar is preferred, so the target is looked up again when
        // it changes.
        Listen(CurrentPlayer().JobMoneyCounterChanged, [this] { UpdateItemBar(); });
    }

    void SetViewFields() override
    {
        AbstractItemsAwardVisualizerPresenter::SetViewFields();
        UpdateItemBar();
    }

    void OnStateChanged(VisualizerState state) override
    {
        // The bars may have come and gone while the award waited in the queue.
        if (state == VisualizerState::Show)
            UpdateItemBar();
        AbstractItemsAwardVisualizerPresenter::OnStateChanged(state);
    }

    void UpdateItemBar()
    {
        // A null result is stored and passed on too, which clears a target left from a bar that is
        // gone.
        _playerItemBarView = GetPlayerItemBarView(FirstItemOf(Model()));
        View().SetItemContainerBar(_playerItemBarView);
    }

    Handle<AbstractPlayerItemBarView> _playerItemBarView;
};

/// Shows the base and the bonus of a luxury award apart. Under a rounded award, both are the counts before rounding.
template <class Base>
class LuxuryPresenter final : public Base
{
    using Base::Base;

    void SetQuantities() override
    {
        // A rounded award is unwrapped to reach the luxury award inside. With a base of 80 and an
        // extra of 12 the view gets 80 and 12, even if the rounded award itself holds 100. Without
        // a luxury award all three values are set to 0.
        const Ref<RoundedItemsAward> rounded = As<RoundedItemsAward>(this->Model());
        const Ref<LuxuryItemsAward> luxury = As<LuxuryItemsAward>(rounded ? rounded->BaseAward() : this->Model());
        this->View().SetQuantity(luxury ? FirstQuantityOf(luxury->BaseAward()) : 0);
        this->View().SetExtraQuantity(luxury ? FirstQuantityOf(luxury->ExtraAward()) : 0);
        this->View().SetBonusMultiplier(luxury ? luxury->BonusMultiplier() : 0.0f);
    }
};

using LuxuryItemsAwardVisualizerPresenter = LuxuryPresenter<ItemsAwardVisualizerPresenter>;
using LuxuryParticleItemsAwardVisualizerPresenter = LuxuryPresenter<ParticleItemsAwardVisualizerPresenter>;
}

Ref<IPresenter> ComplexAwardVisualizerView::CreatePresenter()
{
    return MakeRef<ComplexAwardVisualizerPresenter>(*this);
}

Ref<IPresenter> SuitcaseAwardVisualizerView::CreatePresenter()
{
    return MakeRef<SuitcaseAwardVisualizerPresenter>(*this);
}

Ref<IPresenter> SuitcaseItemsAwardVisualizerView::CreatePresenter()
{
    return MakeRef<SuitcaseItemsAwardVisualizerPresenter>(*this);
}

// `RoundedItemsAwardVisualizerView` inherits this; its presenter then shows the quantity of the
// rounded award itself.
Ref<IPresenter> ItemsAwardVisualizerView::CreatePresenter()
{
    return MakeRef<ItemsAwardVisualizerPresenter>(*this);
}

Ref<IPresenter> LuxuryItemsAwardVisualizerView::CreatePresenter()
{
    return MakeRef<LuxuryItemsAwardVisualizerPresenter>(*this);
}

Ref<IPresenter> ParticleItemsAwardVisualizerView::CreatePresenter()
{
    return MakeRef<ParticleItemsAwardVisualizerPresenter>(*this);
}

// Serves the rounded view as well, because `LuxuryPresenter` finds out from the award whether it
// is rounded.
Ref<IPresenter> LuxuryParticleItemsAwardVisualizerView::CreatePresenter()
{
    return MakeRef<LuxuryParticleItemsAwardVisualizerPresenter>(*this);
}
}
