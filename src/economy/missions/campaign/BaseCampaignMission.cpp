/*
 * Runs a scripted campaign mission on top of the freeride base. Each lifecycle override calls the
 * base version and adds one step before or after it. Coins taken and world objects are described
 * as saved members, so they outlive the session.
 */
#include "economy/missions/campaign/BaseCampaignMission.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/player/awards/IAward.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(BaseCampaignMission, AbstractFreerideMission, AbstractMission, IMission)
{
    type.FullName("Autoryn.MissionLogic.Campaign.BaseCampaignMission")
        .Saved("j", "CoinTaken", &BaseCampaignMission::_coinTaken)
        .Saved("k", "WorldObjects", &BaseCampaignMission::_worldObjects);
    DescribeProgress(type, "2m1hnop5ig");
}

BaseCampaignMission::BaseCampaignMission(Campaign::MissionInfo info, MissionTerms terms)
    : AbstractFreerideMission({.Level = terms.Level, .Award = terms.Award, .DamageLimit = terms.DamageLimit}),
      _missionInfo(std::move(info))
{
}

void BaseCampaignMission::ApplyConfig(IConfig& config)
{
    AbstractFreerideMission::ApplyConfig(config);
    config.Update(*this);
}

void BaseCampaignMission::Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime)
{
    // Raised ahead of the base start, so listeners still see the mission as it was before this
    // attempt.
    BeforeStarted.Raise(this);
    AbstractFreerideMission::Start(vehicle, currentTime);
}

void BaseCampaignMission::Finish(bool completed)
{
    // Keeps the mission alive to the end of the call, even if the base's finish drops the last
    // other reference; the award update still uses it.
    const auto keepAlive = RefOf(this);
    AbstractFreerideMission::Finish(completed);
    if (const auto config = ConfigHelper::LastSuccessConfig(); config && completed)
        config->UpdateAward(*this, true);
}

void BaseCampaignMission::AddCampaignWorldObjectLink(const CampaignWorldObjectLink& link)
{
    if (std::ranges::none_of(_worldObjects, [&](const CampaignWorldObjectLink& known) { return known.Equals(link); }))
        _worldObjects.push_back(link);
}
}
