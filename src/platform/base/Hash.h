#pragma once

#include <cstdint>
#include <string_view>

namespace Autoryn
{

/// 32-bit FNV-1a of the text's bytes. Seeds and saved values depend on it, so it must never change. May be negative.
constexpr int32_t StableHash(std::string_view text)
{
    uint32_t hash = 2166136261u;
    for (char byte : text)
        hash = (hash ^ static_cast<uint8_t>(byte)) * 16777619u;
    return static_cast<int32_t>(hash);
}

}
