/*
 * Turns good samples into damaged inputs by one to four random changes each. When all samples are
 * JSON, nine in ten inputs are made by changing values in a parsed copy, which keeps the syntax
 * valid; the others have their raw text changed. Both ways draw on the same words and the same
 * random generator, so one seed yields one sequence of inputs.
 */
#include "fuzz/Mutator.h"

#include <algorithm>
#include <limits>

namespace Autoryn::Fuzz
{
namespace
{
constexpr size_t MaxChanges = 4;
constexpr size_t MaxRun = 12;
constexpr size_t MaxRepeats = 2000;
constexpr int64_t EdgeIntegers[] = {-1, 0, 1, 2, 1000, INT32_MAX, INT32_MIN, INT64_MAX, INT64_MIN};
constexpr const char* EdgeTexts[] = {"",     "0",   "-1",      "0-1", "0/0", "1/0", "2147483647", "99999999999999999999",
                                     "1e38", "NaN", "Infinity"};

// Lists the value itself first, then all that it contains. The pointers lead into the tree, so
// they hold only until its structure changes.
void Collect(Json& value, std::vector<Json*>& values)
{
    values.push_back(&value);
    for (size_t index = 0; index < value.Size(); ++index)
        Collect(value.IsObject() ? value.Members()[index].Value : value.Items()[index], values);
}
}

Mutator::Mutator(std::vector<std::string> samples, std::vector<std::string> words, int64_t seed)
    : _samples(std::move(samples)), _words(std::move(words)), _random(seed)
{
    // The edge texts are added to the caller's words, so there is always a word to pick, even if
    // the caller gave none.
    _words.insert(_words.end(), std::begin(EdgeTexts), std::end(EdgeTexts));
    if (std::ranges::all_of(_samples,
                            [](const std::string& sample) { return sample.starts_with('{') || sample.starts_with('['); }))
        for (const std::string& sample : _samples)
            _documents.push_back(Json::Parse(sample));
}

std::string Mutator::Next()
{
    const size_t changes = 1 + Below(MaxChanges);
    if (!_documents.empty() && Below(10) != 0)
    {
        Json document = AnyOf(_documents);
        for (size_t done = 0; done < changes; ++done)
            ChangeValue(document);
        return document.Dump();
    }

    // At least one sample is needed here, because a pick from an empty list would divide by zero.
    std::string text = AnyOf(_samples);
    for (size_t done = 0; done < changes; ++done)
        ChangeText(text);
    return text;
}

void Mutator::ChangeText(std::string& text)
{
    // The position may be the very end of the text, which the string functions accept: an erase
    // there does nothing, and an insertion appends.
    const size_t at = Below(text.size() + 1);
    const size_t length = 1 + Below(MaxRun);
    switch (Below(8))
    {
    case 0: text.replace(at, 1, 1, static_cast<char>(Below(256))); break;
    case 1: text.erase(at, length); break;
    case 2: text.resize(at); break;
    case 3:
    {
        const std::string run = text.substr(at, length);
        std::string repeated;
        // Half the time the run is inserted once. Otherwise it is repeated 0 to 1,999 times, up to
        // 12 * 1,999 = 23,988 characters, to try deep nesting and long input.
        for (size_t count = Below(2) ? 1 : Below(MaxRepeats); count > 0; --count)
            repeated += run;
        text.insert(at, repeated);
        break;
    }
    case 4:
    {
        const std::string& other = AnyOf(_samples);
        // Splices in at most 4 * 12 = 48 characters from a random place in a sample, possibly the
        // same one.
        text.insert(at, other, Below(other.size() + 1), 4 * length);
        break;
    }
    case 5: text.replace(at, length, AnyOf(_words)); break;
    // Takes two of the eight cases, so inserting a word is the likeliest change.
    default: text.insert(at, AnyOf(_words));
    }
}

void Mutator::ChangeValue(Json& document)
{
    // A reference into the document, so assigning to it changes the document in place. It may be
    // the root.
    Json& value = AnyValueIn(document);
    // Mostly a value keeps its kind, because a reader refuses another at once.
    if (Below(10) == 0)
        value = Below(2) ? Json() : AnyValueIn(document);
    else if (value.Size() > 0)
        ChangeChildren(value);
    else if (value.IsBool())
        value = !value.AsBool();
    else if (value.IsInteger())
        value = AnyOf(EdgeIntegers);
    else if (value.IsNumber())
        value = AnyOf(std::array{-1.0f, 0.0f, 1e-30f, 1e12f, 3e38f, std::numeric_limits<float>::quiet_NaN()});
    else if (value.IsString() && Below(2))
    {
        std::string text = value.AsString();
        ChangeText(text);
        value = text;
    }
    else if (const Json& other = AnyValueIn(document); other.IsString() && Below(2))
        value = other;
    else
        value = AnyOf(_words);
}

// The parent must have children, which ChangeValue checks, since a pick among none would divide by
// zero. A copied member brings its key along, so an object can hold a key twice. A swap that picks
// the first child changes nothing.
void Mutator::ChangeChildren(Json& parent)
{
    // Generic, because the members of an object and the items of an array are of different types.
    const auto change = [this](auto& children) {
        const auto child = children.begin() + static_cast<ptrdiff_t>(Below(children.size()));
        switch (Below(4))
        {
        case 0: children.clear(); break;
        case 1: children.erase(child); break;
        case 2: children.push_back(*child); break;
        default: std::iter_swap(children.begin(), child);
        }
    };
    if (parent.IsObject())
        change(parent.Members());
    else
        change(parent.Items());
}

// Every value is equally likely, the document itself included. The list is built anew on each
// call, as the change before may have moved values.
Json& Mutator::AnyValueIn(Json& document)
{
    std::vector<Json*> values;
    Collect(document, values);
    return *AnyOf(values);
}
}
