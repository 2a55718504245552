/*
 * Gathers the campaign's packs that suit one kind of vehicle, passes their events on as its own
 * and keeps at most one of them selected. Initialisation fills the list and restores the selection
 * by tag; uninitialisation notes the tag and empties the list again. A selection can start here or
 * in a pack, and both ways meet in SetSelectedMissionPack, which settles the state before it tells
 * the packs.
 */
#include "economy/city/CityState.h"

#include "economy/city/City.h"
#include "economy/missions/MissionPack.h"
#include "economy/missions/campaign/Campaign.h"
#include "economy/missions/generation/AbstractMissionSlot.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"

namespace Autoryn::Economy
{
AUTORYN_DESCRIBE(CityState, AbstractEntity)
{
    type.FullName("Autoryn.Economy.CityState")
        .Saved("7", "MissionPack", &CityState::_missionPack)
        .Saved("1", "MissionSlots", &CityState::_missionSlots)
        .Saved("6", "Id", &CityState::_id);
}

int CityState::RequiredCampaignMissions()
{
    return CurrentPlayer().GetCity()->GetGlobalVariables().FreeridePackRequiredMissions();
}

void CityState::OnInitialize()
{
    // Kinds are flags, so one shared kind is enough for a pack to be taken.
    for (const Ref<IMissionPack>& pack : CurrentPlayer().GetCampaign()->MissionPacks())
        if (HasAnyFlag(pack->GetVehicleKind(), _vehicleKind))
            AddMissionPack(pack);
    const auto remembered = std::ranges::find_if(_missionPacks, [&](const Ref<IMissionPack>& pack) {
        return pack->GetMissionPackInfo().MissionPackTag() == _selectedMissionPackTag;
    });
    // If no pack bears the remembered tag, nothing is selected.
    SetSelectedMissionPack(remembered != _missionPacks.end() ? *remembered : nullptr);
}

void CityState::OnUninitialize()
{
    // Noted before the selection is cleared, or there would be no tag left to remember.
    _selectedMissionPackTag =
        _selectedMissionPack ? std::optional(_selectedMissionPack->GetMissionPackInfo().MissionPackTag()) : std::nullopt;
    SetSelectedMissionPack(nullptr);
    // A copy, because RemoveMissionPack erases from the list.
    for (const Ref<IMissionPack>& pack : std::vector(_missionPacks))
        RemoveMissionPack(pack);
}

void CityState::ApplyConfig(IConfig& config)
{
    config.Update(*this);
}

void CityState::SetIsActive(bool isActive)
{
    if (std::exchange(_isActive, isActive) != isActive)
        Change();
}

void CityState::AddMissionPack(const Ref<IMissionPack>& pack)
{
    // The connection map doubles as the record of membership: a pack that is already in it is
    // neither listed nor connected again.
    const auto [entry, isNew] = _packConnections.try_emplace(pack.Get());
    if (!isNew)
        return;
    _missionPacks.push_back(pack);
    Connections& connections = entry->second;
    connections += pack->IsSelectedChanged.Connect(this, &CityState::OnPackIsSelectedChanged);
    connections += pack->MissionStarted.Connect(this, [this](const Ref<IMissionPack>&, const Ref<IMission>& mission, float time) {
        MissionStarted.Raise(mission, time);
    });
    connections += pack->MissionFinished.Connect(this, [this](const Ref<IMissionPack>&, const Ref<IMission>& mission,
                                                              bool completed) { MissionFinished.Raise(mission, completed); });
    connections += pack->Changed.Connect(this, [this] { Change(); });
    connections += pack->Completed.Connect(this, [this] { SelectedMissionPackCompleted.Raise(); });
    MissionPackAdded.Raise(pack);
}

void CityState::RemoveMissionPack(Ref<IMissionPack> pack)
{
    // Erasing the entry also drops the subscriptions, so the pack's later events no longer arrive.
    // The selection is left alone; OnUninitialize clears it beforehand.
    if (_packConnections.erase(pack.Get()) == 0)
        return;
    std::erase(_missionPacks, pack);
    MissionPackRemoved.Raise(pack);
}

void CityState::SetSelectedMissionPack(Ref<IMissionPack> pack)
{
    // Also ends the echo from the packs. Going from A to B, A reports its deselection, which is
    // ignored because B is already stored; B reports its selection and returns here. Listeners get
    // one event, (B, A).
    if (pack == _selectedMissionPack)
        return;
    // Stored first, so that the packs' own reports find the selection settled.
    const Ref<IMissionPack> old = std::exchange(_selectedMissionPack, pack);
    // The assignment replaces the subscription to the former pack.
    _selectedPackCompleted =
        pack ? pack->Completed.Connect(this, [this] { SelectedMissionPackCompleted.Raise(); }) : Connection();
    if (old)
        old->SetIsSelected(false);
    if (pack)
        pack->SetIsSelected(true);
    SelectedMissionPackChanged.Raise(pack, old);
}

void CityState::OnPackIsSelectedChanged(const Ref<IMissionPack>& pack, bool isSelected)
{
    // Reached when a pack's own flag changes. A deselection counts only for the current pack, so a
    // late report from a former one cannot clear the new selection.
    if (isSelected)
        SetSelectedMissionPack(pack);
    else if (pack == _selectedMissionPack)
        SetSelectedMissionPack(nullptr);
}
}
