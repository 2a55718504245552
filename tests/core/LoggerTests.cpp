/*
 * Log lines are gathered by an ExpectedErrors object and compared with what each call should have
 * written, covering the level filter, the hand-over to the main thread and the wording of
 * exceptions.
 */
#include "core/KestrovLogger.h"
#include "platform/base/MainThread.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

namespace Autoryn::Core
{
TEST(LoggerTest, OnlyErrorsPassAndOnlyOnTheMainThread)
{
    const Testing::ExpectedErrors lines;
    KestrovLogger::WarnFormat("{} tyres", 3);
    EXPECT_TRUE(lines.Warnings.empty());

    Workers::Post([] { KestrovLogger::Exception("Saving", std::runtime_error("disk full")); });
    Workers::WaitUntilIdle();
    // The worker has finished, yet its line waits in the main thread's queue until RunPending.
    EXPECT_EQ(lines.Count(), 0u);
    MainThread::RunPending();
    EXPECT_TRUE(lines.Contains("Saving: disk full"));

    // A format that does not fit is written as it stands, even inside a catch block.
    EXPECT_NO_THROW(KestrovLogger::ErrorFormat(fmt::runtime("{} of {}"), 3));
    EXPECT_TRUE(lines.Contains("{} of {}"));

    KestrovLogger::SetInstance(MakeRef<NullLogger>());
    KestrovLogger::Error("unheard");
    // The two earlier errors remain the only ones, since the null logger took the third.
    EXPECT_EQ(lines.Count(), 2u);
}

TEST(LoggerTest, AnErrorFollowsItsWordsAfterOneColon)
{
    const Testing::ExpectedErrors lines;
    for (const std::string_view words : {"Saving", "Saving: ", "Saving "})
        KestrovLogger::Exception(words, std::runtime_error("disk full"));
    // Without all three lines the loop below could pass having checked too little.
    ASSERT_EQ(lines.Count(), 3u);
    for (const std::string& line : lines.Errors)
        EXPECT_TRUE(line.ends_with("Saving: disk full")) << line;
}
}
