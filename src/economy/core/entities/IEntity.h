#pragma once

#include "economy/core/CoreNames.h"
#include "platform/base/Event.h"

#include <string>

namespace Autoryn::Economy
{
class EntityContainer;

/// An object of the model, known by its id. It is registered, initialised once the graph is whole, uninitialised and
/// unregistered; it may exist before and after all of that. Interfaces derive from it virtually.
class IEntity : public virtual Object
{
public:
    /// Empty until it is set or the registry assigns one.
    virtual const std::string& Id() const = 0;
    virtual void SetId(std::string id) = 0;

    virtual void Register(EntityContainer& container) = 0;
    virtual void Unregister(EntityContainer& container) = 0;

    /// Both answer false when there was nothing to do.
    virtual bool Initialize() = 0;
    virtual bool Uninitialize() = 0;
    virtual bool IsInitialized() const = 0;

    Event<Ref<IEntity>> Registered;
    Event<Ref<IEntity>> Unregistered;
};
}
