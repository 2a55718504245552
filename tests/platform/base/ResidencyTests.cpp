/*
 * Checks how the residency registry counts the frames in which a thing went undrawn, and when it
 * calls the callback that lets the thing go. Drawn() stamps a handle with the current frame and
 * EndFrame() moves the count on, so a test marks its handles, ends some frames and reads its
 * counters. The registry is global: the frame number carries on from one test to the next until
 * ResetGlobals() sets it back to 0. The last test measures the memory of the process instead.
 */
#include "platform/base/Global.h"
#include "platform/base/Residency.h"

#include <fstream>
#include <gtest/gtest.h>

namespace Autoryn
{
namespace
{
/// A thing that is let go once it has stayed undrawn for its frames, and counts how often it went.
struct Held
{
    // The callback keeps this, so a Held has to stay where it was made. TimesLetGo is declared
    // ahead of Handle, so it is ready before the registration and outlives it.
    explicit Held(int framesKept)
        : Handle(Residency::Register({framesKept, [this] {
                                          ++TimesLetGo;
                                          return true;
                                      }}))
    {
    }

    int TimesLetGo = 0;
    Residency::Handle Handle;
};

void EndFrames(int count)
{
    for (int frame = 0; frame < count; ++frame)
        Residency::EndFrame();
}

TEST(Residency, WhatStaysUndrawnLongerThanItKeepsGoesOnce)
{
    Held kept(0), brief(2), drawnOn(2), neverDrawn(2);
    kept.Handle.Drawn();
    brief.Handle.Drawn();
    drawnOn.Handle.Drawn();
    EXPECT_EQ(brief.Handle.LastDrawn(), Residency::Frame());
    EXPECT_EQ(neverDrawn.Handle.LastDrawn(), -1);

    // The frame that drew it and the two that it keeps.
    EndFrames(3);
    // Counting from frame 0 with 2 kept, the third end still spares it and the fourth lets it go.
    EXPECT_EQ(brief.TimesLetGo, 0);
    drawnOn.Handle.Drawn();
    EndFrames(1);
    EXPECT_EQ(brief.TimesLetGo, 1);
    EXPECT_TRUE(brief.Handle.WasLetGo());
    EXPECT_EQ(drawnOn.TimesLetGo, 0) << "it was drawn again";

    EndFrames(100);
    EXPECT_EQ(brief.TimesLetGo, 1) << "what is gone is not let go again";
    EXPECT_EQ(drawnOn.TimesLetGo, 1);
    EXPECT_EQ(kept.TimesLetGo, 0) << "0 keeps it";
    EXPECT_EQ(neverDrawn.TimesLetGo, 0) << "only what was drawn is held";

    brief.Handle.Drawn();
    EXPECT_FALSE(brief.Handle.WasLetGo());
    EndFrames(4);
    EXPECT_EQ(brief.TimesLetGo, 2) << "drawn again, it is held again";
}

TEST(Residency, AChangedKeepCountsTheFramesAlreadyUndrawn)
{
    Held held(0);
    held.Handle.Drawn();
    EndFrames(10);
    // Ten undrawn frames have already passed when the limit becomes 5, so the very next end lets
    // it go.
    held.Handle.Keep(5);
    EXPECT_EQ(held.Handle.FramesKept(), 5);
    EndFrames(1);
    EXPECT_EQ(held.TimesLetGo, 1);
}

TEST(Residency, LettingGoByNameSparesWhatTheLastFramesDrew)
{
    Held drawnNow(0), drawnBefore(0);
    drawnBefore.Handle.Drawn();
    EndFrames(2);
    drawnNow.Handle.Drawn();

    // Counting from 0 this is frame 2: drawnNow has gone 0 frames undrawn and drawnBefore 2, and
    // that number must exceed the one given. Both keep 0, so no EndFrame() takes them first.
    EXPECT_FALSE(drawnNow.Handle.LetGoIfUndrawn(0)) << "the frame being drawn drew it";
    EXPECT_FALSE(drawnBefore.Handle.LetGoIfUndrawn(2)) << "two frames did not draw it, not three";
    EXPECT_TRUE(drawnBefore.Handle.LetGoIfUndrawn(1));
    EXPECT_FALSE(drawnBefore.Handle.LetGoIfUndrawn(0)) << "it is gone already";
    EXPECT_EQ(drawnBefore.TimesLetGo, 1);
    EXPECT_EQ(drawnNow.TimesLetGo, 0);
}

TEST(Residency, LowMemoryLetsGoOfAllButTheFrameBeingDrawn)
{
    Held kept(0), brief(600), drawnNow(0);
    kept.Handle.Drawn();
    brief.Handle.Drawn();
    EndFrames(1);
    drawnNow.Handle.Drawn();
    // Neither of the first two is due: one is kept without limit, the other for 600 frames.
    Residency::LowMemory();
    EXPECT_EQ(kept.TimesLetGo + brief.TimesLetGo, 2);
    EXPECT_EQ(drawnNow.TimesLetGo, 0);
}

TEST(Residency, WhatWentWithItsDeviceWasNotLetGo)
{
    bool onDevice = true;
    // std::exchange returns the old value, so the callback answers false once the thing is gone,
    // and the registry then does not record it as let go.
    Residency::Handle handle = Residency::Register({1, [&onDevice] { return std::exchange(onDevice, false); }});
    handle.Drawn();
    onDevice = false; // As when its window closed
    EndFrames(1);
    EXPECT_FALSE(handle.LetGoIfUndrawn(0));
    EXPECT_FALSE(handle.WasLetGo()) << "nothing left, so nothing need be read ahead";
}

TEST(Residency, AHandleLeavesTheRegistryWithItsOwner)
{
    int letGo = 0;
    {
        Residency::Handle handle = Residency::Register({1, [&letGo] { return ++letGo > 0; }});
        handle.Drawn();
        // The registration follows the handle through both moves and ends with the block, so the
        // five frames below find nothing to call.
        Residency::Handle moved = std::move(handle);
        EXPECT_FALSE(handle);
        handle = std::move(moved);
    }
    EndFrames(5);
    EXPECT_EQ(letGo, 0);

    // One that outlives the registry, as when the globals are dropped in turn, leaves nothing behind.
    auto survivor = std::make_unique<Residency::Handle>(Residency::Register({1, [] { return true; }}));
    ResetGlobals();
    survivor.reset();
    EXPECT_EQ(Residency::Frame(), 0);
}

double ResidentMegabytes()
{
    // A line such as "VmRSS:  204800 kB" gives 200.0, as stod skips the blanks and stops at the
    // unit. With no such line the result is 0, which fails the test below.
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.starts_with("VmRSS:"))
            return std::stod(line.substr(6)) / 1024.0;
    return 0.0;
}

// What a level leaves behind is scattered: the few blocks that stay keep the freed ones between them from the system.
TEST(Residency, ATrimGivesFreedPagesBackToTheSystem)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "A sanitizer keeps memory of its own";
#endif
    std::vector<std::unique_ptr<char[]>> blocks(100'000);
    for (auto& block : blocks)
    {
        block = std::make_unique<char[]>(1000);
        std::fill_n(block.get(), 1000, 'x');
    }
    // One block in 64 stays, so the freed ones, about 98 MB, lie in gaps of some 63,000 bytes
    // between those kept.
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (i % 64 != 0)
            blocks[i].reset();
    const double kept = ResidentMegabytes();
    Residency::TrimNow();
    EXPECT_LT(ResidentMegabytes(), kept - 50.0);
}
}
}
