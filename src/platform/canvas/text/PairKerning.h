#pragma once

#include <cstdint>
#include <vector>

namespace Autoryn
{
/// Reads pair adjustments from a font's GPOS table, where current fonts keep their kerning and FreeType does not look.
class PairKerning
{
public:
    PairKerning() = default;
    explicit PairKerning(std::vector<std::uint8_t> table);

    /// Font units to add to the left glyph's advance.
    int Between(unsigned left, unsigned right) const;

private:
    /// Big-endian; zero outside the table, so a damaged font only loses its kerning.
    unsigned Word(std::size_t at) const;
    void AddLookup(std::size_t lookup);
    int CoverageIndex(std::size_t coverage, unsigned glyph) const;
    unsigned ClassOf(std::size_t definition, unsigned glyph) const;
    bool TryPair(std::size_t subtable, unsigned left, unsigned right, int& advance) const;

    std::vector<std::uint8_t> _table;
    std::vector<std::vector<std::size_t>> _lookups; // Offsets of the pair subtables of each kerning lookup
};
}
