/*
 * Starts the test program and decides where logged messages go: to the innermost living
 * ExpectedErrors, or, for errors with none alive, into a failure of the running test. The scopes
 * form a stack linked through _outer, so they must end in the reverse order of their start. A
 * listener installs the log sink before a test and resets the globals after it.
 */
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "support/ExpectedErrors.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace Autoryn::Testing
{
namespace
{
ExpectedErrors* innermost = nullptr;

void FailOnErrors(LogLevel level, std::string_view text)
{
    if (innermost && level >= LogLevel::Warning)
        (level == LogLevel::Error ? innermost->Errors : innermost->Warnings).emplace_back(text);
    else if (level == LogLevel::Error)
        ADD_FAILURE() << "Logged error: " << text;
}

/// Gives every test a process that looks new.
class Isolation : public testing::EmptyTestEventListener
{
    void OnTestStart(const testing::TestInfo&) override { Log::SetSink(FailOnErrors); }
    void OnTestEnd(const testing::TestInfo&) override { ResetGlobals(); }
};
}

ExpectedErrors::ExpectedErrors() : _outer(std::exchange(innermost, this)) {}

ExpectedErrors::~ExpectedErrors()
{
    innermost = _outer;
}

bool ExpectedErrors::Contains(std::string_view text) const
{
    const auto contains = [text](const std::string& line) { return line.find(text) != std::string::npos; };
    return std::ranges::any_of(Errors, contains) || std::ranges::any_of(Warnings, contains);
}
}

int main(int argc, char** argv)
{
    // The last argument of 1 overrides a value that the environment already holds.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("ALSOFT_DRIVERS", "null", 1);
    testing::InitGoogleTest(&argc, argv);
    testing::UnitTest::GetInstance()->listeners().Append(new Autoryn::Testing::Isolation);
    return RUN_ALL_TESTS();
}
