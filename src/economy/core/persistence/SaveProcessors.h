#pragma once

#include "platform/serial/Serializer.h"

namespace Autoryn::Economy
{
class EntitySaver;

/// A serializer with the game's converters, and the processors that keep out of a save whatever is made anew at each start.
Serializer CreateSerializer();

// The saved game uses neither of the following processors; a serializer made for another purpose may.

class IFullSerializableObject : public virtual Object
{
public:
    virtual void OnBeforeSerialize() = 0;
    virtual void OnAfterDeserialize() = 0;
};

/// Calls the hooks of every IFullSerializableObject.
class BaseProcessor final : public SerialProcessor
{
public:
    bool BeforeWrite(Object& object) const override;
    bool AfterRead(Object& object) const override;
};

/// Adds every entity that is written to a saver.
class EntityProcessor final : public SerialProcessor
{
public:
    explicit EntityProcessor(EntitySaver& saver) : _saver(saver) {}

    bool BeforeWrite(Object& object) const override;

private:
    EntitySaver& _saver;
};
}
