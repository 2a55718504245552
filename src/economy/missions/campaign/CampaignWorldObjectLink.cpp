/*
 * Saves the template and placement of a world object, builds its name from them and decides when
 * two links mean the same object.
 */
#include "economy/missions/campaign/CampaignWorldObjectLink.h"

#include "platform/base/Describe.h"
#include "platform/base/Math.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(CampaignWorldObjectLink)
{
    type.FullName("Autoryn.MissionLogic.Campaign.CampaignWorldObjectLink")
        .Saved("0", "ResourceLink", &CampaignWorldObjectLink::ResourceLink)
        .Saved("1", "Position", &CampaignWorldObjectLink::Position)
        .Saved("2", "Angles", &CampaignWorldObjectLink::Angles);
}

std::string CampaignWorldObjectLink::GetName() const
{
    // Without a slash, rfind gives npos, and adding 1 wraps it to 0, so the whole link becomes the
    // name.
    const std::string name = ResourceLink.substr(ResourceLink.rfind('/') + 1);
    return fmt::format("{}_{}_{}_{}", name, ToInt(Position.X), ToInt(Position.Y), ToInt(Position.Z));
}

bool CampaignWorldObjectLink::Equals(const CampaignWorldObjectLink& other) const
{
    return ResourceLink == other.ResourceLink && Vector3g::Distance(Position, other.Position) < 1 &&
           Vector3g::Distance(Angles, other.Angles) < 1;
}
}
