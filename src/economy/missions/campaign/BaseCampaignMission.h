/*
 * Defines what the rest of the game can ask of a scripted campaign mission, and the base class
 * that answers from plain fields. The setters fill the description, type and start placement, and
 * the interface getters read them back. Start and Finish add their own steps around the freeride
 * base. Coins and world objects are handed out by reference, so callers work on the mission's own
 * state.
 */
#pragma once

#include "economy/missions/AbstractFreerideMission.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/campaign/CampaignWorldObjectLink.h"
#include "platform/base/OrderedMap.h"

namespace Autoryn::Economy
{
/// The model's side of a scripted level.
class ICampaignMission : public virtual IFreerideMission
{
public:
    virtual const Campaign::MissionInfo& GetMissionInfo() const = 0;
    virtual CampaignMissionType GetCampaignMissionType() const = 0;
    virtual Vector3g StartPosition() const = 0;
    /// Degrees about the vertical.
    virtual float StartRotation() const = 0;
    /// For each coin collected, by name, the player's total game time in seconds at that moment.
    virtual OrderedMap<std::string, double>& CoinTaken() = 0;
    // The live list, not a copy. Adding to it directly bypasses the duplicate check of
    // AddCampaignWorldObjectLink.
    virtual std::vector<CampaignWorldObjectLink>& WorldObjects() = 0;
    /// Ignores a link that equals one already there.
    virtual void AddCampaignWorldObjectLink(const CampaignWorldObjectLink& link) = 0;
};

/// It can be replayed, and has no time limit here: the level's script keeps its own clock.
class BaseCampaignMission : public AbstractFreerideMission, public ICampaignMission
{
public:
    AUTORYN_REFLECTED(BaseCampaignMission);

    // Passes on only the level, award and damage limit; a time limit or expiry time in the terms
    // is not carried over to the base.
    explicit BaseCampaignMission(Campaign::MissionInfo info = {}, MissionTerms terms = {});

    void ApplyConfig(IConfig& config) override;
    void Start(const Ref<VehicleSaleInfo>& vehicle, float currentTime) override;
    void Finish(bool completed) override;

    MissionKind GetMissionKind() const override { return MissionKind::CampaignMission; }
    // Comes from the description, so it is None until a mission info with a kind is set.
    VehicleKind GetVehicleKind() const override { return _missionInfo.VehicleKind; }
    FreerideMissionType GetFreerideMissionType() const override { return FreerideMissionType::Campaign; }

    const Campaign::MissionInfo& GetMissionInfo() const override { return _missionInfo; }
    // Edits through this reference take effect at once and raise no event.
    Campaign::MissionInfo& GetMissionInfo() { return _missionInfo; }
    void SetMissionInfo(Campaign::MissionInfo info) { _missionInfo = std::move(info); }
    CampaignMissionType GetCampaignMissionType() const override { return _campaignMissionType; }
    void SetCampaignMissionType(CampaignMissionType type) { _campaignMissionType = type; }
    Vector3g StartPosition() const override { return _startPosition; }
    void SetStartPosition(Vector3g position) { _startPosition = position; }
    float StartRotation() const override { return _startRotation; }
    void SetStartRotation(float angle) { _startRotation = angle; }
    OrderedMap<std::string, double>& CoinTaken() override { return _coinTaken; }
    std::vector<CampaignWorldObjectLink>& WorldObjects() override { return _worldObjects; }
    void AddCampaignWorldObjectLink(const CampaignWorldObjectLink& link) override;

    // Carries this mission; raised in Start before the freeride base runs.
    Event<Ref<IMission>> BeforeStarted;

protected:
    // Empties the coin record when a speed-up is paid; the world objects stay.
    void OnSpeedupPaid() override { _coinTaken.clear(); }

private:
    Campaign::MissionInfo _missionInfo;
    CampaignMissionType _campaignMissionType = CampaignMissionType::None;
    Vector3g _startPosition;
    float _startRotation = 0;
    OrderedMap<std::string, double> _coinTaken;
    std::vector<CampaignWorldObjectLink> _worldObjects;
};
}
