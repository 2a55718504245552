#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

namespace Autoryn
{

/// The names of the 32 layers, from the resource "layers.json". Layer 0 is always "Default".
class LayerTable
{
public:
    static constexpr int Count = 32;

    /// -1 when no layer has that name.
    static int Find(std::string_view name);
    static const std::string& NameOf(int layer);
};

/// A set of layers, one bit for each. Templates write it as a list of names, or "all".
struct LayerMask
{
    uint32_t Bits = 0;

    static constexpr LayerMask All() { return {~0u}; }
    static constexpr LayerMask Of(int layer) { return {layer >= 0 && layer < LayerTable::Count ? 1u << layer : 0u}; }
    static LayerMask Named(std::initializer_list<std::string_view> names);

    constexpr bool Contains(int layer) const { return (Bits & Of(layer).Bits) != 0; }
    constexpr LayerMask operator|(LayerMask other) const { return {Bits | other.Bits}; }
    constexpr LayerMask operator&(LayerMask other) const { return {Bits & other.Bits}; }
    constexpr LayerMask operator~() const { return {~Bits}; }
    constexpr bool operator==(const LayerMask&) const = default;
};

} // namespace Autoryn
