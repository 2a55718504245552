#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/core/CoreNames.h"
#include "economy/core/entities/IEntity.h"
#include "platform/base/Event.h"

namespace Autoryn::Economy
{
/// A model that tells its views when something that they show has changed.
class IChangable : public virtual IEntity
{
public:
    Event<> Changed;

    virtual void Change() { Changed.Raise(); }
};

class ILockable : public virtual IEntity
{
public:
    Event<> Unlocked;

    virtual bool IsLocked() const = 0;
    /// True when this call unlocked it.
    virtual bool Unlock() = 0;
};

class IPurchasable : public virtual IEntity
{
public:
    Event<> Purchased;

    virtual bool IsPurchased() const = 0;
    virtual void Purchase() = 0;
};

/// Carries a "new" badge until the player has seen it.
class IShowable : public virtual IEntity
{
public:
    Event<bool> IsShowedChanged;

    virtual bool IsShowed() const = 0;
    virtual void SetIsShowed(bool isShowed) = 0;
};

class IExpiring : public virtual IEntity
{
public:
    Event<> ExpireRemainTimeChanged;

    /// Seconds; infinite when it does not expire.
    virtual float ExpireRemainTime() const = 0;
};

/// A model with a place in the city.
class IWorldObject : public virtual IEntity
{
public:
    /// The new position and angle, while the old ones are still stored.
    Event<Vector3g, float> BeforePositionChanged;

    const Vector3g& Position() const { return _position; }
    float X() const { return _position.X; }
    float Y() const { return _position.Y; }
    float Z() const { return _position.Z; }
    float Angle() const { return _angle; }

    void SetPosition(Vector3g position, float angle)
    {
        BeforePositionChanged.Raise(position, angle);
        _angle = angle;
        _position = position;
    }

    /// These two place it silently.
    void SetPosition(Vector3g position) { _position = position; }
    void SetAngle(float angle) { _angle = angle; }

protected:
    Vector3g _position;
    float _angle = 0.0f; // Yaw in degrees
};
}
