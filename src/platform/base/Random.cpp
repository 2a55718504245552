/*
 * Draws numbers from a 64-bit state and supplies seeds to generators made without one. Each draw
 * takes one NextBits result and narrows it from its high bits. Default-constructed generators are
 * seeded from one mutex-guarded stream, which starts from system entropy until SetSeed replaces
 * it.
 */
#include "platform/base/Random.h"

#include "platform/base/Error.h"
#include "platform/base/Global.h"

#include <algorithm>
#include <limits>
#include <mutex>
#include <numeric>
#include <random>

namespace Autoryn
{

namespace
{

int64_t SystemEntropy()
{
    std::random_device device;
    return static_cast<int64_t>(uint64_t{device()} << 32 | device());
}

// Deliberately outlives a restart of the game: restarting the stream would hand out the ids of the saved game again.
struct Seeds
{
    std::mutex Lock;
    // Seeded explicitly, since the default constructor would draw from this very stream.
    Random Stream{SystemEntropy()};
} seeds;

Global<Random> sharedStream;

}

void SeedSource::SetSeed(int64_t seed)
{
    Random& shared = Random::Shared();
    {
        std::lock_guard lock(seeds.Lock);
        seeds.Stream = Random(seed);
    }
    // Random() locks the same mutex through NextSeed, so this must wait until the block above has
    // released it.
    shared = Random();
}

int64_t SeedSource::NextSeed()
{
    std::lock_guard lock(seeds.Lock);
    return static_cast<int64_t>(seeds.Stream.NextBits());
}

Random::Random() : Random(SeedSource::NextSeed()) {}

Random& Random::Shared()
{
    return *sharedStream;
}

uint64_t Random::NextBits()
{
    // Unsigned overflow wraps, so any seed works, zero included.
    uint64_t bits = _state += 0x9E3779B97F4A7C15;
    bits = (bits ^ (bits >> 30)) * 0xBF58476D1CE4E5B9;
    bits = (bits ^ (bits >> 27)) * 0x94D049BB133111EB;
    return bits ^ (bits >> 31);
}

int Random::Next()
{
    return Next(0, std::numeric_limits<int>::max());
}

int Random::Next(int max)
{
    return Next(0, max);
}

int Random::Next(int min, int max)
{
    if (min > max)
        Fail("Random range is inverted: {} > {}", min, max);
    // Widened first, because the span of the full int range does not fit an int.
    const auto span = static_cast<uint64_t>(int64_t{max} - min);
    // Scales the high 32 bits to the span: for 10 to 16, a high half of 0x80000000 gives 3, hence
    // 13. Equal bounds still use up a draw.
    return static_cast<int>(min + static_cast<int64_t>((NextBits() >> 32) * span >> 32));
}

double Random::NextDouble()
{
    // 53 bits fit a double exactly, so the result cannot round up to 1.
    return static_cast<double>(NextBits() >> 11) * 0x1p-53;
}

float Random::Value()
{
    return static_cast<float>(NextBits() >> 40) * 0x1p-24f;
}

float Random::Range(float from, float to)
{
    return from + (to - from) * Value();
}

int Random::Range(int from, int to)
{
    // Range(5, 2) draws 2 to 4 and adds 1, giving 3 to 5: `from` is included and `to` is not.
    return from <= to ? Next(from, to) : Next(to, from) + 1;
}

std::vector<size_t> Random::Permutation(size_t count)
{
    std::vector<int> keys(count);
    std::ranges::generate(keys, [this] { return Next(); });
    std::vector<size_t> order(count);
    std::iota(order.begin(), order.end(), size_t{0});
    // Equal keys keep index order, so the result does not depend on the library's sort: keys 7, 2,
    // 7 give 1, 0, 2.
    std::ranges::stable_sort(order, {}, [&](size_t index) { return keys[index]; });
    return order;
}

}
