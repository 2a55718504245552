#pragma once

#include "economy/player/tutorials/Tutorial.h"

namespace Autoryn::Economy
{
/// A new tutorial of the kind that serves the type.
Ref<Tutorial> CreateTutorial(TutorialType type, bool isCompleted);
}
