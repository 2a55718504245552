/*
 * Keeps key-value pairs in a vector in the order their keys were first added, and finds a key by
 * comparing it with one entry after another. Look-ups by key end in IndexOf, which gives the size
 * for an absent key, so that find yields end(). The functions that add an entry look for its key
 * first, which keeps keys unique as long as callers do not alter a key through a mutable iterator.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

namespace Autoryn
{

/// A map that iterates in insertion order. Keys need only `==`.
///
/// Look-ups are linear, which suits the small tables it is meant for. As with a vector, inserting or erasing
/// invalidates iterators and references.
template <class Key, class Value>
class OrderedMap
{
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    // A repeated key keeps its first place and takes its last value: {a, 1}, {b, 2}, {a, 3} gives
    // a = 3, then b = 2.
    OrderedMap(std::initializer_list<value_type> entries)
    {
        for (const value_type& entry : entries)
            insert_or_assign(entry.first, entry.second);
    }

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }
    void clear() { _entries.clear(); }

    iterator find(const Key& key) { return begin() + IndexOf(key); }
    const_iterator find(const Key& key) const { return begin() + IndexOf(key); }
    bool contains(const Key& key) const { return find(key) != end(); }

    /// The key's value, or null.
    Value* TryGet(const Key& key)
    {
        const auto entry = find(key);
        return entry != end() ? &entry->second : nullptr;
    }
    const Value* TryGet(const Key& key) const
    {
        const auto entry = find(key);
        return entry != end() ? &entry->second : nullptr;
    }
    // Returns a copy, so the result stays valid when the map changes, and a missing key is not
    // added.
    Value GetOr(const Key& key, Value fallback = {}) const
    {
        const Value* value = TryGet(key);
        return value ? *value : fallback;
    }
    Value& at(const Key& key) { return Require(TryGet(key)); }
    const Value& at(const Key& key) const { return Require(TryGet(key)); }
    // A missing key is appended, so even a read can grow the map and invalidate references. Use
    // TryGet or at to look without adding.
    Value& operator[](const Key& key) { return try_emplace(key).first->second; }

    /// Appends the entry unless the key is present.
    template <class... Args>
    std::pair<iterator, bool> try_emplace(const Key& key, Args&&... args)
    {
        // Returning before the arguments are forwarded leaves them untouched when the key is
        // present.
        if (const auto entry = find(key); entry != end())
            return {entry, false};
        // With no arguments the value is value-initialised, so an int starts at 0.
        _entries.emplace_back(key, Value(std::forward<Args>(args)...));
        // end() is taken after the append, which may have moved the entries to new storage.
        return {end() - 1, true};
    }
    std::pair<iterator, bool> emplace(const Key& key, Value value) { return try_emplace(key, std::move(value)); }

    /// An existing key keeps its place.
    void insert_or_assign(const Key& key, Value value)
    {
        if (Value* existing = TryGet(key))
            *existing = std::move(value);
        else
            _entries.emplace_back(key, std::move(value));
    }

    // Later entries move down one place. The result points at the entry after the erased one, so a
    // loop that erases must continue from it without advancing.
    iterator erase(const_iterator entry) { return _entries.erase(entry); }
    size_t erase(const Key& key)
    {
        const auto entry = find(key);
        if (entry == end())
            return 0;
        _entries.erase(entry);
        return 1;
    }

    /// Copies, safe to walk while the map changes.
    std::vector<Key> Keys() const
    {
        std::vector<Key> keys;
        for (const value_type& entry : _entries)
            keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const
    {
        std::vector<Value> values;
        for (const value_type& entry : _entries)
            values.push_back(entry.second);
        return values;
    }

    // Order counts: two maps with the same entries added in a different order are unequal.
    bool operator==(const OrderedMap&) const = default;

private:
    // For keys a, b, c, looking up c gives 2 and looking up d gives 3, the offset of end().
    std::ptrdiff_t IndexOf(const Key& key) const
    {
        return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; }) - begin();
    }
    // T is deduced as Value or const Value, so one check serves both forms of at.
    template <class T>
    static T& Require(T* value)
    {
        if (!value)
            throw std::out_of_range("The key is not in the map");
        return *value;
    }

    std::vector<value_type> _entries;
};

}
