#pragma once

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace Autoryn::Core
{
/// One position in a tree of characters. Children keep the order in which they were added.
template <class T>
class TrieNode
{
public:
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
        if (key.empty())
        {
            Value.reset();
            return true;
        }
        const std::size_t index = IndexOf(key.front());
        if (index == _children.size() || !_children[index].Remove(key.substr(1)))
            return false;
        if (!_children[index].Value && _children[index]._children.empty())
            _children.erase(_children.begin() + index);
        return true;
    }

    char Symbol() const { return _symbol; }
    const std::vector<TrieNode>& Children() const { return _children; }

    std::optional<T> Value;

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
