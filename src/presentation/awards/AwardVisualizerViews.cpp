/*
 * Chooses the visualizer class for a pending award and passes the presenter's values on to the
 * widgets that play it. Item views write to a message widget; particle views also give a firework
 * tween its sprite, count and target, and luxury ones run a second tween for the bonus. In the
 * other direction, the animation and the arriving particles raise events that the presenter
 * answers. Ready views go to the interface's queue, while the parts of a complex award go to a
 * queue inside its own visualizer.
 */
#include "presentation/awards/AwardVisualizerViews.h"

#include "economy/player/awards/ComplexAward.h"
#include "economy/player/awards/SuitcaseAward.h"
#include "platform/base/Describe.h"
#include "platform/canvas/graphics/Image.h"
#include "ui/kit/base/SpriteManager.h"
#include "ui/kit/messages/MessageManager.h"
#include "ui/kit/messages/MessageVisualizers.h"
#include "ui/kit/tweens/EffectTweens.h"
#include "ui/kit/views/ViewFactory.h"
#include "ui/kit/widgets/StatusWidgets.h"

namespace Autoryn::Presentation
{
namespace
{
// Taken from the widget's own constant, so the two limits change together.
constexpr std::int64_t MaxParticleCount = AwardMessageVisualizerWidget::WholeUpTo;

// A negative quantity gives 0 and one above the limit gives the limit. Clamping in 64 bits first
// keeps a huge quantity from being cut by the cast to `int`.
int ParticleCountFor(std::int64_t quantity)
{
    return static_cast<int>(std::clamp<std::int64_t>(quantity, 0, MaxParticleCount));
}

// Inactive children are searched too, because a bar may still be hidden when the target is set.
// Null without a bar, or when the bar has no target widget.
Handle<Transform> TargetIn(const Handle<AbstractView>& bar)
{
    const auto target = bar ? bar->GetComponentInChildren<ItemContainerTargetWidget>(Search::IncludeInactive) : nullptr;
    return target ? &target->GetTransform() : nullptr;
}

// A luxury award whose multiplier is 0 counts as having no bonus, so it gets a plain visualizer.
bool HasBonus(const Ref<ItemsAward>& award)
{
    const Ref<LuxuryItemsAward> luxury = As<LuxuryItemsAward>(award);
    return luxury && luxury->BonusMultiplier() > 0.0f;
}

// Only the first item decides. Money with a bonus gets a luxury particle view, crystals with the
// same bonus a plain particle view, and a type outside the three a view without particles. The
// bonus of a rounded award is looked up in its base award, since the rounded one is only a wrapper
// around it.
const std::type_info& VisualizerClassOf(const Ref<ItemsAward>& award)
{
    const ItemType type = award->AwardItems().empty() ? ItemType::None : award->AwardItems().front()->GetItemType();
    const Ref<RoundedItemsAward> rounded = As<RoundedItemsAward>(award);
    if (type != ItemType::Money && type != ItemType::Crystal && type != ItemType::Experience)
        return rounded ? typeid(RoundedItemsAwardVisualizerView) : typeid(ItemsAwardVisualizerView);
    if (type == ItemType::Money && HasBonus(rounded ? rounded->BaseAward() : award))
        return rounded ? typeid(RoundedLuxuryParticleItemsAwardVisualizerView) : typeid(LuxuryParticleItemsAwardVisualizerView);
    return rounded ? typeid(RoundedParticleItemsAwardVisualizerView) : typeid(ParticleItemsAwardVisualizerView);
}
}

AUTORYN_REGISTER(AbstractAwardVisualizerView, AbstractVisualzerView);
AUTORYN_REGISTER(ComplexAwardVisualizerView, AbstractAwardVisualizerView);
AUTORYN_REGISTER(SuitcaseAwardVisualizerView, AbstractAwardVisualizerView);
AUTORYN_REGISTER(AbstractItemsAwardVisualizerView, AbstractAwardVisualizerView);
AUTORYN_REGISTER(ItemsAwardVisualizerView, AbstractItemsAwardVisualizerView);
AUTORYN_REGISTER(RoundedItemsAwardVisualizerView, ItemsAwardVisualizerView);
AUTORYN_REGISTER(LuxuryItemsAwardVisualizerView, AbstractItemsAwardVisualizerView);
AUTORYN_REGISTER(RoundedLuxuryItemsAwardVisualizerView, LuxuryItemsAwardVisualizerView);
AUTORYN_REGISTER(SuitcaseItemsAwardVisualizerView, AbstractItemsAwardVisualizerView);

AUTORYN_DESCRIBE(AbstractParticleItemsAwardVisualizerView, AbstractItemsAwardVisualizerView)
{
    using Self = AbstractParticleItemsAwardVisualizerView;
    type.Field("GlowImage", &Self::_glowImage).Field("OverflowGlowImage", &Self::_overflowGlowImage);
    type.Field("FireworkTween", &Self::_fireworkTween);
    // Described by name so that the animation can call them; each one raises the event its
    // presenter listens to.
    type.Method("DoShowItemBar", &Self::DoShowItemBar).Method("DoHideItemBar", &Self::DoHideItemBar);
    type.Method("DoAwardApplied", &Self::DoAwardApplied);
}

AUTORYN_REGISTER(ParticleItemsAwardVisualizerView, AbstractParticleItemsAwardVisualizerView);
AUTORYN_REGISTER(RoundedParticleItemsAwardVisualizerView, ParticleItemsAwardVisualizerView);

AUTORYN_DESCRIBE(LuxuryParticleItemsAwardVisualizerView, AbstractParticleItemsAwardVisualizerView)
{
    using Self = LuxuryParticleItemsAwardVisualizerView;
    type.Field("BonusGlowImage", &Self::_bonusGlowImage).Field("BonusOverflowGlowImage", &Self::_bonusOverflowGlowImage);
    type.Field("BonusFireworkTween", &Self::_bonusFireworkTween);
}

AUTORYN_REGISTER(RoundedLuxuryParticleItemsAwardVisualizerView, LuxuryParticleItemsAwardVisualizerView);

// The suitcase test must precede the one for `ItemsAward`, which a `SuitcaseAward` also passes.
// For items the class is known only at run time, so the view is created from its `type_info` and
// cast back to the common base.
Handle<AbstractAwardVisualizerView> GetOrCreateAwardVisualizerView(const Ref<IEntity>& award)
{
    if (Is<ComplexAward>(award))
        return ViewFactory::GetOrCreateView<ComplexAwardVisualizerView>(award);
    if (Is<SuitcaseAward>(award))
        return ViewFactory::GetOrCreateView<SuitcaseAwardVisualizerView>(award);
    if (const Ref<ItemsAward> items = As<ItemsAward>(award))
        return As<AbstractAwardVisualizerView>(ViewFactory::GetOrCreateView(VisualizerClassOf(items), award));
    return nullptr;
}

void QueueAwardViews(const std::vector<Handle<AbstractAwardVisualizerView>>& views)
{
    for (const Handle<AbstractAwardVisualizerView>& view : views)
        QueueAwardView(view, false);
}

void QueueAwardView(const Handle<AbstractAwardVisualizerView>& view, bool isOfTheDrive)
{
    MessageManager::Instance().GetAwardMessageWidget().AddMessage(view, isOfTheDrive);
}

void ComplexAwardVisualizerView::SetAwardViews(const std::vector<Handle<AbstractAwardVisualizerView>>& views)
{
    // The parts join this visualizer's own queue, not that of `MessageManager`, so the whole
    // complex award takes one place among the player's awards.
    for (const Handle<AbstractAwardVisualizerView>& view : views)
        Visualizer<VisualizerQueueVisualizerWidget>().Queue().AddMessage(view);
}

void AbstractItemsAwardVisualizerView::SetItemType(ItemType type)
{
    Visualizer<AwardMessageVisualizerWidget>().SetItemType(type);
}

void AbstractItemsAwardVisualizerView::SetQuantity(std::int64_t quantity)
{
    Visualizer<AwardMessageVisualizerWidget>().SetQuantity(quantity);
}

void AbstractItemsAwardVisualizerView::SetDuration(float duration)
{
    Visualizer<AwardMessageVisualizerWidget>().SetDuration(duration);
}

// A fraction of a percent rounds up: 0.151 reads 16. 0.15f comes to just over 15, drops to about
// 14.9999 and reads 15, and 0 stays 0.
void AbstractItemsAwardVisualizerView::SetBonusMultiplier(float multiplier)
{
    // The margin keeps a float such as 0.15f, which lies just above 15%, from reading 16.
    Visualizer<BonusAwardMessageVisualizerWidget>().SetBonusInPercent(CeilToInt(multiplier * 100.0f - 1e-4f));
}

void AbstractItemsAwardVisualizerView::SetExtraQuantity(std::int64_t quantity)
{
    Visualizer<BonusAwardMessageVisualizerWidget>().SetBonusQuantity(quantity);
}

void AbstractParticleItemsAwardVisualizerView::SetItemType(ItemType type)
{
    AbstractItemsAwardVisualizerView::SetItemType(type);
    const Ref<Sprite> icon = SpriteManager::GetItemIconSprite(type);
    _overflowGlowImage->SetSprite(icon);
    _glowImage->SetSprite(icon);
    _fireworkTween->ChangeParticleSprite(icon);
}

void AbstractParticleItemsAwardVisualizerView::SetQuantity(std::int64_t quantity)
{
    // Only the number of particles is limited; the widget still gets the full quantity.
    _fireworkTween->SetParticleCount(ParticleCountFor(quantity));
    AbstractItemsAwardVisualizerView::SetQuantity(quantity);
}

void AbstractParticleItemsAwardVisualizerView::SetItemContainerBar(const Handle<AbstractView>& bar)
{
    _fireworkTween->SetTargetPosition(TargetIn(bar));
}

void AbstractParticleItemsAwardVisualizerView::OnEnabled()
{
    AbstractItemsAwardVisualizerView::OnEnabled();
    // On this event the presenter calls `DoItemAdded` on the bar, once for each particle that
    // arrives.
    _whileEnabled += _fireworkTween->ChildAnimationCompleted.Connect([this] { ItemParticleAnimationCompleted.Raise(); });
}

void LuxuryParticleItemsAwardVisualizerView::SetItemType(ItemType type)
{
    AbstractParticleItemsAwardVisualizerView::SetItemType(type);
    // Takes whatever sprite the bonus glow holds at this moment, so a subclass that wants another
    // picture must set the glow before calling this.
    _bonusFireworkTween->ChangeParticleSprite(_bonusGlowImage->GetSprite());
}

void LuxuryParticleItemsAwardVisualizerView::SetExtraQuantity(std::int64_t quantity)
{
    AbstractParticleItemsAwardVisualizerView::SetExtraQuantity(quantity);
    // Each burst has its own limit, so base and bonus together may fly up to twice
    // `MaxParticleCount`.
    _bonusFireworkTween->SetParticleCount(ParticleCountFor(quantity));
}

void LuxuryParticleItemsAwardVisualizerView::SetItemContainerBar(const Handle<AbstractView>& bar)
{
    AbstractParticleItemsAwardVisualizerView::SetItemContainerBar(bar);
    _bonusFireworkTween->SetTargetPosition(TargetIn(bar));
}

void LuxuryParticleItemsAwardVisualizerView::OnEnabled()
{
    AbstractParticleItemsAwardVisualizerView::OnEnabled();
    // Raises the same event as the base burst, so the bar reacts to both: 3 base and 2 bonus
    // particles raise it five times.
    _whileEnabled += _bonusFireworkTween->ChildAnimationCompleted.Connect([this] { ItemParticleAnimationCompleted.Raise(); });
}

void RoundedLuxuryParticleItemsAwardVisualizerView::SetItemType(ItemType type)
{
    const Ref<Sprite> icon = SpriteManager::GetItemIconSprite(type);
    _bonusOverflowGlowImage->SetSprite(icon);
    _bonusGlowImage->SetSprite(icon);
    // Comes last because the base method copies the bonus glow's sprite into the bonus tween;
    // called earlier, it would pick up the previous picture.
    LuxuryParticleItemsAwardVisualizerView::SetItemType(type);
}
}
