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
    EXPECT_EQ(lines.Count(), 0u);
    MainThread::RunPending();
    EXPECT_TRUE(lines.Contains("Saving: disk full"));

    KestrovLogger::SetInstance(MakeRef<NullLogger>());
    KestrovLogger::Error("unheard");
    EXPECT_EQ(lines.Count(), 1u);
}
}
