/*
 * Shows cards that level up a vehicle or one of its components. A shared presenter finds the
 * card's target in Initialize and from then on reads that target's upgrade track for levels,
 * requirements and collected cards. The view sends them to a progress bar and to an unlock label,
 * whose text key each kind of card supplies. Collected cards are set at once on initialization and
 * activation, while later changes start from what the bar shows. Initialize must run before the
 * other steps, since they all rely on the target.
 */
#include "presentation/cards/UpgradableCardButtonViews.h"

#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/cards/Cards.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "presentation/cards/CardButtonPresenter.h"
#include "ui/kit/base/AnimatorStateSaver.h"
#include "ui/kit/base/LocalizedText.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/widgets/QuantityWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
/// Levels at the start that cost no cards count as reached.
int GetCurrentLevelIndex(const ICardUpgradable& track)
{
    // At index 0 the first free index is taken instead, but never less than 0. So 0 with a free
    // index of 2 gives 2, 0 with -1 gives 0, and a current index of 3 stays 3.
    return track.CurrentLevelIndex() == 0 ? std::max(track.GetFirstLevelZeroFreeIndex(), 0) : track.CurrentLevelIndex();
}

/// `TTarget` is the vehicle or component that the card levels and unlocks.
template <class TCard, class TTarget, class TView>
class AbstractUpgradableCardButtonPresenter : public AbstractCardButtonPresenter<TCard, TView>
{
    using Base = AbstractCardButtonPresenter<TCard, TView>;

public:
    using Base::Base;

protected:
    virtual Ref<TTarget> FindTarget() const = 0;
    // The level written into the unlock label. Derived presenters may shift it without touching
    // the comparison in OnPotentialLevelChanged, which uses the event's own numbers.
    virtual int GetPotentialLevelIndex() const { return Track().PotentialLevelIndex(); }

    // Dereferences the target, so it may not be called before Initialize has set it.
    const ICardUpgradable& Track() const { return _target->Upgradable(); }

    void Initialize() override
    {
        // Comes before SetCollected, which already reads the track through the target.
        _target = FindTarget();
        SetCollected(true);
    }

    void SubscribeEvents() override
    {
        Base::SubscribeEvents();
        this->Listen(Track().PotentialLevelChanged, [this](int level, int old) { OnPotentialLevelChanged(level, old); });
        this->Follow(Track().CardsCollectedChanged, [this] { OnTrackChanged(); });
        this->Follow(Track().LevelChanged, [this] { OnTrackChanged(); });
        this->Listen(_target->Unlocked, [this] {
            // Unlike the followed events, this handler and the one for the potential level ask
            // CanSet themselves before they touch the view.
            if (this->CanSet())
                this->View().SetUnlockLabelTrigger(UnlockLabelTrigger::Unlocked);
        });
    }

    void SetViewFields() override
    {
        Base::SetViewFields();
        this->View().SetPotentialLevel(GetPotentialLevelIndex());
        this->View().SetRequiredCardToNextLevel(Track().GetFirstRequiredCardToNextLevelZeroFree());
    }

    void OnIsActiveChanged(bool isActive) override
    {
        Base::OnIsActiveChanged(isActive);
        if (isActive)
            SetCollected(true);
    }

    Ref<TTarget> _target; // Held, because a new configuration may take it from the card

private:
    void SetCollected(bool immediate)
    {
        // Two values for one bar: the plain count of cards since the last level, and the position
        // on a scale that runs across the levels.
        this->View().SetCollectedCardToNextLevel(Track().CollectedAfterLastLevel(), immediate);
        this->View().SetCollectedCardProgressToNextLevel(GetCollectedCardProgress(Track()), immediate);
    }

    void OnTrackChanged()
    {
        SetCollected(false);
        // The requirement is sent again together with the count, because a new level can ask for
        // another number of cards.
        this->View().SetRequiredCardToNextLevel(Track().GetFirstRequiredCardToNextLevelZeroFree());
    }

    void OnPotentialLevelChanged(int level, int old)
    {
        // A locked target announces itself through Unlocked, so its level changes leave the label
        // alone.
        if (!this->CanSet() || _target->IsLocked())
            return;

        // The number goes in before the trigger, so that the label's new text finds the right
        // level.
        this->View().SetPotentialLevel(GetPotentialLevelIndex());
        const int current = GetCurrentLevelIndex(Track());
        // Fires only when the potential level leaves the current one. With current level 3, a
        // change from 3 to 4 fires it, while one from 4 to 5 does not, since a level was already
        // waiting.
        if (old == current && current < level)
            this->View().SetUnlockLabelTrigger(UnlockLabelTrigger::LevelUnlocked);
    }
};

class BaseVehicleSaleInfoCardButtonPresenter final
    : public AbstractUpgradableCardButtonPresenter<VehicleCard, VehicleSaleInfo, AbstractVehicleSaleInfoCardButtonView>
{
    using AbstractUpgradableCardButtonPresenter::AbstractUpgradableCardButtonPresenter;

    Ref<VehicleSaleInfo> FindTarget() const override { return Model()->Vehicle(); }

    void Initialize() override
    {
        AbstractUpgradableCardButtonPresenter::Initialize();
        // Only once: the vehicle changes often, and a suitcase shows another count while the card is face down.
        View().SetCardCount(Model()->Count());
    }

    void SubscribeEvents() override
    {
        AbstractUpgradableCardButtonPresenter::SubscribeEvents();
        // Refreshes every field in SetViewFields, which is why the card count is kept out of that
        // method.
        RefreshOn(_target->Changed);
    }

    void SetViewFields() override
    {
        AbstractUpgradableCardButtonPresenter::SetViewFields();
        View().SetCarId(_target->Id());
    }
};

class BaseVehicleUpgradeCardButtonPresenter final
    : public AbstractUpgradableCardButtonPresenter<VehicleUpgradeCard, VehicleComponent, AbstractVehicleUpgradeCardButtonView>
{
    using AbstractUpgradableCardButtonPresenter::AbstractUpgradableCardButtonPresenter;

    Ref<VehicleComponent> FindTarget() const override { return Model()->UpgradeCategory(); }
    // One below the track's index, so a potential index of 4 is shown as 3. Both places that fill
    // the label go through this override.
    int GetPotentialLevelIndex() const override { return Track().PotentialLevelIndex() - 1; }

    void SetViewFields() override
    {
        AbstractUpgradableCardButtonPresenter::SetViewFields();
        // Set with the other fields here, so each refresh writes the count again, unlike on the
        // vehicle card.
        View().SetCardCount(Model()->Count());
        View().SetCarId(_target->CarId());
        View().SetUpgradeType(_target->ComponentType());
    }
};
}

AUTORYN_DESCRIBE(AbstractUpgradableCardButtonView, AbstractCardButtonView)
{
    using Self = AbstractUpgradableCardButtonView;
    type.Field("UnlockInfoLabel", &Self::_unlockInfoLabel)
        .Field("CardUpgradableProgressBarWidget", &Self::_cardUpgradableProgressBarWidget);
    type.Method("PlayUnlockLevelSound", &Self::PlayUnlockLevelSound);
}

AUTORYN_DESCRIBE(AbstractVehicleSaleInfoCardButtonView, AbstractUpgradableCardButtonView)
{
    type.Field("CarIconImage", &AbstractVehicleSaleInfoCardButtonView::_carIconImage);
}

AUTORYN_DESCRIBE(AbstractVehicleUpgradeCardButtonView, AbstractUpgradableCardButtonView)
{
    type.Field("IconImage", &AbstractVehicleUpgradeCardButtonView::_iconImage);
}

// The views of one kind inherit the same presenter and setters, so a change to the abstract view
// reaches all three.
AUTORYN_REGISTER(VehicleSaleInfoCardButtonView, AbstractVehicleSaleInfoCardButtonView);
AUTORYN_REGISTER(VehicleSaleInfoCardCloneButtonView, AbstractVehicleSaleInfoCardButtonView);
AUTORYN_REGISTER(VehicleSaleInfoCardUpgradeButtonView, AbstractVehicleSaleInfoCardButtonView);
AUTORYN_REGISTER(VehicleUpgradeCardButtonView, AbstractVehicleUpgradeCardButtonView);
AUTORYN_REGISTER(VehicleUpgradeCardCloneButtonView, AbstractVehicleUpgradeCardButtonView);
AUTORYN_REGISTER(VehicleUpgradeCardUpgradeButtonView, AbstractVehicleUpgradeCardButtonView);

// Places the track on a scale of two units per level: twice the level index, plus the share of
// cards collected, which is capped at 1. At level 3 with 5 of 20 cards the result is 6.25, and
// with 20 or more it is 7. Level 4 starts at 8, so gaining a level moves the value forward even
// though the card count starts afresh.
float GetCollectedCardProgress(const ICardUpgradable& track)
{
    const int current = GetCurrentLevelIndex(track);
    // At the highest level there is nothing left to collect, so the bar counts as full: a maximum
    // of 10 gives 21, the same as twice the level plus a full share.
    if (current >= track.MaxLevel())
        return static_cast<float>(2 * track.MaxLevel() + 1);

    // Where no further level needs cards, any card fills the bar.
    const int required = std::max(track.GetFirstRequiredCardToNextLevelZeroFree(), 1);
    // The division is done in floats; with integers, any partly filled level would come out as 0.
    return static_cast<float>(2 * current) +
           std::min(static_cast<float>(track.CollectedAfterLastLevel()) / static_cast<float>(required), 1.0f);
}

void AbstractUpgradableCardButtonView::SetUnlockLabelTrigger(UnlockLabelTrigger trigger)
{
    Saver().SetTrigger(EnumName(trigger));
    // The key comes from the derived view, so vehicles and components have their own wording for
    // the same trigger.
    _unlockInfoLabel->SetSourceString(UnlockInfoKey(trigger));
}

void AbstractUpgradableCardButtonView::SetPotentialLevel(int level)
{
    _unlockInfoLabel->AddParameter(TextParameters::Num1, level);
}

void AbstractUpgradableCardButtonView::SetRequiredCardToNextLevel(int count)
{
    _cardUpgradableProgressBarWidget->SetRequiredValue(count);
}

void AbstractUpgradableCardButtonView::SetCollectedCardToNextLevel(int count, bool immediate)
{
    CardUpgradableProgressBarWidget& bar = *_cardUpgradableProgressBarWidget;
    // The first argument is where the bar starts and the second where it ends. Immediate makes
    // them equal, so nothing moves; otherwise a bar showing 3 goes from 3 to a new count of 5.
    bar.SetContent(immediate ? count : bar.CurrentValue(), count);
}

void AbstractUpgradableCardButtonView::SetCollectedCardProgressToNextLevel(float progress, bool immediate)
{
    CardUpgradableProgressBarWidget& bar = *_cardUpgradableProgressBarWidget;
    // Starts and ends like the count above, but on the scale of GetCollectedCardProgress. Going
    // from a full level 3 to level 4 with 2 of 10 cards runs from 7 to 8.2.
    bar.SetProgressContent(immediate ? progress : bar.CurrentProgressBarValue(), progress);
}

void AbstractVehicleSaleInfoCardButtonView::SetCarId(const std::string& carId)
{
    const std::string name = GarageKeyBuilder::BuildVehicleNameKey(carId);
    _carIconImage->SetSprite(SpriteManager::GetCarIconSpriteById(carId));
    _titleTextLabel->SetSourceString(name);
    // The description gets the same name key as the title, so both name the same vehicle.
    _descriptionTextLabel->AddParameter(TextParameters::Text1, name);
}

std::string AbstractVehicleSaleInfoCardButtonView::UnlockInfoKey(UnlockLabelTrigger trigger) const
{
    return PlayerKeyBuilder::BuildVehicleSaleInfoCardUnlockInfoLabelKey(trigger);
}

Ref<IPresenter> AbstractVehicleSaleInfoCardButtonView::CreatePresenter()
{
    return MakeRef<BaseVehicleSaleInfoCardButtonPresenter>(*this);
}

void AbstractVehicleUpgradeCardButtonView::SetCarId(const std::string& carId)
{
    // The title names the vehicle that the component belongs to; the component itself appears in
    // the description and the icon.
    _titleTextLabel->SetSourceString(GarageKeyBuilder::BuildVehicleNameKey(carId));
}

void AbstractVehicleUpgradeCardButtonView::SetUpgradeType(VehicleComponentType type)
{
    _descriptionTextLabel->AddParameter(TextParameters::Text1, GarageKeyBuilder::BuildVehicleComponentTypeKey(type));
    _iconImage->SetSprite(SpriteManager::GetComponentIconSprite(type));
}

std::string AbstractVehicleUpgradeCardButtonView::UnlockInfoKey(UnlockLabelTrigger trigger) const
{
    return PlayerKeyBuilder::BuildVehicleUpgradeCardUnlockInfoLabelKey(trigger);
}

Ref<IPresenter> AbstractVehicleUpgradeCardButtonView::CreatePresenter()
{
    return MakeRef<BaseVehicleUpgradeCardButtonPresenter>(*this);
}
}
