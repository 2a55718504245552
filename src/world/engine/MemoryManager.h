#pragma once

#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn::World
{
/// Gives memory back when the device runs low.
class MemoryManager final : public Component
{
public:
    /// Releases unused resources, at most once a second.
    void ReceivedMemoryWarning();

private:
    void OnCreated() override;

    double _nextTimeToCollect = 0.0; // Real seconds since start-up
    Connection _lowMemory;
};
}
