/*
 * Registers the tutorial events with their base classes and, for some, their fields, and posts the
 * request that starts a tutorial.
 */
#include "control/events/TutorialEvents.h"

#include "economy/core/events/GameEventSystem.h"
#include "platform/base/Describe.h"

namespace Autoryn::Control
{
using namespace Economy;

AUTORYN_REGISTER(CompleteTutorialControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(ResetTutorialControlEvent, AbstractControlEvent);
AUTORYN_REGISTER(WaitTutorialControlEvent, AbstractControlEvent);

AUTORYN_DESCRIBE(StartTutorialControlEvent, AbstractControlEvent)
{
    type.Field("TutorialType", &StartTutorialControlEvent::TutorialType);
}

AUTORYN_DESCRIBE(InTutorialControlEvent, AbstractControlEvent)
{
    type.Field("NestedControlEvent", &InTutorialControlEvent::NestedControlEvent);
}

AUTORYN_DESCRIBE(ShowMessageTutorialDialogControlEvent, ShowDialogControlEvent)
{
    type.Field("Text", &ShowMessageTutorialDialogControlEvent::Text)
        .Field("CharacterName", &ShowMessageTutorialDialogControlEvent::CharacterName);
}

AUTORYN_REGISTER(ShowButtonClickTutorialDialogControlEvent, ShowDialogControlEvent);
AUTORYN_REGISTER(ShowFadeTutorialDialogControlEvent, ShowDialogControlEvent);

void RequestTutorial(TutorialType type)
{
    // The start event goes out already wrapped, so that it reaches tutorial transitions even when
    // no tutorial is running and the root adds no wrapper. During a tutorial
    // `AutorynEventListenerFsm` adds a second one, and the outer wrapper then nests another
    // `InTutorialControlEvent`.
    GameEventSystem::Post<InTutorialControlEvent>(MakeRef<StartTutorialControlEvent>(type));
}
}
