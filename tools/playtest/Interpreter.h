#pragma once

#include "platform/base/Random.h"
#include "playtest/Session.h"
#include <iosfwd>
#include <map>

namespace Autoryn::Playtest
{
/// Carries out the commands of docs/playtest.md, through pointer and keys alone. A command that fails throws.
class Interpreter
{
public:
    explicit Interpreter(Session& session) : _session(session) {}

    /// One command a line; '#' starts a comment. A failure names its line.
    void Run(std::istream& script, const std::filesystem::path& name);
    void Run(const std::string& script);

private:
    using Arguments = std::span<const std::string>;

    void Execute(Arguments words);
    void Until(Arguments arguments);
    void Expect(Arguments arguments);
    void Mark(Arguments arguments);
    void If(Arguments arguments);
    void While(Arguments arguments);
    void Try(Arguments arguments);
    void Click(Arguments arguments);
    void ClickThrough(Arguments arguments);
    void Drive(Arguments arguments);
    void Follow(Arguments arguments);
    void PressKey(Arguments arguments);
    void Include(Arguments arguments);
    void Monkey(Arguments arguments);
    void PrintStats(Arguments arguments);
    /// The processor time of the whole process, and the wall clock, in seconds.
    static std::pair<double, double> ProcessorAndWallSeconds();
    void UseCloud(Arguments arguments);

    Session& _session;
    std::filesystem::path _folder;       // Of the script that is running
    float _pace = 11.0f;                 // m/s
    std::map<std::string, float> _marks; // Numbers kept by `mark`
    Random _monkey{SeedSource::NextSeed()};
    std::pair<double, double> _statsTimes = ProcessorAndWallSeconds(); // At the last `stats`
};
}
