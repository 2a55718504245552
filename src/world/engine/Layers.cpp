/*
 * Holds the one shared set of layers that Get returns.
 */
#include "world/engine/Layers.h"

#include "platform/base/Global.h"

namespace Autoryn::World
{
namespace
{
Global<Layers> layers;
}

const Layers& Layers::Get()
{
    return *layers;
}
}
