#pragma once

#include "core/geometry/Vector3g.h"
#include "economy/core/CoreNames.h"
#include "platform/base/Reflection.h"

namespace Autoryn::Economy
{
/// An object that a finished campaign mission leaves standing in the city.
struct CampaignWorldObjectLink
{
    AUTORYN_REFLECTED(CampaignWorldObjectLink);

    /// The template's name and the whole metres of the position, as in "barrel_red_12_0_-7".
    std::string GetName() const;
    /// The same template, less than a metre and less than a degree away.
    bool Equals(const CampaignWorldObjectLink& other) const;

    std::string ResourceLink; // Path of the template
    Vector3g Position;
    Vector3g Angles; // Degrees
};
}
