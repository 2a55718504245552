#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn
{
class Image;
class Label;
class Sprite;
}

namespace Autoryn::Economy
{
class ICard;
}

namespace Autoryn::Ui
{
class LocalizedText;
class SimpleButton;
}

namespace Autoryn::Presentation
{
/// Face up, or face down. `None` is face up too, for a card that is never turned.
AUTORYN_ENUM(CardViewState, None, ForwardSide, BackwardSide);
AUTORYN_ENUM(CardViewTrigger, WheelFortuneSelected, StorePurchased);

/// A card that can be pressed. The classes of one kind differ only in their template, so that one card can be in several places.
class AbstractCardButtonView : public AbstractAnimatorView, public virtual IButton
{
public:
    AUTORYN_REFLECTED(AbstractCardButtonView);

    void SetViewState(CardViewState state);
    void SetTrigger(CardViewTrigger trigger);
    virtual void SetCardCount(std::int64_t count);
    /// Marks what the player's current job is after.
    void SetIsJobCard(bool isJobCard);
    /// The picture on its face-down side; an empty name gives back the one it was made with.
    void SetBackSprite(const std::string& name);
    /// The same as a click.
    void Select();

    bool IsValid() const override;
    void SetIsValid(bool valid) override;
    bool IsPrepare() const override;
    void SetIsPrepare(bool prepare) override;

    Event<Handle<AbstractCardButtonView>> Selected;

protected:
    /// A card that has been given up may still be animated, but is silent.
    void PlaySound(const std::string& name) const;
    void OnEnabled() override;

    Handle<LocalizedText> _titleTextLabel;
    Handle<LocalizedText> _descriptionTextLabel;
    Handle<SceneObject> _cardCountRoot;

private:
    // The animation calls these.
    void WheelFortuneSelectedStart() { PlaySound("StopRoulette"); }
    void BackwardToForwardStart() { PlaySound("CardSingle"); }

    Handle<SimpleButton> _selectButton;
    Handle<Label> _cardCountLabel;
    Handle<Image> _backImage;
    Ref<Sprite> _madeBack; // The face-down picture of its template, kept at the first change
    bool _isBackChanged = false;
};

/// What a card's view is bound to: for a repair kit its item quantity, otherwise the card itself.
Ref<IEntity> GetCardViewModel(const Ref<ICard>& card);

/// The card's ordinary view; none for items other than money, crystals and repair kits. It serves as a view cache's creator.
Handle<AbstractCardButtonView> GetOrCreateCardView(const Ref<IEntity>& card);

// Both take what a card view is bound to.
std::int64_t GetRealCardCount(const Ref<IEntity>& model);
bool GetIsJobCard(const Ref<IEntity>& model);
}
