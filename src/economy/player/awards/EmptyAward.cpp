/*
 * Provides the award that pays nothing, under a fixed id, and one shared instance made on first
 * use.
 */
#include "economy/player/awards/EmptyAward.h"

#include "platform/base/Describe.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<Ref<EmptyAward>> Shared;
}

AUTORYN_DESCRIBE(EmptyAward, AbstractAward, IAward, AbstractEntity)
{
    type.FullName("Autoryn.Economy.Award.EmptyAward");
}

EmptyAward::EmptyAward()
{
    _id = "empty_award";
}

const Ref<EmptyAward>& EmptyAward::Instance()
{
    // Later calls return the same object, so a change made to it shows for its other users.
    if (!*Shared)
        *Shared = MakeRef<EmptyAward>();
    return *Shared;
}
}
