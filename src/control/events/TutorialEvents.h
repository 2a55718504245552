#pragma once

#include "control/events/DialogEvents.h"
#include "economy/player/tutorials/TutorialType.h"
#include "platform/base/OrderedMap.h"

// What a tutorial points at. The events only carry these from one screen to another.
namespace Autoryn::Ui
{
class IButton;
class ITooltipTutorialTarget;
}

namespace Autoryn::Control
{
// clang-format off
struct CompleteTutorialControlEvent : Economy::AbstractControlEvent {};
struct ResetTutorialControlEvent : Economy::AbstractControlEvent {};
struct WaitTutorialControlEvent : Economy::AbstractControlEvent {};
// clang-format on

struct StartTutorialControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(StartTutorialControlEvent);
    explicit StartTutorialControlEvent(Economy::TutorialType tutorialType) : TutorialType(tutorialType) {}

    Economy::TutorialType TutorialType;
};

/// Only tutorial transitions accept a wrapped event.
struct InTutorialControlEvent : Economy::AbstractControlEvent
{
    AUTORYN_REFLECTED(InTutorialControlEvent);
    explicit InTutorialControlEvent(Ref<Economy::IControlEvent> nestedControlEvent)
        : NestedControlEvent(std::move(nestedControlEvent))
    {
    }

    Ref<Economy::IControlEvent> NestedControlEvent;
};

/// Asks for the tutorial to start. The request is dropped unless the game stands where that tutorial begins.
void RequestTutorial(Economy::TutorialType type);

struct ShowMessageTutorialDialogControlEvent : ShowPlayerDialog<DialogType::MessageTutorial>
{
    AUTORYN_REFLECTED(ShowMessageTutorialDialogControlEvent);
    ShowMessageTutorialDialogControlEvent(std::string text, std::string characterName)
        : Text(std::move(text)), CharacterName(std::move(characterName))
    {
    }

    std::string Text; // A text key
    std::string CharacterName;
};

struct ShowButtonClickTutorialDialogControlEvent : ShowPlayerDialog<DialogType::SelectTutorial>
{
    explicit ShowButtonClickTutorialDialogControlEvent(Handle<Ui::IButton> button) : Button(std::move(button)) {}

    Handle<Ui::IButton> Button;
};

struct FadeTutorialPage
{
    std::string TextKey;
    OrderedMap<std::string, std::string> TextParameters;
    Handle<Ui::ITooltipTutorialTarget> TooltipTutorialTarget; // What the page highlights
};

struct ShowFadeTutorialDialogControlEvent : ShowPlayerDialog<DialogType::FadeTutorial>
{
    explicit ShowFadeTutorialDialogControlEvent(std::vector<FadeTutorialPage> pages) : Pages(std::move(pages)) {}

    std::vector<FadeTutorialPage> Pages;
};
}
