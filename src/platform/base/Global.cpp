#include "platform/base/Global.h"

#include "platform/base/MainThread.h"
#include "platform/base/Residency.h"

namespace Autoryn
{
namespace
{
GlobalBase* newest = nullptr;
}

void GlobalBase::Track(Destroy destroy)
{
    _destroy = destroy;
    _older = std::exchange(newest, this);
}

void ResetGlobals()
{
    Workers::WaitUntilIdle();
    // A destructor may post a task or touch a global that is already gone; the loop drops those too.
    MainThread::Clear();
    while (newest)
    {
        GlobalBase* global = std::exchange(newest, newest->_older);
        global->_destroy(*global);
        MainThread::Clear();
    }
    Residency::TrimNow();
}
}
