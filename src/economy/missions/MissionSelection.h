#pragma once

#include "platform/base/Event.h"

namespace Autoryn::Economy
{
class IMission;

/// The mission chosen on the map. The game flow drives it; parking places, packs and the job container follow it.
class MissionSelection
{
public:
    static MissionSelection& Instance();

    const Ref<IMission>& Mission() const { return _mission; }
    /// Moves the missions' own `IsSelected` flag along.
    void SetMission(Ref<IMission> mission);

    /// Whether the flow is in its state for a selected mission.
    bool IsActive() const { return _isActive; }
    void Activate();
    void Deactivate();

    Event<> OnActivate;
    Event<> OnDeactivate;
    Event<Ref<IMission>, Ref<IMission>> MissionChanged; // New, old

private:
    Ref<IMission> _mission;
    bool _isActive = false;
};
}
