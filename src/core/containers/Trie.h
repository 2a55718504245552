#pragma once

#include <algorithm>
#include <iterator>
#include <memory>
#include <string_view>
#include <vector>

namespace Autoryn::Core
{
/// The value of a trie node, if it has one. It is kept apart from the node, as most nodes of a tree of one character a
/// node have none.
template <class T>
class TrieValue
{
public:
    TrieValue() = default;
    TrieValue(TrieValue&&) = default;
    TrieValue& operator=(TrieValue&&) = default;
    TrieValue(const TrieValue& other) : _value(other ? std::make_unique<T>(*other) : nullptr) {}
    TrieValue& operator=(const TrieValue& other)
    {
        if (this != &other)
            _value = other ? std::make_unique<T>(*other) : nullptr;
        return *this;
    }
    TrieValue& operator=(T value)
    {
        if (_value)
            *_value = std::move(value);
        else
            _value = std::make_unique<T>(std::move(value));
        return *this;
    }

    explicit operator bool() const { return _value != nullptr; }
    T& operator*() { return *_value; }
    const T& operator*() const { return *_value; }
    void reset() { _value.reset(); }

private:
    std::unique_ptr<T> _value;
};

/// One position in a tree of characters. Children keep the order in which they were added.
/// A key may be as long as a downloaded text, so nothing here recurses along a key: copying and destroying walk a list.
template <class T>
class TrieNode
{
public:
    TrieNode() = default;
    TrieNode(TrieNode&&) = default;
    TrieNode& operator=(TrieNode&&) = default;

    TrieNode(const TrieNode& other) : Value(other.Value), _symbol(other._symbol)
    {
        std::vector<std::pair<const TrieNode*, TrieNode*>> pending{{&other, this}};
        while (!pending.empty())
        {
            const auto [from, to] = pending.back();
            pending.pop_back();
            to->_children.reserve(from->_children.size()); // So that the copies stay where they are
            for (const TrieNode& child : from->_children)
            {
                TrieNode& copy = to->_children.emplace_back();
                copy.Value = child.Value;
                copy._symbol = child._symbol;
                pending.emplace_back(&child, &copy);
            }
        }
    }

    TrieNode& operator=(const TrieNode& other)
    {
        if (this != &other)
            *this = TrieNode(other);
        return *this;
    }

    ~TrieNode()
    {
        std::vector<TrieNode> pending = std::move(_children);
        while (!pending.empty())
        {
            TrieNode node = std::move(pending.back());
            pending.pop_back();
            std::ranges::move(node._children, std::back_inserter(pending));
            node._children.clear();
        }
    }

    /// Null when there is no such child. Positions move when the tree changes.
    const TrieNode* AcceptCharacter(char symbol) const
    {
        const std::size_t index = IndexOf(symbol);
        return index < _children.size() ? &_children[index] : nullptr;
    }

    const TrieNode* Find(std::string_view key) const
    {
        const TrieNode* node = this;
        for (auto symbol = key.begin(); node && symbol != key.end(); ++symbol)
            node = node->AcceptCharacter(*symbol);
        return node;
    }

    TrieNode& GetOrCreate(std::string_view key)
    {
        TrieNode* node = this;
        for (const char symbol : key)
        {
            const std::size_t index = node->IndexOf(symbol);
            if (index == node->_children.size())
                node->_children.emplace_back()._symbol = symbol;
            node = &node->_children[index];
        }
        return *node;
    }

    /// Clears the key's value and prunes what leads to no other. False when the path does not exist.
    bool Remove(std::string_view key)
    {
        std::vector<TrieNode*> path{this};
        for (const char symbol : key)
        {
            TrieNode& node = *path.back();
            const std::size_t index = node.IndexOf(symbol);
            if (index == node._children.size())
                return false;
            path.push_back(&node._children[index]);
        }
        path.back()->Value.reset();
        for (std::size_t depth = key.size(); depth > 0 && !path[depth]->Value && path[depth]->_children.empty(); --depth)
        {
            std::vector<TrieNode>& siblings = path[depth - 1]->_children;
            siblings.erase(siblings.begin() + static_cast<std::ptrdiff_t>(path[depth - 1]->IndexOf(key[depth - 1])));
        }
        return true;
    }

    char Symbol() const { return _symbol; }
    const std::vector<TrieNode>& Children() const { return _children; }

    TrieValue<T> Value;

private:
    std::size_t IndexOf(char symbol) const
    {
        return std::ranges::find(_children, symbol, &TrieNode::_symbol) - _children.begin();
    }

    char _symbol = 0;
    std::vector<TrieNode> _children;
};

/// A table that a scanner walks one character at a time. The empty key holds nothing.
template <class T>
class Trie
{
public:
    const TrieNode<T>& RootNode() const { return _root; }

    void SetValue(std::string_view key, T value)
    {
        if (!key.empty())
            _root.GetOrCreate(key).Value = std::move(value);
    }

    bool RemoveByKey(std::string_view key) { return !key.empty() && _root.Remove(key); }

private:
    TrieNode<T> _root;
};
}
