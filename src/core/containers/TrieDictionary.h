#pragma once

#include "core/containers/Trie.h"
#include "platform/base/Error.h"
#include "platform/base/Random.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>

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
/// Entries come depth first, siblings in the order they were added: as in a tree of one character a node, where a
/// character that continues a prefix for the first time comes after those that did before.
///
/// It stores the tree compressed: a node holds the characters that lead to it from its parent, and a node that has
/// no value has at least two children. The texts of a language, about a thousand keys of 40 characters, take two
/// thousand nodes that way, instead of one for each character.
template <class T>
class TrieDictionary
{
public:
    using Entry = TrieEntry<T>;

    TrieDictionary() = default;
    TrieDictionary(TrieDictionary&&) = default;
    TrieDictionary& operator=(TrieDictionary&&) = default;
    TrieDictionary(const TrieDictionary& other) : _root(other._root), _count(other._count) {}
    TrieDictionary& operator=(const TrieDictionary& other)
    {
        if (this != &other)
            *this = TrieDictionary(other);
        return *this;
    }

    int Count() const { return _count; }
    bool ContainsKey(std::string_view key) const { return TryGetValue(key) != nullptr; }

    /// Null when the key is not stored.
    const T* TryGetValue(std::string_view key) const
    {
        const auto [node, rest] = _root.Find(key);
        return node && rest == 0 && node->Value ? &*node->Value : nullptr;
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
        _root.Remove(key);
        return true;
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
    /// A key may be as long as a downloaded text, and keys may nest as deep as they are long, so nothing here recurses
    /// down the tree: copying and destroying walk a list.
    class Node
    {
    public:
        Node() = default;
        Node(Node&&) = default;
        Node& operator=(Node&&) = default;
        Node& operator=(const Node&) = delete;

        Node(const Node& other) : Value(other.Value), Label(other.Label)
        {
            std::vector<std::pair<const Node*, Node*>> pending{{&other, this}};
            while (!pending.empty())
            {
                const auto [from, to] = pending.back();
                pending.pop_back();
                to->Children.reserve(from->Children.size()); // So that the copies stay where they are
                for (const Node& child : from->Children)
                {
                    Node& copy = to->Children.emplace_back();
                    copy.Value = child.Value;
                    copy.Label = child.Label;
                    pending.emplace_back(&child, &copy);
                }
            }
        }

        ~Node()
        {
            std::vector<Node> pending = std::move(Children);
            while (!pending.empty())
            {
                Node node = std::move(pending.back());
                pending.pop_back();
                std::ranges::move(node.Children, std::back_inserter(pending));
                node.Children.clear();
            }
        }

        /// The node at which the key ends or whose label it ends inside, with how many characters of that label are
        /// past its end; null when no key continues it.
        std::pair<const Node*, std::size_t> Find(std::string_view key) const
        {
            const Node* node = this;
            while (!key.empty())
            {
                const Node* child = node->ChildFor(key.front());
                if (!child)
                    return {nullptr, 0};
                const std::size_t common = Common(child->Label, key);
                if (common < child->Label.size())
                    return common == key.size() ? std::pair{child, child->Label.size() - common}
                                                : std::pair{nullptr, std::size_t{0}};
                key.remove_prefix(common);
                node = child;
            }
            return {node, 0};
        }

        Node& GetOrCreate(std::string_view key)
        {
            Node* node = this;
            while (!key.empty())
            {
                Node* child = node->ChildFor(key.front());
                if (!child)
                {
                    Node& added = node->Children.emplace_back();
                    added.Label = key;
                    return added;
                }
                const std::size_t common = Common(child->Label, key);
                if (common < child->Label.size())
                    child->Split(common);
                key.remove_prefix(common);
                node = child;
            }
            return *node;
        }

        /// Clears the value of a key that is stored, prunes what leads to no other and merges what is left.
        void Remove(std::string_view key)
        {
            std::vector<Node*> path{this};
            for (Node* node = this; !key.empty();)
            {
                node = node->ChildFor(key.front());
                key.remove_prefix(node->Label.size());
                path.push_back(node);
            }
            path.back()->Value.reset();
            std::size_t depth = path.size() - 1;
            if (depth > 0 && path[depth]->Children.empty())
            {
                std::vector<Node>& siblings = path[depth - 1]->Children;
                siblings.erase(siblings.begin() + (path[depth] - siblings.data()));
                --depth;
            }
            if (depth > 0 && !path[depth]->Value && path[depth]->Children.size() == 1)
                path[depth]->Merge();
        }

        TrieValue<T> Value;
        std::string Label;          // The characters from the parent to here; empty only for the root
        std::vector<Node> Children; // In the order in which their first characters were added

    private:
        static std::size_t Common(std::string_view a, std::string_view b)
        {
            return static_cast<std::size_t>(std::ranges::mismatch(a, b).in1 - a.begin());
        }

        const Node* ChildFor(char symbol) const
        {
            const auto child = std::ranges::find(Children, symbol, [](const Node& node) { return node.Label.front(); });
            return child != Children.end() ? &*child : nullptr;
        }
        Node* ChildFor(char symbol) { return const_cast<Node*>(std::as_const(*this).ChildFor(symbol)); }

        /// Keeps the first characters of the label, and moves the rest with the value and the children into the only
        /// child. The node keeps its place among its siblings.
        void Split(std::size_t keep)
        {
            Node rest;
            rest.Label = Label.substr(keep);
            rest.Value = std::move(Value);
            rest.Children = std::move(Children);
            Label.resize(keep);
            Value.reset();
            Children.clear();
            Children.push_back(std::move(rest));
        }

        /// Takes in its only child.
        void Merge()
        {
            Node child = std::move(Children.front());
            Label += child.Label;
            Value = std::move(child.Value);
            Children = std::move(child.Children);
        }
    };

    std::vector<Entry> Collect(std::string_view prefix, bool includePrefix) const
    {
        std::vector<Entry> entries;
        const auto [node, rest] = _root.Find(prefix);
        if (!node)
            return entries;
        std::string key(prefix);
        if (rest > 0)
        {
            // The prefix ends inside the node's label, so the node's own key is longer than the prefix.
            key.append(node->Label, node->Label.size() - rest);
            if (node->Value)
                entries.push_back({key, *node->Value});
        }
        else if (includePrefix && node->Value)
            entries.push_back({key, *node->Value});
        CollectBelow(*node, key, entries);
        return entries;
    }

    /// Depth first, without recursing.
    static void CollectBelow(const Node& node, std::string& key, std::vector<Entry>& entries)
    {
        std::vector<std::pair<const Node*, std::size_t>> path{{&node, 0}}; // Each node with its next child
        while (!path.empty())
        {
            auto& [current, next] = path.back();
            if (next == current->Children.size())
            {
                if (path.size() > 1)
                    key.resize(key.size() - current->Label.size());
                path.pop_back();
                continue;
            }
            const Node& child = current->Children[next++];
            key += child.Label;
            if (child.Value)
                entries.push_back({key, *child.Value});
            path.emplace_back(&child, 0);
        }
    }

    Node _root;
    int _count = 0;
};
}
