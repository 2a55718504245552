/*
 * Holds the one current mission and tells listeners when it or the active state changes.
 */
#include "economy/missions/MissionSelection.h"

#include "economy/missions/IMission.h"
#include "platform/base/Global.h"

namespace Autoryn::Economy
{
namespace
{
Global<MissionSelection> instance;
}

MissionSelection& MissionSelection::Instance()
{
    return *instance;
}

void MissionSelection::SetMission(Ref<IMission> mission)
{
    // Choosing the current mission again raises no event.
    if (mission == _mission)
        return;
    const Ref<IMission> old = _mission;
    // Missions with one tag share their place, which stays selected throughout.
    if (old && mission && old->MissionTag() == mission->MissionTag())
        mission->SetIsSelected(true);
    if (old)
        old->SetIsSelected(false);
    if (mission)
        mission->SetIsSelected(true);
    // Stored before the event, so listeners that read `Mission()` get the new one; during the
    // `SetIsSelected` calls above it still returns the old.
    _mission = mission;
    MissionChanged.Raise(mission, old);
}

void MissionSelection::Activate()
{
    _isActive = true;
    OnActivate.Raise();
}

void MissionSelection::Deactivate()
{
    _isActive = false;
    OnDeactivate.Raise();
}
}
