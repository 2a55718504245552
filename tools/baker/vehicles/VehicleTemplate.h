#pragma once

#include "baker/kit/ModelFile.h"
#include "baker/vehicles/Coachwork.h"

namespace Autoryn::Baker
{
/// How far a wheel's pivot, its place at full compression, is above its place at rest.
constexpr float WheelTravel = 0.1f;

/// Adds a vehicle's meshes to a model file and describes the objects that show them. What all vehicles share
/// is in the bases, content/Prefabs/VehicleBases.json.
class VehicleTemplate
{
public:
    VehicleTemplate(const Coachwork& coachwork, ModelFile& models, std::string name);

    JsonValue Drivable(std::string_view base, const Mesh& body, std::string_view wheels, float mass);
    JsonValue Parked(const Mesh& whole, int variant, float mass);
    /// Its children are named as the wheel generator expects.
    JsonValue WheelSet(std::string_view wheels);

private:
    /// Returns the names of the children that hold them.
    std::vector<std::string> AddColliders(JsonValue& root) const;
    JsonValue Shadow() const;
    std::string WheelMesh(std::string_view wheels, float side);
    Mesh HeadlightBeam() const;

    const Coachwork& _coachwork;
    ModelFile& _models;
    std::string _name;
    std::map<std::string, std::string> _wheelMeshes;
};
}
