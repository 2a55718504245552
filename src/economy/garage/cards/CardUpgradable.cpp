/*
 * Does the arithmetic of a level track: how many cards the coming steps need, how far the held
 * cards reach, and what taking a level consumes. The setters raise events only when the stored
 * value changes, while Upgrade updates its fields first and then raises its two events. Step costs
 * come from SetLevels and are not saved, so the levels must be set before results that depend on
 * them are read.
 */
#include "economy/garage/cards/CardUpgradable.h"

#include "platform/base/Describe.h"
#include "platform/base/Error.h"

#include <limits>
#include <numeric>

namespace Autoryn::Economy
{
namespace
{
int Saturate(int64_t count)
{
    return static_cast<int>(std::clamp<int64_t>(count, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}

template <class T>
void CardUpgradable<T>::Describe(TypeBuilder<CardUpgradable>& type)
{
    type.Saved("0", "_currentLevelIndex", &CardUpgradable::_currentLevelIndex)
        .Saved("1", "_potentialLevelIndex", &CardUpgradable::_potentialLevelIndex)
        .Saved("2", "_cardsCollected", &CardUpgradable::_cardsCollected);
}

AUTORYN_REGISTER_INSTANCE(CardUpgradable<UpgradeLevel>);
AUTORYN_REGISTER_INSTANCE(CardUpgradable<UpgradeCategoryLevel>);
AUTORYN_REGISTER_INSTANCE(CardUpgradable<VehicleSaleInfoLevel>);

void ICardUpgradable::SetCurrentLevelIndex(int index)
{
    if (std::exchange(_currentLevelIndex, index) != index)
        LevelChanged.Raise(index);
}

int ICardUpgradable::GetPotentialLevelIndex() const
{
    // With steps of 2, 5 and 10 cards, level 0 and 8 cards held, 2 and 5 are paid, 1 is left, and
    // the result is 2. A step that needs 0 cards is passed even with none held.
    int index = CurrentLevelIndex();
    for (int64_t cards = _cardsCollected; index < MaxLevel() && cards >= RequiredAt(index); ++index)
        cards -= RequiredAt(index);
    return index;
}

void ICardUpgradable::SetPotentialLevelIndex(int index)
{
    if (const int previous = std::exchange(_potentialLevelIndex, index); previous != index)
        PotentialLevelChanged.Raise(index, previous);
}

void ICardUpgradable::SetCardsCollected(int count)
{
    if (std::exchange(_cardsCollected, count) == count)
        return;
    // Updated before the event, so listeners of CardsCollectedChanged read a matching potential
    // level.
    SetPotentialLevelIndex(GetPotentialLevelIndex());
    CardsCollectedChanged.Raise(_cardsCollected);
}

void ICardUpgradable::AddCards(int count)
{
    // The sum is taken in 64 bits: at 2147483647 cards, adding 10 leaves the count as it is and
    // raises nothing.
    SetCardsCollected(Saturate(int64_t{_cardsCollected} + count));
}

int64_t ICardUpgradable::RequiredFrom(int position) const
{
    // The 64-bit start value makes the whole sum 64-bit.
    return std::accumulate(_requiredCards.begin() + position, _requiredCards.end(), int64_t{0});
}

int ICardUpgradable::RemainToNextLevel() const
{
    return Saturate(int64_t{RequiredToNextLevel()} - CollectedToNextLevel());
}

int ICardUpgradable::CardsRemain() const
{
    // At level 1 of steps 2, 5 and 10 with 4 cards held, this is 15 - 4 = 11.
    return Saturate(RequiredFrom(CurrentLevelIndex()) - CollectedAfterLastLevel());
}

int ICardUpgradable::CardsTotal() const
{
    return Saturate(RequiredFrom(0));
}

int ICardUpgradable::GetFirstLevelZeroFreeIndex() const
{
    for (int position = CurrentLevelIndex(); position < MaxLevel(); ++position)
        if (RequiredAt(position) > 0)
            return position;
    return -1;
}

int ICardUpgradable::GetFirstRequiredCardToNextLevelZeroFree() const
{
    const int position = GetFirstLevelZeroFreeIndex();
    return position < 0 ? 0 : RequiredAt(position);
}

void ICardUpgradable::Upgrade()
{
    if (!CanUpgrade())
        Fail("Can not upgrade");

    // Listeners see the finished step. A potential level in line with the levels keeps its value; one left behind by new
    // levels is brought in line, without an event.
    _cardsCollected -= RequiredToNextLevel();
    // Must follow the subtraction, which reads the step cost at the old level. The local copy
    // keeps the event's value fixed even if a card listener moves the level.
    const int reached = _currentLevelIndex = CurrentLevelIndex() + 1;
    _potentialLevelIndex = GetPotentialLevelIndex();
    CardsCollectedChanged.Raise(_cardsCollected);
    LevelChanged.Raise(reached);
}
}
