/*
 * These tests check that seeded randomness can be repeated and that its ranges, identifiers and
 * the ordered map keep their rules. Fixed expected values tie the generator and the hash to one
 * exact output, so a change to either algorithm shows up here.
 */
#include "platform/base/Random.h"
#include "platform/base/Error.h"
#include "platform/base/Guid.h"
#include "platform/base/Hash.h"
#include "platform/base/OrderedMap.h"

#include <gtest/gtest.h>

#include <set>

using namespace Autoryn;

TEST(Random, SequenceAndHashNeverChange)
{
    EXPECT_EQ(Random(0).NextBits(), 0xE220A8397B1DCDAFu);
    EXPECT_EQ(static_cast<uint32_t>(StableHash("foobar")), 0xBF9CF968u);
}

TEST(Random, RangesAreHalfOpen)
{
    Random random(7);
    std::set<int> up, down;
    for (int i = 0; i < 200; ++i)
    {
        up.insert(random.Next(-1, 2));
        // With its bounds the other way round, Range counts down from the first and still leaves
        // out the second, giving 2, 1 and 0. Next throws on such bounds.
        down.insert(random.Range(2, -1));
    }
    EXPECT_EQ(up, (std::set{-1, 0, 1}));
    EXPECT_EQ(down, (std::set{0, 1, 2}));
    EXPECT_EQ(random.Next(5, 5), 5);
    EXPECT_THROW(random.Next(5, 4), Error);
}

TEST(Random, ScopedSeedLeavesTheOuterSequenceAlone)
{
    Random random(1), twin(1);
    {
        // Inside the scope the generator behaves like a new one seeded with 9. Afterwards it goes
        // on where it was, so its next number is the twin's first.
        ScopedSeed seeded(random, 9);
        EXPECT_EQ(random.Next(), Random(9).Next());
    }
    EXPECT_EQ(random.Next(), twin.Next());
}

TEST(Random, OneSeedRepeatsTheWholeRun)
{
    const auto run = [] {
        // One seed governs the shared generator, new unseeded ones and new identifiers alike.
        SeedSource::SetSeed(42);
        return std::tuple{Random::Shared().Next(), Random().Next(), Guid::New().ToString()};
    };
    EXPECT_EQ(run(), run());
}

TEST(Guid, TextForms)
{
    // The first three groups are stored lowest byte first, so 33 22 11 00 is written as 00112233.
    // Base64 takes the bytes as they are stored.
    const Guid guid{{0x33, 0x22, 0x11, 0x00, 0x55, 0x44, 0x77, 0x66, 0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF}};
    EXPECT_EQ(guid.ToString(), "00112233-4455-6677-8899-aabbccddeeff");
    EXPECT_EQ(guid.ToBase64(), "MyIRAFVEd2aImaq7zN3u/w==");
    EXPECT_EQ(Guid::New().ToString()[14], '4');
}

TEST(OrderedMap, ReplacingKeepsThePlaceAndErasingGivesItUp)
{
    OrderedMap<char, int> map{{'c', 1}, {'a', 2}, {'b', 3}};
    // Replacing c keeps it in front, while a is erased and added again and so moves to the end.
    map.insert_or_assign('c', 4);
    map.erase('a');
    map['a'] = 5;
    EXPECT_EQ(map.Keys(), (std::vector{'c', 'b', 'a'}));
    EXPECT_EQ(map.Values(), (std::vector{4, 3, 5}));
}
