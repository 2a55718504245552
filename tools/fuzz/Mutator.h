#pragma once

#include "platform/base/Random.h"
#include "platform/serial/Json.h"

namespace Autoryn::Fuzz
{
/// Makes damaged copies of good inputs.
class Mutator
{
public:
    /// `words` are what the reader gives a meaning to. Inputs that are JSON are mostly changed value by value, so that they
    /// get past the JSON parser.
    Mutator(std::vector<std::string> samples, std::vector<std::string> words, int64_t seed);

    std::string Next();

private:
    size_t Below(size_t limit) { return _random.NextBits() % limit; }
    const auto& AnyOf(const auto& items) { return items[Below(std::size(items))]; }

    void ChangeText(std::string& text);
    void ChangeValue(Json& document);
    void ChangeChildren(Json& parent);
    Json& AnyValueIn(Json& document);

    std::vector<std::string> _samples;
    std::vector<Json> _documents; // The samples, parsed; empty unless all are JSON objects or arrays
    std::vector<std::string> _words;
    Random _random;
};
}
