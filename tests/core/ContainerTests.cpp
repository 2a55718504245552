/*
 * Checks containers and small numeric helpers, largely by running them beside a simpler model that
 * must agree. The heap is held against a sorted set, the spatial tree against a scan of its
 * points, and the compressed dictionary against a tree of one character a node. These runs draw
 * from generators with fixed seeds, so a failure repeats. The remaining tests fix edge cases by
 * hand: ties, empty containers, huge coordinates, very long keys, NaN and overflow.
 */
#include "core/MathHelper.h"
#include "core/RandomUtil.h"
#include "core/containers/KDTree.h"
#include "core/containers/PriorityQueue.h"
#include "core/containers/TrieDictionary.h"

#include <gtest/gtest.h>

#include <set>

namespace Autoryn::Core
{
namespace
{
TEST(IntervalHeapTest, AgreesWithASortedSetUnderRandomOperations)
{
    Random random(7);
    IntervalHeap<int> heap;
    std::multiset<int> expected;
    for (int step = 0; step < 20'000; ++step)
    {
        const int key = random.Next(200);
        // 0 and 1 remove, 2 and 3 replace, the rest insert. With Next(7) three draws in seven
        // insert against two that remove; with Next(5) it is one in five against two, so a round
        // of 2000 steps fills the heap and drains it. An empty heap gets an insertion.
        const int operation = expected.empty() ? 4 : random.Next(step % 2000 < 1000 ? 7 : 5); // Grow, then shrink
        if (operation < 4)
            expected.erase(operation % 2 == 0 ? expected.begin() : std::prev(expected.end()));
        if (operation >= 2)
            expected.insert(key);
        switch (operation)
        {
        case 0: heap.RemoveMin(); break;
        case 1: heap.RemoveMax(); break;
        case 2: heap.ReplaceMin(key, key); break;
        case 3: heap.ReplaceMax(key, key); break;
        default: heap.Insert(key, key);
        }
        ASSERT_EQ(heap.Size(), std::ssize(expected));
        if (!expected.empty())
        {
            ASSERT_EQ(heap.Min(), *expected.begin()) << step;
            ASSERT_EQ(heap.Max(), *expected.rbegin()) << step;
        }
    }
    heap.Clear();
    EXPECT_THROW(heap.MaxKey(), Error);
    EXPECT_THROW(heap.RemoveMin(), Error);
}

TEST(PriorityQueueTest, HandsOutByKey)
{
    PriorityQueue<char> queue;
    for (const auto& [key, name] : {std::pair(5, 'a'), {5, 'b'}, {5, 'c'}, {1, 'x'}, {9, 'z'}, {2, 'y'}})
        queue.Enqueue(key, name);
    std::string order;
    while (queue.Size() > 0)
        order += queue.Dequeue();
    // The three entries with key 5 may come in any order, so their letters, at 2 to 4, are sorted
    // before comparing.
    std::sort(order.begin() + 2, order.end() - 1);
    EXPECT_EQ(order, "xyabcz");
    EXPECT_THROW(queue.Dequeue(), Error);

    MaxPriorityQueue<char> largestFirst;
    largestFirst.Enqueue(3, 'x');
    largestFirst.Enqueue(7, 'y');
    // The key is stored negated: 7 becomes -7, the smallest, and so comes out first.
    EXPECT_EQ(largestFirst.FirstKey(), -7);
    EXPECT_EQ(largestFirst.Dequeue(), 'y');
}

// Runs a search to its end, so one passed by name needs a Reset before it is walked again.
template <class Search>
std::vector<float> Distances(Search&& search)
{
    std::vector<float> distances;
    while (search.MoveNext())
        distances.push_back(search.CurrentDistance());
    return distances;
}

TEST(KDTreeTest, AgreesWithBruteForce)
{
    Random random(3);
    for (const int capacity : {1, 3, 24})
    {
        KDTree<int> tree(capacity);
        std::vector<Vector2> points;
        for (int i = 0; i < 600; ++i)
            tree.AddPoint(points.emplace_back(random.Next(25), random.Next(25)), i); // With many duplicates and ties

        for (int query = 0; query < 60; ++query)
        {
            const Vector2 from(random.Next(-5, 30), random.Next(-5, 30));
            // The limit is a squared distance and exclusive: 25 keeps points nearer than 5 units,
            // and a negative one sets no limit. The query's number also serves as the count asked
            // for, so the first query asks for none.
            const float limit = query % 2 ? 25.0f : -1.0f;
            std::vector<float> expected;
            for (const Vector2& point : points)
                if (limit < 0 || SqrMagnitude(point - from) < limit)
                    expected.push_back(SqrMagnitude(point - from));
            std::ranges::sort(expected);
            expected.resize(std::min<std::size_t>(expected.size(), query));

            auto search = tree.NearestNeighbors(from, query, limit);
            ASSERT_EQ(Distances(search), expected);
            search.Reset();
            // Ties may come in any order, so the distance of the point found is compared and not
            // its index.
            for (const float distance : expected)
                ASSERT_TRUE(search.MoveNext() && SqrMagnitude(points[search.Current()] - from) == distance);
        }
    }
}

TEST(KDTreeTest, CopesWithDegeneratePoints)
{
    XZTree<int> tree;
    EXPECT_EQ(tree.Nearest({1, 2, 3}), 0);
    // Equal points cannot be told apart by a split, so the tree stays one leaf even with 30 of
    // them.
    for (int i = 0; i < 30; ++i)
        tree.Add({3e38f, 0, 0}, 1);
    EXPECT_TRUE(tree.IsLeaf());
    // 3e38 and 2e38 both fit a float, but their sum does not, nor do their squares: splitting and
    // measuring must cope with infinity.
    for (int i = 0; i < 30; ++i)
        tree.Add({2e38f, 0, 0}, 2);
    tree.Add({4, 1000, 4}, 3);
    EXPECT_EQ(tree.Nearest({0, 0, 0}), 3);
    EXPECT_EQ(Distances(tree.NearestNeighbors({3e38f, 0, 0}, 5)), std::vector(5, 0.0f));
}

TEST(TrieDictionaryTest, PrefixesAndRemoval)
{
    using Entries = std::vector<TrieEntry<int>>;
    TrieDictionary<int> trie;
    trie.AddRange({{"cart", 2}, {"bus", 3}, {"", 4}});
    EXPECT_FALSE(trie.Remove("car"));
    trie.Set("car", 0);
    trie.Set("car", 1);
    EXPECT_EQ(trie.Count(), 4);
    EXPECT_THROW(trie.Add("car", 9), Error);
    EXPECT_THROW(trie.Get("Car"), Error);
    // The empty key is counted but left out here, while GetByPrefix lists it. Branches keep the
    // order of insertion: cart came before bus.
    EXPECT_EQ(trie.Entries(), (Entries{{"car", 1}, {"cart", 2}, {"bus", 3}}));
    EXPECT_EQ(trie.GetByPrefix("car"), (Entries{{"car", 1}, {"cart", 2}}));
    // The prefix's own value takes no part in the draw, which leaves cart's 2; once cart is gone
    // there is nothing to draw.
    EXPECT_EQ(trie.TryGetRandomValueWithPrefix("car"), 2);

    EXPECT_TRUE(trie.Remove("cart"));
    EXPECT_FALSE(trie.TryGetRandomValueWithPrefix("car"));
    EXPECT_EQ(trie.GetByPrefix(""), (Entries{{"", 4}, {"car", 1}, {"bus", 3}}));
}

TEST(TrieDictionaryTest, TakesAKeyAsLongAsADownloadedText)
{
    const std::string key(400'000, 'k');
    TrieDictionary<int> trie;
    trie.Set(key, 1);
    trie.Set(key.substr(0, 10), 2);
    EXPECT_EQ(trie.Entries().back().Key, key);
    EXPECT_EQ(TrieDictionary<int>(trie).GetByPrefix(key).size(), 1u); // The copy is dropped at once
    EXPECT_TRUE(trie.Remove(key));
    EXPECT_EQ(trie.Entries(), (std::vector<TrieEntry<int>>{{key.substr(0, 10), 2}}));
}

TEST(TrieDictionaryTest, ACopyHasValuesOfItsOwnAndNodesStaySmall)
{
    TrieDictionary<std::string> texts;
    texts.Set("menu.play", "Play");
    TrieDictionary<std::string> copy = texts;
    copy.Set("menu.play", "Go");
    copy.Remove("menu.play");
    copy = texts;
    texts.Set("menu.play", "Start");
    EXPECT_EQ(copy.Get("menu.play"), "Play");
    EXPECT_EQ(texts.Get("menu.play"), "Start");
}

// The dictionary keeps its tree compressed; it must list, and so draw, exactly as a tree of one character a node does,
// whose order the texts' random picks follow. The keys are short and over three letters, so that they nest, split and
// merge often.
TEST(TrieDictionaryTest, ListsAsATreeOfOneCharacterANode)
{
    using Entries = std::vector<TrieEntry<int>>;
    const auto listed = [](const TrieNode<int>& root, std::string_view prefix, bool includePrefix) {
        Entries entries;
        const TrieNode<int>* start = root.Find(prefix);
        if (!start)
            return entries;
        if (includePrefix && start->Value)
            entries.push_back({std::string(prefix), *start->Value});
        // A stack in place of recursion: children are pushed last to first, so that the first is
        // popped first and its whole subtree precedes its siblings.
        std::vector<std::pair<const TrieNode<int>*, std::string>> pending;
        for (auto child = start->Children().rbegin(); child != start->Children().rend(); ++child)
            pending.emplace_back(&*child, std::string(prefix) + child->Symbol());
        while (!pending.empty())
        {
            auto [node, key] = pending.back();
            pending.pop_back();
            if (node->Value)
                entries.push_back({key, *node->Value});
            for (auto child = node->Children().rbegin(); child != node->Children().rend(); ++child)
                pending.emplace_back(&*child, key + child->Symbol());
        }
        return entries;
    };
    std::vector<std::string> prefixes{""};
    // Grows the list while walking it, shortest first, and stops at the first prefix of three
    // letters: 1 + 3 + 9 + 27 = 40 prefixes.
    for (std::size_t i = 0; prefixes[i].size() < 3; ++i)
        for (const char letter : std::string("abc"))
            prefixes.push_back(prefixes[i] + letter);

    Random random(11);
    TrieDictionary<int> trie;
    TrieNode<int> reference;
    int count = 0;
    for (int step = 0; step < 1200; ++step)
    {
        std::string key;
        for (int length = random.Next(6); length > 0; --length)
            key += "abc"[random.Next(3)];
        const TrieNode<int>* found = reference.Find(key);
        // Read before the change below, which could remove the node found or give it a value.
        const bool stored = found && found->Value;
        if (random.Next(3) == 0)
        {
            ASSERT_EQ(trie.Remove(key), stored) << key;
            if (stored)
            {
                reference.Remove(key);
                --count;
            }
        }
        else
        {
            trie.Set(key, step);
            count += stored ? 0 : 1;
            reference.GetOrCreate(key).Value = step;
        }
        ASSERT_EQ(trie.Count(), count);
        // Now and then the dictionary goes on as a copy of itself, so later splits and merges work
        // on copied nodes.
        if (step % 7 == 0)
            trie = TrieDictionary<int>(trie);
        if (step % 3 != 0)
            continue;
        for (const std::string& prefix : prefixes)
        {
            ASSERT_EQ(trie.GetByPrefix(prefix), listed(reference, prefix, true)) << "step " << step << ", " << prefix;
            ASSERT_EQ(trie.TryGetValue(prefix) != nullptr, reference.Find(prefix) && reference.Find(prefix)->Value);
        }
        ASSERT_EQ(trie.Entries(), listed(reference, "", false));
    }
}

TEST(RandomUtilTest, WeightsShareTheDrawInOrder)
{
    using Weights = std::vector<std::pair<char, float>>;
    const Weights weights{{'a', 1}, {'x', 0}, {'b', 3}};
    // The weights sum to 4, so 0.25 falls on 1, the inclusive end of a; 0.2501 passes it and x's
    // empty share and lands in b.
    EXPECT_EQ(RandomUtil::GetItemAt(weights, 0.25), 'a');
    EXPECT_EQ(RandomUtil::GetItemAt(weights, 0.2501), 'b');
    EXPECT_EQ(RandomUtil::GetRandomItem(Weights{{'a', 0}}), '\0');
}

// Health and tyre wear compare through these; their tolerance is meant to matter only next to zero.
TEST(MathHelperTest, ToleranceOnlyNearZeroAndTheUpperBoundFirst)
{
    using namespace MathHelper;
    EXPECT_TRUE(InRange(5, 5, 5));
    EXPECT_TRUE(InRange(std::int64_t{5}, 5, 5));
    // Zero lies below the bound by 1e-9 and still passes; in the next check a gap of about 1e-6
    // beside 1 does not.
    EXPECT_TRUE(InRange(0.0f, 1e-9f, 1.0f));
    EXPECT_FALSE(InRange(1.0f, 1.000001f, 2.0f));
    EXPECT_FALSE(InRange(NAN, 0.0f, 1.0f));

    const std::tuple<float, float, int> comparisons[] = {{0.1f, 0.1f, 0}, {0, 5e-10f, 0}, {1, 2, -1}, {2, 1, 1}, {NAN, NAN, 1}};
    for (const auto& [a, b, expected] : comparisons)
        EXPECT_EQ(Compare(a, b), expected) << a << " " << b;
    EXPECT_FALSE(Equal(0.5f, std::nextafter(0.5f, 1.0f)));

    // With the bounds reversed the upper one decides first: 5 is above 0 and gives 0; -5 is not,
    // and is then raised to 10.
    EXPECT_EQ(Clamp(5, 10, 0), 0);
    EXPECT_EQ(Clamp(-5, 10, 0), 10);
    EXPECT_EQ(Clamp01(1.5f), 1.0f);
    EXPECT_EQ(Clamp01(-0.5f), 0.0f);
    EXPECT_TRUE(std::isnan(Clamp01(NAN)));
    // 65536 squared is 2^32, which wraps to 0 in 32 bits.
    EXPECT_EQ(Sqr(65536), 0);
}
}
}
