#pragma once

#include "economy/core/entities/IEntity.h"
#include "economy/garage/cards/CardKind.h"

namespace Autoryn::Economy
{
/// A unit of reward, from a suitcase or the store.
class ICard : public virtual IEntity
{
public:
    virtual CardKind GetCardKind() const = 0;
    /// How many cards this object stands for.
    virtual int Count() const = 0;

    /// False once the vehicle or part that the card is for has left the game.
    virtual bool HasTarget() const { return true; }

    /// Gives the card's content to the player and counts it as granted.
    virtual void Apply() = 0;
    /// Whether the other card, which may be empty, offers the same thing.
    virtual bool CanMerge(const Ref<ICard>& otherCard) const = 0;
    /// Folds in a card that can merge.
    virtual void Merge(const Ref<ICard>& otherCard) = 0;
};
}
