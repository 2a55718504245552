#pragma once

#include "core/containers/IntervalHeap.h"
#include "platform/base/Vector.h"

#include <memory>
#include <utility>

namespace Autoryn::Core
{
/// The smallest box around the points below a node.
struct KDBounds
{
    Vector2 Min;
    Vector2 Max;
};

/// The default metric: with it, all distances and limits of a search are squared.
struct SquareEuclideanDistanceFunction
{
    float Distance(const Vector2& a, const Vector2& b) const { return SqrMagnitude(a - b); }

    float DistanceToRectangle(const Vector2& point, const KDBounds& bounds) const
    {
        return Distance(point, {Clamp(point.x, bounds.Min.x, bounds.Max.x), Clamp(point.y, bounds.Min.y, bounds.Max.y)});
    }
};

template <class T, class Metric>
class NearestNeighbour;

/// A bucketed two-dimensional k-d tree. It only grows. Once it is built, any number of threads may search it.
template <class T>
class KDTree
{
public:
    explicit KDTree(int bucketCapacity = 24) : _bucketCapacity(bucketCapacity), _splitSize(bucketCapacity) {}

    int Size() const { return _size; }
    bool IsLeaf() const { return !_left; }

    bool CheckBounds(const Vector2& point) const
    {
        return point.x >= _bounds.Min.x && point.x <= _bounds.Max.x && point.y >= _bounds.Min.y && point.y <= _bounds.Max.y;
    }

    void AddPoint(const Vector2& point, T value)
    {
        KDTree* node = this;
        for (; !node->IsLeaf(); node = node->GoesRight(point) ? node->_right.get() : node->_left.get())
            node->Include(point);
        node->Include(point);
        node->_items.push_back({point, std::move(value)});
        if (node->_size >= node->_splitSize && !node->TrySplit())
            node->_splitSize = 2 * node->_splitSize + 1;
    }

    /// At most `maxReturned` values, nearest first. With a limit that is not negative, only values closer than it.
    template <class Metric = SquareEuclideanDistanceFunction>
    NearestNeighbour<T, Metric> NearestNeighbors(const Vector2& searchPoint, int maxReturned, float distanceLimit = -1.0f,
                                                 Metric metric = {}) const
    {
        return {*this, searchPoint, maxReturned, distanceLimit, metric};
    }

private:
    template <class, class>
    friend class NearestNeighbour;

    struct Item
    {
        Vector2 Point;
        T Value;
    };

    bool GoesRight(const Vector2& point) const { return point[_splitDimension] > _splitValue; }

    void Include(const Vector2& point)
    {
        _bounds = _size == 0 ? KDBounds{point, point} : KDBounds{glm::min(_bounds.Min, point), glm::max(_bounds.Max, point)};
        ++_size;
    }

    /// Splits across the middle of the wider side. False when all points are the same.
    bool TrySplit()
    {
        float widest = 0.0f;
        for (int dimension = 0; dimension < 2; ++dimension)
            if (const float width = _bounds.Max[dimension] - _bounds.Min[dimension]; width > widest)
            {
                widest = width;
                _splitDimension = dimension;
            }
        if (widest == 0.0f)
            return false;

        // Both children must get a point, also where the sum rounds up or overflows.
        const float min = _bounds.Min[_splitDimension];
        const float max = _bounds.Max[_splitDimension];
        const double middle = static_cast<double>(min + max) * 0.5;
        _splitValue = middle >= min && middle < max ? middle : min;

        _left = std::make_unique<KDTree>(_bucketCapacity);
        _right = std::make_unique<KDTree>(_bucketCapacity);
        for (Item& item : std::exchange(_items, {}))
            (GoesRight(item.Point) ? _right : _left)->AddPoint(item.Point, std::move(item.Value));
        return true;
    }

    int _bucketCapacity;
    int _splitSize; // A leaf tries to split when it holds this many
    int _size = 0;  // Of the whole subtree
    KDBounds _bounds;
    std::vector<Item> _items; // Leaves only
    std::unique_ptr<KDTree> _left;
    std::unique_ptr<KDTree> _right;
    int _splitDimension = 0;
    double _splitValue = 0.0;
};

/// A cursor over a tree's values in order of distance: `while (search.MoveNext()) Use(search.Current());`.
/// It visits only as much of the tree as the next result needs. The tree must outlive it, unchanged.
template <class T, class Metric = SquareEuclideanDistanceFunction>
class NearestNeighbour
{
public:
    NearestNeighbour(const KDTree<T>& root, const Vector2& searchPoint, int maxReturned, float distanceLimit, Metric metric)
        : _root(&root), _searchPoint(searchPoint), _maxReturned(maxReturned), _distanceLimit(distanceLimit), _metric(metric)
    {
        Reset();
    }

    const T& Current() const { return _current; }
    /// -1 before the first result.
    float CurrentDistance() const { return _currentDistance; }
    /// Follow it with Reset.
    void SetSearchPoint(const Vector2& point) { _searchPoint = point; }

    void Reset()
    {
        _remaining = std::min(_maxReturned, _root->Size());
        _currentDistance = -1.0f;
        _candidates.Clear();
        _pending.Clear();
        _pending.Insert(0.0f, _root);
    }

    bool MoveNext()
    {
        if (_remaining <= 0)
        {
            _current = T();
            return false;
        }
        while (_pending.Size() > 0 && (_candidates.Size() == 0 || _pending.MinKey() < _candidates.MinKey()))
        {
            const KDTree<T>* nearest = _pending.Min();
            _pending.RemoveMin();
            OfferItems(DescendToLeaf(nearest));
        }
        if (_candidates.Size() == 0)
            return false;

        --_remaining;
        _currentDistance = _candidates.MinKey();
        _current = *_candidates.Min();
        _candidates.RemoveMin();
        return true;
    }

private:
    bool HasRoom() const { return _candidates.Size() < _remaining; }

    /// Leaves the far side of each split for later, unless it cannot hold a result.
    const KDTree<T>& DescendToLeaf(const KDTree<T>* node)
    {
        while (!node->IsLeaf())
        {
            const bool right = node->GoesRight(_searchPoint);
            const KDTree<T>* skipped = (right ? node->_left : node->_right).get();
            node = (right ? node->_right : node->_left).get();

            const float distance = _metric.DistanceToRectangle(_searchPoint, skipped->_bounds);
            const bool isBeyondLimit = _distanceLimit >= 0.0f && distance > _distanceLimit;
            if (!isBeyondLimit && (HasRoom() || distance <= _candidates.MaxKey()))
                _pending.Insert(distance, skipped);
        }
        return *node;
    }

    void OfferItems(const KDTree<T>& leaf)
    {
        for (const auto& item : leaf._items)
        {
            const float distance = _metric.Distance(item.Point, _searchPoint);
            if (_distanceLimit >= 0.0f && distance >= _distanceLimit)
                continue;
            if (HasRoom())
                _candidates.Insert(distance, &item.Value);
            else if (distance < _candidates.MaxKey())
                _candidates.ReplaceMax(distance, &item.Value);
        }
    }

    const KDTree<T>* _root;
    Vector2 _searchPoint;
    int _maxReturned;
    float _distanceLimit;
    Metric _metric;
    MinHeap<const KDTree<T>*> _pending;
    IntervalHeap<const T*> _candidates;
    int _remaining = 0;
    float _currentDistance = -1.0f;
    T _current{};
};

/// Values by their place on the ground plane.
template <class T>
class XZTree : public KDTree<T>
{
public:
    void Add(const Vector3& position, T value) { this->AddPoint(ToXZ(position), std::move(value)); }

    NearestNeighbour<T> NearestNeighbors(const Vector3& position, int maxReturned, float squaredRadius = -1.0f) const
    {
        return KDTree<T>::NearestNeighbors(ToXZ(position), maxReturned, squaredRadius);
    }

    /// The default value when the tree is empty.
    T Nearest(const Vector3& position) const
    {
        NearestNeighbour<T> search = NearestNeighbors(position, 1);
        search.MoveNext();
        return search.Current();
    }
};

/// Indices into a list of things with boxes, by the centres of those.
class XzIndexTree : public XZTree<int>
{
public:
    template <class Chunks, class CenterOf>
    static XzIndexTree BuildFromMapChunks(const Chunks& chunks, CenterOf centerOf)
    {
        XzIndexTree tree;
        for (const auto& chunk : chunks)
            tree.Add(centerOf(chunk), tree.Size());
        return tree;
    }
};
}
