#include "platform/base/Global.h"

#include "platform/base/MainThread.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
    ReturnFreeMemory();
}

void ReturnFreeMemory()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void ShareOneHeap()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}
}
