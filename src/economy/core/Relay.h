#pragma once

#include "platform/base/Event.h"

namespace Autoryn::Economy
{
/// Raises `to` whenever `from` is raised. The owner of `to` keeps the connection.
template <class... Args>
Connection Relay(const Event<Args...>& from, const Event<Args...>& to)
{
    return from.Connect([&to](const Args&... args) { to.Raise(args...); });
}
}
