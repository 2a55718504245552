/*
 * Finds the kerning lookups of a GPOS table once, then answers each pair straight from the table's
 * bytes. The constructor keeps only the offsets of pair subtables; `Between` tries these with
 * `TryPair`, which finds the left glyph through its coverage and then reads either a class matrix
 * or a list of pairs. Offsets in the table count from the structure that holds them, hence the
 * sums throughout.
 */
#include "platform/canvas/text/PairKerning.h"

#include <bit>
#include <set>

namespace Autoryn
{
namespace
{
constexpr unsigned PairLookup = 2;
constexpr unsigned ExtensionLookup = 9;
constexpr unsigned HasAdvance = 4; // Bit of a value format; the bits below it are the fields before the advance
}

PairKerning::PairKerning(std::vector<std::uint8_t> table) : _table(std::move(table))
{
    const std::size_t features = Word(6);
    const std::size_t lookups = Word(8);
    // Several features, for different scripts, may name the same lookup. The set keeps it from
    // being added twice in `Between`.
    std::set<unsigned> kerningLookups;
    for (unsigned i = 0; i < Word(features); ++i)
    {
        const std::size_t record = features + 2 + 6 * i;
        if (Word(record) != ('k' << 8 | 'e') || Word(record + 2) != ('r' << 8 | 'n'))
            continue;
        const std::size_t feature = features + Word(record + 4);
        for (unsigned j = 0; j < Word(feature + 2); ++j)
            kerningLookups.insert(Word(feature + 4 + 2 * j));
    }
    for (const unsigned index : kerningLookups)
        AddLookup(lookups + Word(lookups + 2 + 2 * index));
}

int PairKerning::Between(unsigned left, unsigned right) const
{
    int total = 0;
    for (const auto& subtables : _lookups)
    {
        int advance = 0;
        // Within a lookup the first subtable that knows the pair wins, while lookups add up: -40
        // and -10 give -50.
        for (const std::size_t subtable : subtables)
            if (TryPair(subtable, left, right, advance))
                break;
        total += advance;
    }
    return total;
}

unsigned PairKerning::Word(std::size_t at) const
{
    return at + 1 < _table.size() ? unsigned(_table[at]) << 8 | _table[at + 1] : 0;
}

void PairKerning::AddLookup(std::size_t lookup)
{
    auto& subtables = _lookups.emplace_back();
    for (unsigned i = 0; i < Word(lookup + 4); ++i)
    {
        const std::size_t subtable = lookup + Word(lookup + 6 + 2 * i);
        if (Word(lookup) == PairLookup)
            subtables.push_back(subtable);
        else if (Word(lookup) == ExtensionLookup && Word(subtable + 2) == PairLookup)
            subtables.push_back(subtable + (Word(subtable + 4) << 16 | Word(subtable + 6)));
    }
}

int PairKerning::CoverageIndex(std::size_t coverage, unsigned glyph) const
{
    const bool isList = Word(coverage) == 1;
    for (unsigned i = 0, count = Word(coverage + 2); i < count; ++i)
    {
        // List entries are single glyphs, ranges are first glyph, last glyph and first index: in a
        // range 10 to 20 that starts at index 5, glyph 12 has index 7. Entries are sorted, so a
        // larger one ends the search.
        const std::size_t entry = coverage + 4 + (isList ? 2 : 6) * i;
        if (Word(entry) > glyph)
            break;
        if (isList && Word(entry) == glyph)
            return int(i);
        if (!isList && glyph <= Word(entry + 2))
            return int(Word(entry + 4) + glyph - Word(entry));
    }
    return -1;
}

unsigned PairKerning::ClassOf(std::size_t definition, unsigned glyph) const
{
    if (Word(definition) == 1)
    {
        // A glyph below the first wraps round to a huge index, fails the comparison and gets class
        // 0, like any glyph not listed.
        const unsigned index = glyph - Word(definition + 2);
        return index < Word(definition + 4) ? Word(definition + 6 + 2 * index) : 0;
    }
    for (unsigned i = 0, count = Word(definition + 2); i < count && Word(definition + 4 + 6 * i) <= glyph; ++i)
        if (glyph <= Word(definition + 6 + 6 * i))
            return Word(definition + 8 + 6 * i);
    return 0;
}

bool PairKerning::TryPair(std::size_t subtable, unsigned left, unsigned right, int& advance) const
{
    const int index = CoverageIndex(subtable + Word(subtable + 2), left);
    const unsigned format = Word(subtable + 4);
    if (index < 0 || !(format & HasAdvance))
        return false;
    // Each set bit of a format stands for a two-byte field. A left format of 5 with a right one of
    // 0 gives values of 4 bytes, with the advance at byte 2.
    const std::size_t valuesSize = 2 * std::size_t(std::popcount(format) + std::popcount(Word(subtable + 6)));
    const std::size_t advanceAt = 2 * std::size_t(std::popcount(format & (HasAdvance - 1)));

    if (Word(subtable) == 2)
    {
        const std::size_t row = ClassOf(subtable + Word(subtable + 8), left);
        const std::size_t column = ClassOf(subtable + Word(subtable + 10), right);
        // Left classes are rows, right classes columns: with 10 columns and 2-byte values, row 2
        // and column 3 is record 23, 46 bytes into the matrix. The cast restores the sign, so
        // 0xFFCE becomes -50.
        advance = std::int16_t(Word(subtable + 16 + (row * Word(subtable + 14) + column) * valuesSize + advanceAt));
        return true;
    }
    // The coverage index picks the left glyph's own list, where each record is the right glyph
    // followed by the values. A pair not found leaves the search to the next subtable.
    const std::size_t pairs = subtable + Word(subtable + 10 + 2 * std::size_t(index));
    for (unsigned i = 0, count = Word(pairs); i < count; ++i)
        if (const std::size_t pair = pairs + 2 + i * (2 + valuesSize); Word(pair) == right)
        {
            advance = std::int16_t(Word(pair + 2 + advanceAt));
            return true;
        }
    return false;
}
}
