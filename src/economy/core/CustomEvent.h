#pragma once

#include "platform/base/Event.h"

namespace Autoryn::Economy
{
/// A listener list that logs a failing listener and goes on with the next.
template <class... Args>
using CustomEvent = GuardedEvent<Args...>;
}
