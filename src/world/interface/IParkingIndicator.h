#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Ref.h"
#include "platform/base/Vector.h"

namespace Autoryn::World
{
/// What the parking indicator shows.
AUTORYN_ENUM(IconEnum, None, Repair, Lock, Fuel, Up, Down, Taxi, Campaign, Pickup);

/// The one icon over a parking place, with a ring that fills while the vehicle stands there.
class IParkingIndicator : public virtual Object
{
public:
    /// None until the interface has put its indicator here.
    static Handle<IParkingIndicator> Current();
    static void SetCurrent(const Handle<IParkingIndicator>& indicator);

    virtual bool IsVisible() const = 0;
    /// While it is visible, only the icon changes.
    virtual void Show(const Vector3& worldPoint, IconEnum icon) = 0;
    virtual void Hide() = 0;
    virtual float FillAmount() const = 0;
    virtual void SetFillAmount(float amount) = 0;
};
}
