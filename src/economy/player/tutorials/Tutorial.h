#pragma once

#include "economy/player/tutorials/TutorialType.h"
#include "platform/base/Event.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
class ICard;
class Suitcase;

/// A guided step that is offered once. It decides when it may start and what its screens point at, not what is shown.
class Tutorial : public virtual Object
{
public:
    AUTORYN_REFLECTED(Tutorial);

    /// Raised before it becomes active, while what came before it can still be saved.
    Event<> Starting;
    Event<> Started;
    Event<> Completed;
    Event<> Reseted;

    Tutorial() = default;
    Tutorial(TutorialType type, bool isCompleted) : _tutorialType(type), _isCompleted(isCompleted) {}

    TutorialType GetTutorialType() const { return _tutorialType; }
    bool IsCompleted() const { return _isCompleted; }
    bool IsInProgress() const { return _isInProgress; }
    /// Silent, and leaves a running tutorial active.
    void SetIsCompleted(bool isCompleted) { _isCompleted = isCompleted; }

    bool CanStart() const;
    bool CanComplete() const;
    virtual bool CanSkip() const { return true; }

    virtual void StartTutorial();
    virtual void CompleteTutorial();
    /// Makes it wait again, from any state; selections and gifts stay.
    void ResetTutorial();

protected:
    /// The kind's own start condition.
    virtual bool InternalCanStart() const { return true; }

    template <class T>
    static void DescribeSaved(TypeBuilder<T>& type, std::string_view fullName)
    {
        type.FullName(fullName)
            .Saved("0", "IsCompleted", &Tutorial::_isCompleted)
            .Saved("1", "TutorialType", &Tutorial::_tutorialType);
    }

    TutorialType _tutorialType = TutorialType::None;
    bool _isCompleted = false;

private:
    bool _isInProgress = false;
};

/// A tutorial that gives the player, once, a suitcase with exactly what it asks them to spend.
class ITutorialWithSuitcase : public Tutorial
{
public:
    using Tutorial::Tutorial;

    const Ref<Suitcase>& TutorialAwardSuitcase() const { return _tutorialAwardSuitcase; }
    bool IsSuitcaseAlreadyGifted() const { return _isSuitcaseAlreadyGifted; }
    void SetIsSuitcaseAlreadyGifted(bool isGifted) { _isSuitcaseAlreadyGifted = isGifted; }

    bool CanSkip() const override { return !_tutorialAwardSuitcase; }
    void CompleteTutorial() override;

protected:
    /// Gives what is needed for the card's next level, unless the gift was already given. The card may be empty.
    void GiveSuitcaseFor(const Ref<ICard>& card);

    bool _isSuitcaseAlreadyGifted = false;

private:
    Ref<Suitcase> _tutorialAwardSuitcase;
};

/// Stands for the tutorial types that have no model of their own; it never starts.
class TutorialStub : public Tutorial
{
public:
    AUTORYN_REFLECTED(TutorialStub);
    using Tutorial::Tutorial;

protected:
    bool InternalCanStart() const override { return false; }
};

/// Offered while the game cannot be saved to the cloud.
class CloudTutorial : public Tutorial
{
public:
    AUTORYN_REFLECTED(CloudTutorial);
    using Tutorial::Tutorial;

protected:
    bool InternalCanStart() const override;
};

class InMissionRestartTutorial : public Tutorial
{
public:
    AUTORYN_REFLECTED(InMissionRestartTutorial);
    using Tutorial::Tutorial;

    bool CanSkip() const override { return false; }
};

/// A tutorial whose screens point at one model, found when it starts and forgotten when it completes.
template <class Target>
class SelectingTutorial : public Tutorial
{
public:
    using Tutorial::Tutorial;

    void StartTutorial() override
    {
        _selection = FindSelection();
        Tutorial::StartTutorial();
    }

    void CompleteTutorial() override
    {
        _selection.Reset();
        Tutorial::CompleteTutorial();
    }

protected:
    virtual Ref<Target> FindSelection() const = 0;
    bool InternalCanStart() const override { return static_cast<bool>(FindSelection()); }

    Ref<Target> _selection;
};
}
