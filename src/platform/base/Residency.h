#pragma once

#include <functional>
#include <memory>

namespace Autoryn
{
/// What the process holds only while it is drawn: the device's copies of pictures and meshes that their files can give
/// again, and the heap's pages that they leave behind. This is the one place that counts drawn frames, that lets such
/// things go once they have not been drawn for a while, and that decides when the heap is trimmed. Main thread only.
namespace Residency
{
/// The drawn frames that have ended. What is drawn in the frame being drawn is drawn in frame Frame().
long Frame();

/// One thing that can be let go and made again when it is next drawn.
struct Entry
{
    /// Drawn frames that it stays after the last that drew it; 0 keeps it until it is let go by name or runs low.
    int FramesKept = 0;
    /// Lets it go; returns whether anything left, so that the heap has pages to give back. Must not register or unregister.
    std::function<bool()> LetGo;
};

/// An entry in the registry, which it leaves when it is destroyed. An empty one does nothing.
class Handle
{
public:
    Handle();
    Handle(Handle&&) noexcept;
    Handle& operator=(Handle&&) noexcept;
    ~Handle();

    explicit operator bool() const { return static_cast<bool>(_record); }
    /// It is held, and drawn in the frame being drawn.
    void Drawn();
    /// The frame that last drew it; -1 before its first.
    long LastDrawn() const;
    /// Changes how long it stays undrawn, counting the frames that it has been undrawn already.
    void Keep(int frames);
    int FramesKept() const;
    /// Lets it go now, when it is held and the last `frames` frames did not draw it. Returns whether anything left.
    bool LetGoIfUndrawn(int frames);
    /// Whether it went for want of drawing and has not been drawn since.
    bool WasLetGo() const;

    /// What the registry keeps of it; only the registry looks inside.
    struct Record;

private:
    friend Handle Register(Entry entry);
    explicit Handle(std::unique_ptr<Record> record);

    std::unique_ptr<Record> _record;
};

/// A thing that is held from now on: each Drawn keeps it held, and it goes when it has stayed undrawn for longer than
/// it keeps.
Handle Register(Entry entry);

/// Ends a drawn frame: lets go of what has stayed undrawn for longer than it keeps, and trims the heap some frames after
/// something has left, once the device has surely finished with it, and a second at least after the last trim. From the
/// renderer, once a drawn frame.
void EndFrame();
/// Something outside the registry left the device or the heap: the heap is trimmed some drawn frames from now.
void TrimSoon();
/// Trims the heap now, on this thread: between levels and when everything is let go.
void TrimNow();
/// The system runs low: everything that the last frame did not draw goes, and the heap is trimmed now.
void LowMemory();
}

/// Sets the allocator up for the game: one heap for every thread, so that the pages that a worker lets go (of a file it
/// parsed, a picture it decoded) serve the main thread and can be trimmed. Call it in main, before any thread starts. For
/// the peak memory of the ride and the growth over missions, `tools/figures drive` and `missions`.
void SetUpAllocator();
}
