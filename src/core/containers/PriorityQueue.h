#pragma once

#include "core/containers/MinHeap.h"

namespace Autoryn::Core
{
/// Hands out the element with the smallest key first. Keys are stored multiplied by `KeySign`.
template <class T, int KeySign = 1>
class PriorityQueue
{
public:
    explicit PriorityQueue(int capacity = DefaultHeapCapacity) : _heap(capacity) {}

    int Size() const { return _heap.Size(); }
    const T& First() const { return _heap.Min(); }
    /// The key as stored.
    float FirstKey() const { return _heap.MinKey(); }
    /// In heap order, not sorted.
    auto Values() const { return _heap.Values(); }

    void Enqueue(float key, T element) { _heap.Insert(key * KeySign, std::move(element)); }

    T Dequeue()
    {
        T first = _heap.Min();
        _heap.RemoveMin();
        return first;
    }

    void Clear() { _heap.Clear(); }

private:
    MinHeap<T> _heap;
};

/// Largest key first; FirstKey gives it negated.
template <class T>
using MaxPriorityQueue = PriorityQueue<T, -1>;
}
