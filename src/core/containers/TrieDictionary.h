#pragma once

#include "core/containers/Trie.h"
#include "platform/base/Error.h"
#include "platform/base/Random.h"

#include <optional>
#include <string>

namespace Autoryn::Core
{
template <class T>
struct TrieEntry
{
    std::string Key;
    T Value;

    bool operator==(const TrieEntry&) const = default;
};

/// A dictionary with text keys that can also list, or draw from, the keys that continue a prefix.
/// Entries come depth first, siblings in the order they were added.
template <class T>
class TrieDictionary
{
public:
    using Entry = TrieEntry<T>;

    int Count() const { return _count; }
    bool ContainsKey(std::string_view key) const { return TryGetValue(key) != nullptr; }

    /// Null when the key is not stored.
    const T* TryGetValue(std::string_view key) const
    {
        const TrieNode<T>* node = _root.Find(key);
        return node && node->Value ? &*node->Value : nullptr;
    }

    const T& Get(std::string_view key) const
    {
        if (const T* value = TryGetValue(key))
            return *value;
        Fail("The given charKey was not present in the trie.");
    }

    /// Stores or replaces.
    void Set(std::string_view key, T value)
    {
        TrieValue<T>& stored = _root.GetOrCreate(key).Value;
        if (!stored)
            ++_count;
        stored = std::move(value);
    }

    void Add(std::string_view key, T value)
    {
        if (ContainsKey(key))
            Fail("An element with the same charKey already exists: '{}'", key);
        Set(key, std::move(value));
    }

    void AddRange(const std::vector<Entry>& entries)
    {
        for (const Entry& entry : entries)
            Add(entry.Key, entry.Value);
    }

    bool Remove(std::string_view key)
    {
        if (!ContainsKey(key))
            return false;
        --_count;
        return _root.Remove(key);
    }

    void Clear() { *this = TrieDictionary(); }

    /// Every entry but that of the empty key.
    std::vector<Entry> Entries() const { return Collect("", false); }
    /// Starts with the prefix's own entry, if it has one.
    std::vector<Entry> GetByPrefix(std::string_view prefix) const { return Collect(prefix, true); }

    /// Draws among the keys that are longer than the prefix.
    std::optional<T> TryGetRandomValueWithPrefix(std::string_view prefix, Random& random = Random::Shared()) const
    {
        const std::vector<Entry> candidates = Collect(prefix, false);
        if (candidates.empty())
            return std::nullopt;
        return candidates[random.Next(static_cast<int>(candidates.size()))].Value;
    }

    T GetRandomValueWithPrefix(std::string_view prefix) const { return TryGetRandomValueWithPrefix(prefix).value_or(T()); }

private:
    std::vector<Entry> Collect(std::string_view prefix, bool includePrefix) const
    {
        std::vector<Entry> entries;
        if (const TrieNode<T>* node = _root.Find(prefix))
        {
            std::string key(prefix);
            if (includePrefix && node->Value)
                entries.push_back({key, *node->Value});
            CollectBelow(*node, key, entries);
        }
        return entries;
    }

    /// Depth first, without recursing: a key may be very long.
    static void CollectBelow(const TrieNode<T>& node, std::string& key, std::vector<Entry>& entries)
    {
        std::vector<std::pair<const TrieNode<T>*, std::size_t>> path{{&node, 0}}; // Each node with its next child
        while (!path.empty())
        {
            auto& [current, next] = path.back();
            if (next == current->Children().size())
            {
                path.pop_back();
                if (!path.empty())
                    key.pop_back();
                continue;
            }
            const TrieNode<T>& child = current->Children()[next++];
            key.push_back(child.Symbol());
            if (child.Value)
                entries.push_back({key, *child.Value});
            path.emplace_back(&child, 0);
        }
    }

    TrieNode<T> _root;
    int _count = 0;
};
}
