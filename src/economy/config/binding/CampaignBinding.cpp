/*
 * Rebuilds the campaign's missions and packs from the config tables, and writes config values onto
 * missions, daily counters and the card generator. In a campaign update each row becomes a new
 * mission that takes over the progress of the registered one with the same id; missions with the
 * same tag are then chained and put into one pack. The entity registry is shared state, so order
 * matters: the old mission is looked up before the new one is registered. Most of the smaller
 * updates look up a row by the object's id.
 */
#include "economy/config/EnumMap.h"
#include "economy/config/binding/Reconcile.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "economy/missions/daily/DailyMissionElement.h"
#include "economy/missions/generation/CardGenerator.h"
#include "economy/missions/generation/MissionPackGenerator.h"
#include "platform/base/Error.h"

namespace Autoryn::Economy
{
namespace
{
using Sequence = std::vector<Ref<IMission>>;

// The id is passed apart from the row because Update(BaseCampaignMission&) may come with an empty
// row; the mission then still keeps its own id.
Campaign::MissionInfo DescribeMission(const MissionInfo& row, const std::string& id)
{
    return {row.RequiredCarId(), id, id, row.GetVehicleKind(), "", row.Tag()};
}

/// A new mission for the row, with the progress of the one that is registered under its id.
Ref<IMission> RebuildMission(const MissionInfo& row, Config& config)
{
    const auto old = EntityContainer::Instance().GetModelById<AbstractMission>(row.MissionId());
    // The completion count goes in at creation, and is 0 for an id that isn't registered yet. A
    // row that yields no AbstractMission gives null, and the campaign update then leaves it out.
    const auto mission = As<AbstractMission>(row.CreateMission(old ? old->CompleteCount() : 0));
    if (!mission)
        return nullptr;

    // The start condition is the one formula that this parses.
    InField("start_condition", [&] {
        mission->ApplyConfig(config);
        mission->StartCondition();
    });
    if (const auto level = As<BaseCampaignMission>(mission))
    {
        // Marks the position as not yet known; LinkSequence writes the real index once all rows
        // are read. It is set after ApplyConfig so that the config step can't overwrite it.
        level->GetMissionInfo().IndexInGroupTag = -1;
        if (const auto oldLevel = As<BaseCampaignMission>(old))
        {
            level->CoinTaken() = oldLevel->CoinTaken();
            level->WorldObjects() = oldLevel->WorldObjects();
        }
    }
    if (old)
    {
        mission->SetIsShowed(old->WasShowed());
        mission->CopyProgressFrom(*old);
    }
    return mission;
}

// Takes the missions of one tag in table order. Three missions get the indexes 0, 1 and 2 with a
// total of 3; the second has the first as its parent, the third has the second, and the first has
// none. Missions that aren't BaseCampaignMission get no index but still count and are still
// chained.
void LinkSequence(const Sequence& missions)
{
    const int count = static_cast<int>(missions.size());
    for (int index = 0; index < count; ++index)
    {
        if (const auto level = As<BaseCampaignMission>(missions[index]))
        {
            level->GetMissionInfo().IndexInGroupTag = index;
            level->GetMissionInfo().SequenceTotalCountWithTag = count;
        }
        missions[index]->SetParentMission(index > 0 ? missions[index - 1] : nullptr);
    }
}

Ref<IMissionPack> CreatePack(const std::string& tag, const Sequence& missions, const Config& config)
{
    // Starts from Universal and keeps only the flags that all missions share: kinds with the bits
    // 011 and 110 leave 010. Missions with nothing in common leave no flag at all.
    VehicleKind admitted = VehicleKind::Universal;
    for (const Ref<IMission>& mission : missions)
        admitted &= mission->GetVehicleKind();

    const auto pack = MakeRef<MissionPack>(missions, admitted);
    pack->SetId(tag);
    pack->SetMissionPackInfo(RowOrEmpty(config.MissionPackInfos(), &MissionPackInfo::mission_pack_tag, tag));
    return pack;
}
}

Ref<IMission> MissionInfo::CreateMission(int completeCount) const
{
    // The generator gets the whole row and the count, and none of the setters below run for its
    // mission.
    if (!procedure_slot_id.empty())
        return MissionPackGenerator::GenerateMission(*this, completeCount);

    const auto mission = MakeRef<BaseCampaignMission>(DescribeMission(*this, mission_id));
    mission->SetId(mission_id);
    mission->SetConfigMissionInfo(*this);
    mission->SetCompleteCount(completeCount);
    return mission;
}

void Config::Update(Campaign& campaign)
{
    EntityContainer& container = EntityContainer::Instance();
    const std::vector<MissionInfo>& rows = Missions();
    // Empties the campaign's list and holds the old missions here, so that they can still be
    // retired after the new ones are built.
    const Sequence oldMissions = std::exchange(campaign.Missions(), {});

    OrderedMap<std::string, Sequence> sequences;
    for (const MissionInfo& row : rows)
        InRow("missions", row.MissionId(), [&] {
            // Has to run before Register, because it finds the old mission in the registry under
            // the very id that the new one will take.
            if (const Ref<IMission> mission = RebuildMission(row, *this))
            {
                mission->Register(container);
                campaign.Missions().push_back(mission);
                sequences[row.Tag()].push_back(mission);
            }
        });
    // Waits until all rows are read, since the total and the parents depend on the complete
    // sequence.
    for (const auto& [tag, missions] : sequences)
        LinkSequence(missions);
    for (const Ref<IMission>& mission : campaign.Missions())
        if (const auto level = As<BaseCampaignMission>(mission))
            UpdateAward(*level, false);

    // Retiring goes by id, so it also takes the new missions out of the registry. Their packs put them back.
    std::ranges::for_each(oldMissions, Retire);
    std::ranges::for_each(std::exchange(campaign.MissionPacks(), {}), Retire);
    for (const auto& [tag, missions] : sequences)
        campaign.MissionPacks().push_back(CreatePack(tag, missions, *this));
    for (const Ref<IMissionPack>& pack : campaign.MissionPacks())
        pack->Register(container);
}

void Config::Update(BaseCampaignMission& mission)
{
    const MissionInfo& row = RowOrEmpty(Missions(), &MissionInfo::mission_id, mission.Id());
    // Replaces the whole description, so a sequence index or total has to be written after this.
    mission.SetMissionInfo(DescribeMission(row, mission.Id()));
    mission.SetCampaignMissionType(CampaignMissionType::None);
    mission.SetStartPosition(row.Position());
    mission.SetStartRotation(row.YAngle());
}

void Config::Update(AbstractMission& mission)
{
    const MissionInfo& row = RowOrEmpty(Missions(), &MissionInfo::mission_id, mission.Id());
    mission.SetMissionTag(row.Tag());
    mission.SetConfigMissionInfo(row);
    mission.SetStartConditionExpression(row.StartCondition());
    if (mission.IsFinished())
    {
        // A finished mission must count at least one completion. Its last finish time only moves
        // forward: with 100 stored and a finish at 250 it becomes 250, with 300 stored it stays
        // 300.
        if (mission.CompleteCount() == 0)
            mission.SetCompleteCount(1);
        mission.SetLastFinishedTime(std::max(mission.LastFinishedTime(), mission.FinishedTime()));
    }
    mission.UpdateTimeSinceFinished();
}

void Config::Update(DailyMissionItemCounter& counter)
{
    // Only star counters open to the Universal kind follow the global limit; others keep their
    // count.
    if (counter.GetVehicleKind() == VehicleKind::Universal && counter.RequiredItemType() == ItemType::Star)
        counter.SetRequiredCount(GetGlobalVariables().ExplorationMaxStarCount());
}

void Config::Update(CardGenerator&)
{
    const GlobalVariables& variables = GetGlobalVariables();
    // Weights that can't be read leave the previous ones in force. The settings belong to the
    // class, not to an instance, so they affect all card generation.
    if (const auto weights = ParseEnumMap<CardType, float>(variables.AllCardProbabilities()))
        CardGenerator::SetAllCardProbabilities(*weights);
    if (const auto weights = ParseEnumMap<CardType, float>(variables.ResourceCardProbabilities()))
        CardGenerator::SetResourceCardProbabilities(*weights);
    CardGenerator::SetUpgradeListProbabilities(variables.UpgradeListProbabilities());

    // front() needs at least one row, so an empty table has to stop here. Further rows are
    // ignored.
    if (CardGeneratorInfos().empty())
        Fail("table \"card_generator\" has no row");
    const CardGeneratorInfo& row = CardGeneratorInfos().front();
    CardGeneratorSettings& settings = CardGenerator::Settings();
    settings.VehicleProbabilityFactor = row.VehicleProbabilityFactor();
    settings.VehicleProbabilityRandomFactor = row.VehicleProbabilityRandomFactor();
    settings.VehicleCountFactor = row.VehicleCountFactor();
    settings.VehicleCardCountFactor = row.VehicleCardCountFactor();
    settings.VehicleZeroCardCountFactor = row.VehicleZeroCardCountFactor();
    settings.VisualCardCountFactor = row.VisualCardCountFactor();
}
}
