#pragma once

#include "economy/core/Capabilities.h"
#include "economy/core/entities/AbstractEntity.h"

namespace Autoryn::Economy
{
/// A position with an icon, such as a mission script puts on the minimap. It is never saved.
class SimpleWorldObject : public AbstractEntity, public IWorldObject
{
public:
    const std::string& IconName() const { return _iconName; }
    void SetIconName(std::string name) { _iconName = std::move(name); }

private:
    std::string _iconName;
};
}
