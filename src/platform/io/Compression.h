#pragma once

#include <string>
#include <string_view>

// Bytes travel as std::string. Any thread may call these functions.
namespace Autoryn
{
enum class Packing
{
    RawDeflate, // RFC 1951, with no header or trailer
    Zlib,       // RFC 1950
    Gzip,       // RFC 1952
};

std::string Compress(std::string_view bytes, Packing packing, int level = 9);
/// Throws for damaged or cut data, and for data that would grow beyond `maxBytes`.
std::string Decompress(std::string_view bytes, Packing packing, size_t maxBytes);

/// The standard alphabet of RFC 4648, with padding and no line breaks.
std::string ToBase64(std::string_view bytes);
/// Skips white space and throws for anything else that is not Base64.
std::string FromBase64(std::string_view text);
}
