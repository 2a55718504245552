// Plays the game from a script, with no display. See docs/playtest.md.

#include "app/QuitSignals.h"
#include "platform/base/Error.h"
#include "platform/base/Residency.h"
#include "playtest/Interpreter.h"

#include <CLI/CLI.hpp>

#include <fstream>
#include <iostream>

using namespace Autoryn;

int main(int argc, char** argv)
{
    // Comes before the options, parser and session allocate anything.
    SetUpAllocator();
    Playtest::SessionOptions options;
    // Starts from the defaults, so leaving out `--size` keeps them. `--size 1280x720` is split at
    // the 'x' into this pair, which is copied back after parsing.
    std::pair<int, int> size{options.Width, options.Height};
    std::filesystem::path script;

    CLI::App parser("Plays the game through pointer and keys, one command a line.");
    parser.add_option("script", script, "Standard input unless given")->check(CLI::ExistingFile);
    parser.add_option("--data-dir", options.Game.DataFolder, "A temporary folder unless given");
    parser.add_option("--size", size, "WxH")->delimiter('x');
    parser.add_option("--seed", options.Seed, "Of everything random");
    // The '!' makes this a negative flag: giving it sets Render to false.
    parser.add_flag("!--no-render", options.Render, "Draws nothing, and needs no graphics driver");
    parser.add_flag("--verbose", options.Verbose, "Prints the game's log");
    parser.add_flag("--keep-going", options.KeepGoing, "Prints the errors that the game logs, and plays on");
    parser.add_flag("--developer", options.Game.Developer, "As for the game");
    parser.add_flag("--test-store", options.Game.TestStore, "As for the game");
    parser.add_option("--stage-log", options.StageLog, "Times the stages of each frame into this file");
    parser.add_flag("--real-time", options.RealTime,
                    "Keeps the game's frame cap on the wall clock and leaves still frames undrawn, as the game in a window does");
    // On a bad option, or `--help`, this macro returns from main with the parser's exit code, so
    // no session is started.
    CLI11_PARSE(parser, argc, argv);
    std::tie(options.Width, options.Height) = size;

    // The session lives inside the guarded function, so its construction and a failing script both
    // end in the exit code 1.
    const bool passed = Guarded([&] {
        Playtest::Session session(options);
        // Without a script the path is empty, this stream goes unused and commands come from
        // standard input, named "input" in messages.
        std::ifstream file(script);
        Playtest::Interpreter(session).Run(script.empty() ? std::cin : file, script.empty() ? "input" : script);
        session.Quit();
        // A signal may end the input as well as the game: either way the script did not run to its end.
        if (App::QuitSignals::Caught())
            Fail("The game was ended by {}", App::QuitSignals::CaughtName());
    });
    return passed ? 0 : 1;
}
