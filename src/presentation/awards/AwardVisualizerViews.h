#pragma once

#include "economy/player/items/ItemType.h"
#include "presentation/runtime/VisualizerView.h"

namespace Autoryn
{
class Image;
}

namespace Autoryn::Ui
{
class FireworkTween;
}

namespace Autoryn::Presentation
{
/// Plays one of the player's pending awards. Its presenter pays the award, and removes it once the visualizer is idle again.
class AbstractAwardVisualizerView : public AbstractVisualzerView
{
};

/// The visualizer that suits the award's class and first item; none for an award that has nothing to show.
/// It serves as a view cache's creator.
Handle<AbstractAwardVisualizerView> GetOrCreateAwardVisualizerView(const Ref<IEntity>& award);

/// Hands the visualizers, in order, to the interface's queue of awards.
void QueueAwardViews(const std::vector<Handle<AbstractAwardVisualizerView>>& views);
/// Hands one to the queue; one of the drive itself plays under the dialogs.
void QueueAwardView(const Handle<AbstractAwardVisualizerView>& view, bool isOfTheDrive);

/// Plays the parts of a `ComplexAward` one after another.
class ComplexAwardVisualizerView final : public AbstractAwardVisualizerView
{
public:
    void SetAwardViews(const std::vector<Handle<AbstractAwardVisualizerView>>& views);

private:
    Ref<IPresenter> CreatePresenter() override;
};

/// Shows nothing itself: it waits while the award's suitcases are being opened.
class SuitcaseAwardVisualizerView final : public AbstractAwardVisualizerView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// An icon with a number that counts up.
class AbstractItemsAwardVisualizerView : public AbstractAwardVisualizerView
{
public:
    virtual void SetItemType(ItemType type);
    virtual void SetQuantity(std::int64_t quantity);
    /// Seconds.
    void SetDuration(float duration);

    // Only for the luxury kinds, whose widget has a bonus part.
    void SetBonusMultiplier(float multiplier);
    virtual void SetExtraQuantity(std::int64_t quantity);
};

class ItemsAwardVisualizerView : public AbstractItemsAwardVisualizerView
{
    Ref<IPresenter> CreatePresenter() override;
};

class RoundedItemsAwardVisualizerView final : public ItemsAwardVisualizerView
{
};

class LuxuryItemsAwardVisualizerView : public AbstractItemsAwardVisualizerView
{
    Ref<IPresenter> CreatePresenter() override;
};

class RoundedLuxuryItemsAwardVisualizerView final : public LuxuryItemsAwardVisualizerView
{
};

class SuitcaseItemsAwardVisualizerView final : public AbstractItemsAwardVisualizerView
{
    Ref<IPresenter> CreatePresenter() override;
};

/// Flies one icon for each unit, up to a limit, into the player's bar of that item.
class AbstractParticleItemsAwardVisualizerView : public AbstractItemsAwardVisualizerView
{
public:
    AUTORYN_REFLECTED(AbstractParticleItemsAwardVisualizerView);

    void SetItemType(ItemType type) override;
    void SetQuantity(std::int64_t quantity) override;
    /// Without a bar nothing flies.
    virtual void SetItemContainerBar(const Handle<AbstractView>& bar);

    // The animation raises these three.
    Event<> ShowItemBar;
    Event<> AwardApplied;
    Event<> HideItemBar;
    Event<> ItemParticleAnimationCompleted; // A particle has arrived

protected:
    void OnEnabled() override;

private:
    void DoShowItemBar() { ShowItemBar.Raise(); }
    void DoAwardApplied() { AwardApplied.Raise(); }
    void DoHideItemBar() { HideItemBar.Raise(); }

    Handle<Image> _glowImage;
    Handle<Image> _overflowGlowImage;
    Handle<FireworkTween> _fireworkTween;
};

class ParticleItemsAwardVisualizerView : public AbstractParticleItemsAwardVisualizerView
{
    Ref<IPresenter> CreatePresenter() override;
};

class RoundedParticleItemsAwardVisualizerView final : public ParticleItemsAwardVisualizerView
{
};

/// Flies the bonus as a second burst, with the picture that the template gives its glow.
class LuxuryParticleItemsAwardVisualizerView : public AbstractParticleItemsAwardVisualizerView
{
public:
    AUTORYN_REFLECTED(LuxuryParticleItemsAwardVisualizerView);

    void SetItemType(ItemType type) override;
    void SetExtraQuantity(std::int64_t quantity) override;
    void SetItemContainerBar(const Handle<AbstractView>& bar) override;

protected:
    Handle<Image> _bonusGlowImage;
    Handle<Image> _bonusOverflowGlowImage;

private:
    Ref<IPresenter> CreatePresenter() override;
    void OnEnabled() override;

    Handle<FireworkTween> _bonusFireworkTween;
};

/// Its bonus flies with the item's own icon.
class RoundedLuxuryParticleItemsAwardVisualizerView final : public LuxuryParticleItemsAwardVisualizerView
{
public:
    void SetItemType(ItemType type) override;
};
}
