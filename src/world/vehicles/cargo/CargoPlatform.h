#pragma once

#include "world/vehicles/cargo/Cargo.h"
#include "world/vehicles/cargo/MaxRectsBinPack.h"

namespace Autoryn::World
{
class Vehicle;

/// A load bed, on a vehicle or standing in the world. It seats cargo in levels and passes cargo on to its trailers.
class CargoPlatform final : public Component
{
public:
    AUTORYN_REFLECTED(CargoPlatform);

    /// Seats the cargo as a held physics body. False when there is no room.
    bool AddPhysicsCargo(const Handle<Cargo>& cargo, bool droppable, float force);
    /// Seats it as a kinematic body, filling each level of the whole chain before the next. Returns the platform that took it.
    Handle<CargoPlatform> AddCargo(const Handle<Cargo>& cargo);
    Handle<CargoPlatform> AddCargo(const Handle<Cargo>& cargo, int level);
    /// False when it is on no platform of the chain. The other cargo stays where it is.
    bool RemoveCargo(Handle<Cargo> cargo, bool keepVelocity);
    /// Puts the cargo of the whole chain back on its seats.
    void UpdateCargoPositions(bool includeBroken);

    /// The platform of the chain that holds the cargo, or none.
    Handle<CargoPlatform> Contains(const Handle<Cargo>& cargo);
    /// Not that of the trailers.
    std::vector<Handle<Cargo>> CargoList() const;

    /// The one on the same object, or none.
    Handle<Vehicle> GetVehicle() const;
    bool IsVehiclePlatform() const { return static_cast<bool>(GetVehicle()); }

    float Length = 0.0f; // Metres
    float Width = 0.0f;
    Vector3 Shift; // The centre of the floor, in the platform's space
    bool IgnorePlaySoundOnAddCargo = false;

private:
    struct CargoData
    {
        Handle<Cargo> Item;
        Rect Slot; // From the bed's front left corner: x across, y towards the rear
    };
    struct LevelData
    {
        MaxRectsBinPack Packer;
        std::vector<CargoData> Cargos; // In seating order

        float Height() const;
    };

    void AddLevel();
    void PutCargoAtPosition(Cargo& cargo, const Rect& slot, float baseHeight) const;
    Vector3 Velocity() const;
    Handle<CargoPlatform> TrailerPlatform() const;
    bool IsHeard() const;

    std::vector<LevelData> _levels; // From the floor up
};
}
