#pragma once

#include "presentation/runtime/LayerNames.h"

namespace Autoryn::Economy
{
class IMissionPack;
class VehicleSaleInfo;
}

namespace Autoryn::Presentation
{
/// The vehicle that a pack leads on to: the cheapest one that costs more than this pack's own, and that the player has still
/// to buy or still has missions for. The challenges, and every pack once all is bought and passed, have none.
class NextVehicle
{
public:
    /// Looks for it again; true when it is another than before.
    bool Update(const IMissionPack& pack);

    /// May be none.
    const Ref<VehicleSaleInfo>& Vehicle() const { return _vehicle; }
    std::string Id() const;
    Ref<ICommandData> CanBuy() const;
    /// It is owned, or the player could buy it now.
    bool IsWithinReach() const;

    /// Moves the map to the vehicle's pack and selects that, or offers the vehicle while the pack is locked.
    void GoToItsPack() const;

private:
    Ref<VehicleSaleInfo> _vehicle;
};
}
