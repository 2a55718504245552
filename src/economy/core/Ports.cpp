/*
 * Keeps one shared Ports object: what one caller sets, others read.
 */
#include "economy/core/Ports.h"

#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<Ports> instance;
}

Ports& Ports::Instance()
{
    return *instance;
}
}
