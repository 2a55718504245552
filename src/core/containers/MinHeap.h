/*
 * Stores a binary tree in a flat array, where the parent of index i is at (i - 1) / 2 and its key
 * is not greater, which keeps the smallest key in front. Insert lifts a new entry from the end,
 * and RemoveMin sinks the last entry from the front.
 */
#pragma once

#include "platform/base/Error.h"

#include <ranges>
#include <vector>

namespace Autoryn::Core
{
template <class T>
struct HeapEntry
{
    float Key;
    T Value;
};

constexpr int DefaultHeapCapacity = 64;

/// A binary heap by float keys. Equal keys leave in no particular, but repeatable, order.
template <class T>
class MinHeap
{
public:
    explicit MinHeap(int capacity = DefaultHeapCapacity) { _entries.reserve(capacity); }

    int Size() const { return static_cast<int>(_entries.size()); }
    const T& Min() const { return Top().Value; }
    float MinKey() const { return Top().Key; }
    /// In array order, not sorted.
    auto Values() const { return _entries | std::views::transform(&HeapEntry<T>::Value); }

    void Insert(float key, T value)
    {
        _entries.push_back({key, std::move(value)});
        // Adding key 1 to 2, 7, 4 swaps it with 7, then with 2, giving 1, 2, 4, 7.
        for (int child = Size() - 1; child > 0 && key < _entries[(child - 1) / 2].Key; child = (child - 1) / 2)
            std::swap(_entries[child], _entries[(child - 1) / 2]);
    }

    void RemoveMin()
    {
        // Called only for its check, since pop_back on an empty vector is undefined.
        Top();
        std::swap(_entries.front(), _entries.back());
        _entries.pop_back();
        for (int parent = 0, child = 1; child < Size(); parent = child, child = 2 * child + 1)
        {
            // The smaller child must rise, or it would end up below a larger sibling.
            if (child + 1 < Size() && _entries[child].Key > _entries[child + 1].Key)
                ++child;
            if (!(_entries[parent].Key > _entries[child].Key))
                break;
            std::swap(_entries[parent], _entries[child]);
        }
    }

    void Clear() { _entries.clear(); }

private:
    const HeapEntry<T>& Top() const
    {
        if (_entries.empty())
            Fail("The heap is empty");
        return _entries.front();
    }

    std::vector<HeapEntry<T>> _entries;
};
}
