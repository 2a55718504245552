// Feeds damaged input to a reader, until it crashes, hangs or breaks a promise. See docs/testing.md.

#include "fuzz/Mutator.h"
#include "fuzz/Target.h"
#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/io/Files.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <fstream>
#include <unistd.h>

using namespace Autoryn;
using namespace Autoryn::Fuzz;

namespace
{
// Nothing handles the alarm signal, so its default action ends the process when one input takes
// longer than this.
constexpr unsigned HangSeconds = 60;

// The keys are the names accepted on the command line. Functions are stored rather than targets,
// because building a target starts a game, and only the chosen one should.
const std::map<std::string, Target (*)()> Targets = {{"formula", FormulaTarget},
                                                     {"save", SaveTarget},
                                                     {"config", ConfigTarget},
                                                     {"translation", TranslationTarget},
                                                     {"rich_text", RichTextTarget}};

struct Options
{
    std::string TargetName;
    int64_t Seed = 1;
    // In effect no limit, so that the time ends a run unless a count is given.
    int64_t Runs = INT64_MAX;
    double Seconds = 600.0;
    std::filesystem::path Replay;
};

/// Each input is on disk while it is read, so that whatever ends the process leaves it behind.
void Run(const Target& target, const Options& options)
{
    // The name holds target and seed, so runs that differ in either can share a directory.
    const std::filesystem::path evidence = fmt::format("fuzz-{}-{}.input", options.TargetName, options.Seed);
    fmt::print("A failure leaves its input in {}\n", std::filesystem::absolute(evidence).string());
    std::fflush(stdout);
    std::ofstream file(evidence, std::ios::binary);

    Mutator mutator(target.Samples, target.Words, options.Seed);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(options.Seconds);
    int64_t runs = 0;
    int64_t taken = 0;
    // The time is checked only between inputs, so a run can go over by as long as its last input
    // takes.
    for (; runs < options.Runs && std::chrono::steady_clock::now() < end; ++runs)
    {
        const std::string input = mutator.Next();
        // The input is written over the one before and flushed, then the file is cut to its
        // length. Without the cut, a 4-byte input after a 10-byte one would keep 6 stale bytes.
        file.seekp(0) << input << std::flush;
        std::filesystem::resize_file(evidence, input.size());
        // Each call replaces the alarm still pending, so the limit holds for one input and not for
        // the run.
        alarm(HangSeconds);
        taken += target.Read(input);
    }
    // Reached only when no input threw. An exception from the reader skips this line, and the file
    // stays for a replay.
    std::filesystem::remove(evidence);

    fmt::print("{}: {} inputs, {} of them taken\n", options.TargetName, runs, taken);
    if (taken == 0)
        Fail("Every input was refused, so nothing behind the first check was tried");
}
}

// Returns 0 when a run ends without a finding, and also when a replayed input is refused in good
// order. An exception, from building the target or from reading, gives 1.
int main(int argc, char** argv)
{
    Options options;
    CLI::App parser("Feeds damaged input to one of the game's readers.");
    parser.add_option("target", options.TargetName)->required()->check(CLI::IsMember(Targets));
    parser.add_option("--seed", options.Seed, "The same seed gives the same inputs");
    parser.add_option("--runs", options.Runs, "Stops after so many inputs");
    parser.add_option("--seconds", options.Seconds, "Stops after so long; ten minutes unless given");
    parser.add_option("--replay", options.Replay, "Reads this one input, and prints the game's log")->check(CLI::ExistingFile);
    CLI11_PARSE(parser, argc, argv);

    // Declared outside the try block, so the globals are reset after the target is destroyed.
    const ScopeExit cleanUp(ResetGlobals);
    try
    {
        const Target target = Targets.at(options.TargetName)();
        if (options.Replay.empty())
        {
            // The game logs why it refuses an input, which is no fault.
            Log::SetSink({});
            Run(target, options);
        }
        else
            fmt::print("{}\n", target.Read(ReadFile(options.Replay)) ? "Taken" : "Refused");
        return 0;
    }
    catch (const std::exception& error)
    {
        fmt::print(stderr, "{}: {}\n", options.TargetName, error.what());
        return 1;
    }
}
