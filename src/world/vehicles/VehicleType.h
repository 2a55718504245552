/*
 * Names the kinds of which each Vehicle keeps a list.
 */
#pragma once

#include "platform/base/Enum.h"

namespace Autoryn::World
{
AUTORYN_ENUM(VehicleTypeEnum, All, Ground, Marine, HeavyCar, LightCar, Loader, None, Pedestrian);
}
