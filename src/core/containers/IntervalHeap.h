#pragma once

#include "core/containers/MinHeap.h"

#include <functional>

namespace Autoryn::Core
{
/// A double-ended heap by float keys.
///
/// The indices 2i and 2i + 1 form node i, whose children are the nodes 2i + 1 and 2i + 2. A node's interval of keys lies
/// inside its parent's, so the even indices are a min-heap and the odd ones a max-heap. The last node may hold one entry.
template <class T>
class IntervalHeap
{
public:
    explicit IntervalHeap(int capacity = DefaultHeapCapacity) { _entries.reserve(capacity); }

    int Size() const { return static_cast<int>(_entries.size()); }
    const T& Min() const { return _entries[MinIndex()].Value; }
    const T& Max() const { return _entries[MaxIndex()].Value; }
    float MinKey() const { return Key(MinIndex()); }
    float MaxKey() const { return Key(MaxIndex()); }

    void Insert(float key, T value)
    {
        _entries.push_back({key, std::move(value)});
        const int last = Size() - 1;
        const int node = last / 2;
        if (last % 2 == 1 && Order(last - 1, last))
            SiftUp(last - 1, std::less<>());
        else if (node > 0)
        {
            const int parentMin = (node - 1) / 2 * 2;
            if (Order(last, parentMin + 1))
                SiftUp(parentMin + 1, std::greater<>());
            else if (last % 2 == 0)
                SiftUp(last, std::less<>());
        }
    }

    void RemoveMin()
    {
        RemoveAt(MinIndex());
        SiftDownMin();
    }

    void RemoveMax()
    {
        RemoveAt(MaxIndex());
        SiftDownMax();
    }

    void ReplaceMin(float key, T value)
    {
        _entries[MinIndex()] = {key, std::move(value)};
        Order(0, MaxIndex());
        SiftDownMin();
    }

    void ReplaceMax(float key, T value)
    {
        _entries[MaxIndex()] = {key, std::move(value)};
        Order(0, MaxIndex());
        SiftDownMax();
    }

    void Clear() { _entries.clear(); }

private:
    float Key(int index) const { return _entries[index].Key; }

    int MinIndex() const
    {
        if (_entries.empty())
            Fail("The heap is empty");
        return 0;
    }

    int MaxIndex() const { return Size() > 1 ? 1 : MinIndex(); }

    /// Swaps the two entries if the one at `high` has the smaller key, and answers whether it did.
    bool Order(int low, int high)
    {
        if (!(Key(high) < Key(low)))
            return false;
        std::swap(_entries[low], _entries[high]);
        return true;
    }

    void RemoveAt(int index)
    {
        std::swap(_entries[index], _entries.back());
        _entries.pop_back();
    }

    /// Moves an entry up on its own side, for as long as it comes before its parent.
    void SiftUp(int index, auto comesBefore)
    {
        while (index >= 2)
        {
            const int parent = (index / 2 - 1) / 2 * 2 + index % 2;
            if (!comesBefore(Key(index), Key(parent)))
                return;
            std::swap(_entries[index], _entries[parent]);
            index = parent;
        }
    }

    void SiftDownMin()
    {
        for (int parent = 0, child = 2; child < Size(); parent = child, child = 2 * child + 2)
        {
            if (child + 2 < Size() && Key(child + 2) < Key(child))
                child += 2;
            if (!Order(parent, child))
                return;
            if (child + 1 < Size())
                Order(child, child + 1);
        }
    }

    void SiftDownMax()
    {
        const int last = Size() - 1;
        for (int parent = 1; 2 * parent <= last;)
        {
            // A lone entry in the last node counts as that node's maximum.
            int child = std::min(2 * parent + 1, last);
            if (const int right = std::min(2 * parent + 3, last); Key(right) > Key(child))
                child = right;
            if (!Order(child, parent) || child % 2 == 0)
                return;
            Order(child - 1, child);
            parent = child;
        }
    }

    std::vector<HeapEntry<T>> _entries;
};
}
