/*
 * Draws random identifiers and writes them as hexadecimal groups or Base64. Both texts read the
 * same Bytes, but ToString reverses the little-endian fields through printOrder, while ToBase64
 * takes the bytes as stored.
 */
#include "platform/base/Guid.h"

#include "platform/base/Random.h"

namespace Autoryn
{

Guid Guid::New()
{
    Guid guid;
    for (size_t half = 0; half < 2; ++half)
    {
        const auto bits = static_cast<uint64_t>(SeedSource::NextSeed());
        for (size_t i = 0; i < 8; ++i)
            guid.Bytes[half * 8 + i] = static_cast<uint8_t>(bits >> (8 * i));
    }
    // Byte 7 is the high byte of the little-endian third field, so the 4 is printed first in the
    // third group.
    guid.Bytes[7] = static_cast<uint8_t>((guid.Bytes[7] & 0x0F) | 0x40); // version
    guid.Bytes[8] = static_cast<uint8_t>((guid.Bytes[8] & 0x3F) | 0x80); // variant
    return guid;
}

std::string Guid::ToString() const
{
    constexpr char digits[] = "0123456789abcdef";
    constexpr size_t printOrder[] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    std::string text;
    for (size_t i = 0; i < Bytes.size(); ++i)
    {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            text += '-';
        text += digits[Bytes[printOrder[i]] >> 4];
        text += digits[Bytes[printOrder[i]] & 0x0F];
    }
    return text;
}

std::string Guid::ToBase64() const
{
    constexpr char digits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string text;
    uint32_t pending = 0;
    int pendingBits = 0;
    for (uint8_t byte : Bytes)
    {
        pending = pending << 8 | byte;
        for (pendingBits += 8; pendingBits >= 6; pendingBits -= 6)
            text += digits[(pending >> (pendingBits - 6)) & 0x3F];
    }
    // 128 bits fill 21 digits with 126; the last 2 bits are padded with zeros into a 22nd, and
    // "==" makes 24.
    text += digits[(pending << (6 - pendingBits)) & 0x3F];
    return text + "==";
}

}
