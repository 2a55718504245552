/*
 * Moves a tutorial through its states of waiting, in progress and completed, and keeps the
 * player's active tutorial in step with them. Starting or completing from the wrong state does
 * nothing in the base class, and derived classes add their targets and gifts around these calls.
 */
#include "economy/player/tutorials/Tutorial.h"

#include "economy/core/Ports.h"
#include "economy/player/Player.h"
#include "economy/player/awards/Suitcase.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.Tutorial");
}

AUTORYN_DESCRIBE(TutorialStub, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.TutorialStub");
}

AUTORYN_DESCRIBE(CloudTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.CloudTutorial");
}

AUTORYN_DESCRIBE(InMissionRestartTutorial, Tutorial)
{
    DescribeSaved(type, "Autoryn.Economy.Existing.InMissionRestartTutorial");
}

bool Tutorial::CanStart() const
{
    // The kind's own condition comes last, as it may search through packs or vehicles.
    return !_isCompleted && !_isInProgress && !CurrentPlayer().IsInTutorial() && InternalCanStart();
}

bool Tutorial::CanComplete() const
{
    return !_isCompleted && _isInProgress && CurrentPlayer().ActiveTutorial() == this;
}

void Tutorial::StartTutorial()
{
    if (_isCompleted || _isInProgress)
        return;
    // Holds a reference until the method returns, in case a handler drops the last other one.
    const auto keepAlive = RefOf(this);
    Starting.Raise();
    CurrentPlayer().SetActiveTutorial(this);
    _isInProgress = true;
    Started.Raise();
}

void Tutorial::CompleteTutorial()
{
    if (_isCompleted || !_isInProgress)
        return;
    const auto keepAlive = RefOf(this);
    // Cleared before Completed is raised, so a handler can already start the next tutorial.
    CurrentPlayer().SetActiveTutorial(nullptr);
    _isCompleted = true;
    _isInProgress = false;
    Completed.Raise();
}

void Tutorial::ResetTutorial()
{
    const auto keepAlive = RefOf(this);
    // Another tutorial that is active now must not be cut off.
    if (Player& player = CurrentPlayer(); player.ActiveTutorial() == this)
        player.SetActiveTutorial(nullptr);
    _isCompleted = false;
    _isInProgress = false;
    Reseted.Raise();
}

void ITutorialWithSuitcase::CompleteTutorial()
{
    // Takes back the gift; the member is emptied first, so CanSkip allows skipping again.
    if (const auto gift = std::exchange(_tutorialAwardSuitcase, nullptr))
        CurrentPlayer().RemoveSuitcase(gift);
    // Set even if no gift was made, so none can follow after a reset.
    _isSuitcaseAlreadyGifted = true;
    Tutorial::CompleteTutorial();
}

void ITutorialWithSuitcase::GiveSuitcaseFor(const Ref<ICard>& card)
{
    if (!card || _isSuitcaseAlreadyGifted)
        return;
    Player& player = CurrentPlayer();
    _tutorialAwardSuitcase = player.CreateSpecialSuitcase(card);
    if (_tutorialAwardSuitcase)
        player.AddSuitcase(_tutorialAwardSuitcase);
}

bool CloudTutorial::InternalCanStart() const
{
    return Ports::Instance().IsCloudStoreSet && !Ports::Instance().CanSavePlayer();
}
}
