#include "platform/base/Residency.h"

#include "platform/base/Global.h"
#include "platform/base/MainThread.h"

#include <algorithm>
#include <vector>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace Autoryn
{
struct Residency::Handle::Record
{
    Entry Item;
    long LastDrawn = -1;
    bool Held = false;
    bool WasLetGo = false;
};

namespace
{
using Record = Residency::Handle::Record;

/// Drawn frames from something leaving to trimming the heap: the device frees what it drew from only once it has
/// finished the frames that drew it, and what went to it leaves the buffers it went through.
constexpr long FramesBeforeTrim = 8;
/// The fewest drawn frames between two trims, some 1 s: each costs in faults the pages that it gives back as they are
/// touched again, and what leaves one thing at a time, as the meshes that a ride passes, would otherwise trim every few
/// frames. What leaves while a trim is due waits for that one, and what it could not give back for the next.
///
/// The trims are for the peak memory of the ride, `tools/figures drive`, and their spacing for its `page_faults`; none
/// comes while nothing leaves.
constexpr long FramesBetweenTrims = 60;

struct Registry
{
    std::vector<Record*> Records;
    long Frame = 0;
    long TrimAt = -1; // The frame that trims the heap; -1 while no trim is due
    long LastTrim = -FramesBetweenTrims;
};

Global<Registry> registry;

/// Whether anything left: what went with its device, as a window closed, is no longer held but was not let go.
bool LetGo(Record& record)
{
    record.Held = false;
    record.WasLetGo = record.Item.LetGo && record.Item.LetGo();
    return record.WasLetGo;
}

void TrimOnWorker()
{
    Workers::Post([] { Residency::TrimNow(); });
}
}

long Residency::Frame()
{
    return registry->Frame;
}

Residency::Handle::Handle() = default;
Residency::Handle::Handle(std::unique_ptr<Record> record) : _record(std::move(record)) {}
Residency::Handle::Handle(Handle&&) noexcept = default;

Residency::Handle& Residency::Handle::operator=(Handle&& other) noexcept
{
    if (this != &other)
    {
        Handle dropped(std::move(*this));
        _record = std::move(other._record);
    }
    return *this;
}

Residency::Handle::~Handle()
{
    if (!_record)
        return;
    // A handle may outlive the registry, as when the globals are dropped in turn.
    if (Registry* records = registry.IfCreated())
        std::erase(records->Records, _record.get());
}

void Residency::Handle::Drawn()
{
    if (!_record)
        return;
    _record->LastDrawn = registry->Frame;
    _record->Held = true;
    _record->WasLetGo = false;
}

long Residency::Handle::LastDrawn() const
{
    return _record ? _record->LastDrawn : -1;
}

void Residency::Handle::Keep(int frames)
{
    if (_record)
        _record->Item.FramesKept = std::max(frames, 0);
}

int Residency::Handle::FramesKept() const
{
    return _record ? _record->Item.FramesKept : 0;
}

bool Residency::Handle::LetGoIfUndrawn(int frames)
{
    // The frame that is being drawn has not ended yet, so what it drew is not undrawn.
    if (!_record || !_record->Held || registry->Frame - _record->LastDrawn <= std::max(frames, 0) || !LetGo(*_record))
        return false;
    TrimSoon();
    return true;
}

bool Residency::Handle::WasLetGo() const
{
    return _record && _record->WasLetGo;
}

Residency::Handle Residency::Register(Entry entry)
{
    auto record = std::make_unique<Record>();
    record->Item = std::move(entry);
    record->Item.FramesKept = std::max(record->Item.FramesKept, 0);
    registry->Records.push_back(record.get());
    return Handle(std::move(record));
}

void Residency::EndFrame()
{
    Registry& state = *registry;
    const long ended = state.Frame++;
    bool left = false;
    for (Record* record : state.Records)
        if (record->Held && record->Item.FramesKept > 0 && ended - record->LastDrawn > record->Item.FramesKept)
            left |= LetGo(*record);
    if (left)
        TrimSoon();
    if (state.TrimAt >= 0 && state.Frame >= state.TrimAt)
    {
        state.TrimAt = -1;
        state.LastTrim = state.Frame;
        TrimOnWorker();
    }
}

void Residency::TrimSoon()
{
    Registry& state = *registry;
    if (state.TrimAt < 0)
        state.TrimAt = std::max(state.Frame + FramesBeforeTrim, state.LastTrim + FramesBetweenTrims);
}

void Residency::TrimNow()
{
#if defined(__GLIBC__)
    ::malloc_trim(0);
#endif
}

void Residency::LowMemory()
{
    Registry& state = *registry;
    for (Record* record : state.Records)
        if (record->Held && record->LastDrawn < state.Frame)
            LetGo(*record);
    state.TrimAt = -1;
    state.LastTrim = state.Frame;
    TrimNow();
}

void SetUpAllocator()
{
#if defined(__GLIBC__)
    ::mallopt(M_ARENA_MAX, 1);
#endif
}
}
