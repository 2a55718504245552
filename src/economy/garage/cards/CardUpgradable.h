#pragma once

#include "economy/garage/cards/UpgradeLevels.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

#include <algorithm>
#include <vector>

namespace Autoryn::Economy
{
class IConfig;

/// A level track that is fed with cards. The level index counts the levels reached, so the record at position i is the step
/// from level i to i + 1. Taking a level is a separate act, for which the owner pays first.
class ICardUpgradable
{
public:
    Event<int> LevelChanged;
    /// New index, previous index.
    Event<int, int> PotentialLevelChanged;
    Event<int> CardsCollectedChanged;

    int CurrentLevelIndex() const { return std::clamp(_currentLevelIndex, 0, MaxLevel()); }
    /// Leaves the potential level to the next `ApplyConfig`.
    void SetCurrentLevelIndex(int index);
    int MaxLevel() const { return static_cast<int>(_requiredCards.size()); }
    bool IsMaxLevel() const { return CurrentLevelIndex() >= MaxLevel(); }

    /// The level that the collected cards reach: as last stored, and computed afresh.
    int PotentialLevelIndex() const { return _potentialLevelIndex; }
    int GetPotentialLevelIndex() const;
    void SetPotentialLevelIndex(int index);

    /// Not yet consumed by a level.
    int CardsCollected() const { return _cardsCollected; }
    void SetCardsCollected(int count);
    void AddCards(int count);

    int RequiredToNextLevel() const { return IsMaxLevel() ? 0 : RequiredAt(CurrentLevelIndex()); }
    int CollectedToNextLevel() const { return IsMaxLevel() ? 0 : std::min(RequiredToNextLevel(), _cardsCollected); }
    /// A damaged save can hold any count, so this saturates rather than wrapping.
    int RemainToNextLevel() const;
    int CollectedAfterLastLevel() const { return IsMaxLevel() ? 0 : _cardsCollected; }
    /// Still needed for all remaining levels; negative when more are held.
    int CardsRemain() const;
    /// Consumed by all levels together.
    int CardsTotal() const;

    /// The position of the first step to come that needs cards, or -1; and that step's cards, or 0.
    int GetFirstLevelZeroFreeIndex() const;
    int GetFirstRequiredCardToNextLevelZeroFree() const;

    bool CanUpgrade() const { return !IsMaxLevel() && RemainToNextLevel() == 0; }
    /// Throws unless `CanUpgrade`.
    void Upgrade();

    /// Brings the potential level in line with newly set levels.
    void ApplyConfig(IConfig&) { SetPotentialLevelIndex(GetPotentialLevelIndex()); }

protected:
    int RequiredAt(int position) const { return _requiredCards[static_cast<size_t>(position)]; }

    std::vector<int> _requiredCards; // Per step; from the configuration, not saved
    int _currentLevelIndex = 0;
    int _potentialLevelIndex = 0;
    int _cardsCollected = 0;

private:
    int64_t RequiredFrom(int position) const;
};

/// A track with its level records. The records are null where there is no such level, and move with the next `SetLevels`.
template <class T>
class CardUpgradable : public ICardUpgradable
{
public:
    AUTORYN_REFLECTED(CardUpgradable);

    const std::vector<T>& Levels() const { return _levels; }
    void SetLevels(std::vector<T> levels)
    {
        _levels = std::move(levels);
        _requiredCards.clear();
        for (const T& level : _levels)
            _requiredCards.push_back(level.RequiredCards);
    }

    /// The last level reached.
    const T* PreviousLevel() const { return At(CurrentLevelIndex() - 1); }
    /// The same, but the first level while none is reached.
    const T* CurrentLevel() const { return At(std::max(0, CurrentLevelIndex() - 1)); }
    const T* NextLevel() const { return At(CurrentLevelIndex()); }
    const T* LastLevel() const { return At(MaxLevel() - 1); }

private:
    const T* At(int position) const
    {
        return position >= 0 && position < MaxLevel() ? &_levels[static_cast<size_t>(position)] : nullptr;
    }

    std::vector<T> _levels;
};
}
