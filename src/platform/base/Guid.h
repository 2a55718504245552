#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace Autoryn
{

/// A 128-bit identifier.
struct Guid
{
    /// The first three fields (4, 2 and 2 bytes) are little-endian; the last 8 bytes stand as they are printed.
    std::array<uint8_t, 16> Bytes{};

    /// A random (version 4) identifier, drawn from the `SeedSource`.
    static Guid New();

    /// "00112233-4455-6677-8899-aabbccddeeff"
    std::string ToString() const;
    /// 24 characters, ending in "==".
    std::string ToBase64() const;

    bool operator==(const Guid&) const = default;
};

}
