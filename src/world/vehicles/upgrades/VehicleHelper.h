#pragma once

#include "world/vehicles/physics/Wheel.h"

namespace Autoryn::World::VehicleHelper
{
inline constexpr std::string_view WheelWord = "wheel";
inline constexpr char WordSeparator = '_';
inline constexpr std::string_view WheelFolderName = "Wheels";
inline constexpr std::string_view WheelSubFolderName = "Transform";
inline constexpr std::string_view SteeringWheelWord = "steering";
inline constexpr std::string_view EngineWheelWord = "engine";

/// Moves the source's children with names like "wheel_fl_steering" into a new object "Wheels", each under a pivot and a
/// spinning part, and makes their records. Returns that object.
Handle<SceneObject> GenerateWheels(std::vector<Wheel>& wheels, const SceneObject& source);
/// False when the word means nothing.
bool ApplyModifier(std::string_view modifier, Wheel& wheel);
}
