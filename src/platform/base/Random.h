#pragma once

#include <cstdint>
#include <utility>
#include <vector>

namespace Autoryn
{

/// A seedable generator (SplitMix64) whose sequence is the same on every compiler and device.
class Random
{
public:
    /// Takes the next seed of the `SeedSource`.
    Random();
    explicit Random(int64_t seed) : _state(static_cast<uint64_t>(seed)) {}

    /// The stream shared by world and interface code. Main thread only.
    static Random& Shared();

    uint64_t NextBits();
    /// In [0, INT32_MAX).
    int Next();
    /// In [0, max); 0 when max is 0. Throws when max is negative.
    int Next(int max);
    /// In [min, max); min when the two are equal. Throws when min > max.
    int Next(int min, int max);
    /// In [0, 1).
    double NextDouble();

    /// In [0, 1).
    float Value();
    /// Between the two bounds, in either order.
    float Range(float from, float to);
    /// From `from` up to but excluding `to`, in either order; `from` when the two are equal.
    int Range(int from, int to);

    /// Orders the items by one fresh key each, so a shuffle always takes exactly `size()` draws.
    template <class T>
    void Shuffle(std::vector<T>& items)
    {
        std::vector<T> shuffled;
        shuffled.reserve(items.size());
        for (size_t index : Permutation(items.size()))
            shuffled.push_back(std::move(items[index]));
        items = std::move(shuffled);
    }

private:
    std::vector<size_t> Permutation(size_t count);

    uint64_t _state;
};

/// Where every unseeded generator and every new GUID gets its entropy: the system's, unless a seed is set.
class SeedSource
{
public:
    /// Makes the run repeatable from here on, and restarts `Random::Shared()`.
    static void SetSeed(int64_t seed);
    /// Safe from any thread.
    static int64_t NextSeed();
};

/// Swaps a generator for a seeded one until the end of the scope.
class ScopedSeed
{
public:
    ScopedSeed(Random& generator, int64_t seed) : _generator(generator), _saved(generator) { generator = Random(seed); }
    ~ScopedSeed() { _generator = _saved; }
    ScopedSeed(const ScopedSeed&) = delete;
    ScopedSeed& operator=(const ScopedSeed&) = delete;

private:
    Random& _generator;
    Random _saved;
};

}
