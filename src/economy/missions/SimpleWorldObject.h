#pragma once

#include "economy/core/entities/AbstractEntity.h"
#include "economy/core/Capabilities.h"

namespace Autoryn::Economy
{
/// A position with an icon, such as a mission script puts on the minimap. It is never saved.
class SimpleWorldObject : public AbstractEntity, public IWorldObject
{
public:
    Vector3g Position() const override { return _position; }
    float Angle() const override { return _angle; }
    /// Raises `BeforePositionChanged` while the old values still stand.
    void SetPosition(Vector3g position, float angle) override;
    /// These two raise nothing.
    void SetPosition(Vector3g position) { _position = position; }
    void SetAngle(float angle) { _angle = angle; }

    const std::string& IconName() const { return _iconName; }
    void SetIconName(std::string name) { _iconName = std::move(name); }

private:
    Vector3g _position;
    float _angle = 0; // Degrees about the vertical
    std::string _iconName;
};
}
