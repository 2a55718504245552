/*
 * Packs and unpacks bytes with zlib, and converts bytes to and from Base64. Compress and
 * Decompress share one path: StreamOver loads the whole input at once, and Drain collects the
 * output piece by piece. The Base64 pair works through a bit buffer, six bits to a symbol.
 */
#include "platform/io/Compression.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"
#include "platform/base/Strings.h"

#define ZLIB_CONST
#include <zlib.h>

namespace Autoryn
{
namespace
{
constexpr std::string_view Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int WindowBits(Packing packing)
{
    // zlib reads the wrapper from this number: 16 more means gzip, a negative value means raw
    // deflate.
    switch (packing)
    {
    case Packing::Gzip: return MAX_WBITS + 16;
    case Packing::Zlib: return MAX_WBITS;
    default: return -MAX_WBITS;
    }
}

z_stream StreamOver(std::string_view bytes)
{
    // avail_in is a uInt, so the cast would cut a larger size. The stream points into `bytes`,
    // which must outlive it.
    if (!std::in_range<uInt>(bytes.size()))
        Fail("{} bytes are too many to pack or unpack", bytes.size());
    z_stream stream = {};
    stream.next_in = reinterpret_cast<const Bytef*>(bytes.data());
    stream.avail_in = static_cast<uInt>(bytes.size());
    return stream;
}

/// Runs deflate or inflate to the end of the stream.
std::string Drain(z_stream& stream, int (*step)(z_streamp, int), int flush, size_t maxBytes)
{
    std::string output;
    char buffer[1 << 15];
    for (int status = Z_OK; status != Z_STREAM_END;)
    {
        stream.next_out = reinterpret_cast<Bytef*>(buffer);
        stream.avail_out = sizeof buffer;
        status = step(&stream, flush);
        // Input that runs out makes inflate report Z_BUF_ERROR with no message, hence the fallback
        // text.
        if (status != Z_OK && status != Z_STREAM_END)
            Fail("Damaged compressed data: {}", stream.msg ? stream.msg : "it ends too early");
        output.append(buffer, sizeof buffer - stream.avail_out);
        // Checked after each piece, so the output passes the limit by at most one buffer before
        // this fails.
        if (output.size() > maxBytes)
            Fail("The compressed data holds more than {} bytes", maxBytes);
    }
    return output;
}
}

std::string Compress(std::string_view bytes, Packing packing, int level)
{
    z_stream stream = StreamOver(bytes);
    if (deflateInit2(&stream, level, Z_DEFLATED, WindowBits(packing), 8, Z_DEFAULT_STRATEGY) != Z_OK)
        Fail("Cannot start compressing at level {}", level);
    // Made once the init has succeeded and before Drain, which can throw.
    const ScopeExit end([&] { deflateEnd(&stream); });
    return Drain(stream, deflate, Z_FINISH, SIZE_MAX);
}

std::string Decompress(std::string_view bytes, Packing packing, size_t maxBytes)
{
    z_stream stream = StreamOver(bytes);
    if (inflateInit2(&stream, WindowBits(packing)) != Z_OK)
        Fail("Cannot start decompressing");
    const ScopeExit end([&] { inflateEnd(&stream); });
    return Drain(stream, inflate, Z_NO_FLUSH, maxBytes);
}

std::string ToBase64(std::string_view bytes)
{
    std::string text;
    uint32_t bits = 0;
    int bitCount = 0;
    for (const char byte : bytes)
    {
        bits = bits << 8 | static_cast<uint8_t>(byte);
        for (bitCount += 8; bitCount >= 6; bitCount -= 6)
            text += Alphabet[bits >> (bitCount - 6) & 63];
    }
    // The single byte 77 gives 19, 'T', and leaves the bits 01; four zeros after them make 16,
    // 'Q', and padding completes "TQ==".
    if (bitCount > 0)
        text += Alphabet[bits << (6 - bitCount) & 63];
    return text.append((4 - text.size() % 4) % 4, '=');
}

std::string FromBase64(std::string_view text)
{
    std::string bytes;
    uint32_t bits = 0;
    int bitCount = 0;
    int padding = 0;
    for (const char symbol : text)
    {
        if (const size_t digit = Alphabet.find(symbol); digit != std::string_view::npos && padding == 0)
        {
            bits = bits << 6 | static_cast<uint32_t>(digit);
            if ((bitCount += 6) >= 8)
                bytes += static_cast<char>(bits >> (bitCount -= 8));
        }
        else if (symbol == '=' && padding < 2)
            ++padding;
        else if (WhiteSpace.find(symbol) == std::string_view::npos)
            Fail("The text is not Base64");
    }
    // Two digits leave 4 bits and need two '='; three leave 2 and need one. A lone digit leaves 6,
    // which no accepted padding matches.
    if (bitCount != padding * 2)
        Fail("The Base64 text is cut short");
    return bytes;
}
}
