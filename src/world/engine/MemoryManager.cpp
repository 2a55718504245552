#include "world/engine/MemoryManager.h"

#include "core/KestrovLogger.h"
#include "platform/base/Describe.h"
#include "platform/base/Residency.h"
#include "platform/scene/FrameLoop.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Resources.h"

namespace Autoryn::World
{
AUTORYN_REGISTER(MemoryManager, Component);

void MemoryManager::OnCreated()
{
    _lowMemory = FrameLoop::Instance().LowMemory.Connect(this, &MemoryManager::ReceivedMemoryWarning);
}

void MemoryManager::ReceivedMemoryWarning()
{
    Core::KestrovLogger::Warn("Memory Manager -> RECEIVED LOW MEMORY WARNING!");
    if (FrameTime::UnscaledNow() < _nextTimeToCollect)
        return;

    // The first pass may free the last holder of what the second then releases. Then what the device holds only while it
    // is drawn goes too, and the heap is trimmed.
    Resources::ReleaseUnused();
    Resources::ReleaseUnused();
    Residency::LowMemory();
    _nextTimeToCollect = FrameTime::UnscaledNow() + 1.0;
    Core::KestrovLogger::Log("Memory Manager -> Collect and Unload complete!");
}
}
