#pragma once

#include "economy/core/entities/IEntity.h"

#include <ranges>
#include <vector>

namespace Autoryn::Economy
{
/// A snapshot of entities, safe to walk while their owner changes.
class EntityList
{
public:
    /// Takes entities, lists of entities and maps to entities. Empty references are left out.
    template <class... Items>
    EntityList& Add(const Items&... items)
    {
        (AddOne(items), ...);
        return *this;
    }

    void Initialize() const;
    void Uninitialize() const;

    auto begin() const { return _entities.begin(); }
    auto end() const { return _entities.end(); }

private:
    template <class Item>
    void AddOne(const Item& item)
    {
        if constexpr (std::is_convertible_v<Item, Ref<IEntity>>)
        {
            if (item)
                _entities.push_back(item);
        }
        else if constexpr (std::ranges::range<Item>)
        {
            for (const auto& element : item)
                AddOne(element);
        }
        else
            AddOne(item.second);
    }

    std::vector<Ref<IEntity>> _entities;
};

/// Most entities override only the three hooks:
///
///     void CollectChildren(EntityList& children) const override { children.Add(_inventory, _components); }
///     void OnInitialize() override { Children().Initialize(); _connections += _inventory->Changed.Connect(this, &X::OnChanged);
///     } void OnUninitialize() override { Children().Uninitialize(); }
class AbstractEntity : public virtual IEntity
{
public:
    const std::string& Id() const override { return _id; }
    void SetId(std::string id) override { _id = std::move(id); }

    /// Registers the entity and then its children.
    void Register(EntityContainer& container) override;
    /// Unregisters the children and then the entity.
    void Unregister(EntityContainer& container) override;

    bool Initialize() override;
    bool Uninitialize() override;
    bool IsInitialized() const override { return _initialized; }

protected:
    /// Lists the owned entities, which are registered and unregistered with this one.
    virtual void CollectChildren(EntityList& children) const {}
    /// Each runs once per real change of state.
    virtual void OnInitialize() {}
    virtual void OnUninitialize() {}

    EntityList Children() const;

    std::string _id;
    Connections _connections; // Dropped by Uninitialize, before OnUninitialize

private:
    bool _initialized = false;
};
}
