#include "world/interface/IMissionViews.h"

#include "platform/base/Global.h"

namespace Autoryn::World
{
namespace
{
Global<Handle<IMissionViews>> current;
}

Handle<IMissionViews> IMissionViews::Current()
{
    return *current;
}

void IMissionViews::SetCurrent(const Handle<IMissionViews>& views)
{
    *current = views;
}
}
