/*
 * Holds the measures that a mission can use, each created on the first call of its Instance(). A
 * script fills in the values and Fsm and shows the meter; OnUpdate then tests the condition and
 * sends the script its event through Send. The shared base follows the current city's
 * MissionFinished, which resets the meter in whatever state it is. Values therefore do not carry
 * over from one mission to the next.
 */
#include "world/missionlogic/Meters.h"

#include "economy/city/City.h"
#include "economy/core/GameInfo.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Global.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/GameEngine.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
template <class Meter>
Global<Handle<Meter>> instance;

template <class Meter>
Handle<Meter> GetOrCreate()
{
    if (!*instance<Meter>)
    {
        const auto object = SceneObject::Create(ClassName(typeid(Meter)), GameEngine::Instance());
        *instance<Meter> = object->template AddComponent<Meter>();
        object->SetActive(false);
    }
    return *instance<Meter>;
}

// The field is written before the event is raised, so a listener that reads the meter gets the new
// value. Setting an equal value raises nothing.
template <class T>
void Change(T& field, T value, const Event<>& changed)
{
    if (field == value)
        return;
    field = std::move(value);
    changed.Raise();
}
}

void MissionMeter::OnCreated()
{
    _connections += PlayerManager::PlayerLoaded().Connect(this, [this](const Ref<Player>& player) { Follow(player->GetCity()); });
    _connections += PlayerManager::PlayerBeforeUnloaded().Connect(this, [this] { Follow(nullptr); });
    // PlayerLoaded says nothing of a player who was loaded before this meter was created, so the
    // city is asked for directly.
    if (PlayerManager::IsInited())
        Follow(PlayerManager::GetCity());
}

void MissionMeter::Follow(const Ref<City>& city)
{
    _missionFinished = city ? city->MissionFinished.Connect(this, &MissionMeter::Reset) : Connection();
}

void MissionMeter::Reset()
{
    SetShown(false);
    // Forgetting the script makes Send do nothing until another one is set.
    Fsm.Reset();
    ResetValues();
}

void MissionMeter::Send(const ScriptEvent& event) const
{
    if (Fsm)
        Fsm->Send(event);
}

Handle<Counter> Counter::Instance()
{
    return GetOrCreate<Counter>();
}

void Counter::SetTitleKey(std::string key)
{
    Change(_titleKey, std::move(key), TitleKeyChanged);
}

void Counter::SetCurrentValue(int64_t value)
{
    Change(_currentValue, value, CurrentValueChanged);
}

void Counter::SetRequiredValue(int64_t value)
{
    Change(_requiredValue, value, RequiredValueChanged);
}

void Counter::ResetValues()
{
    _titleKey.clear();
    _currentValue = 0;
    _requiredValue = 0;
}

Handle<Timer> Timer::Instance()
{
    return GetOrCreate<Timer>();
}

void Timer::OnUpdate()
{
    if (!GameInfo::IsInGame() || GameInfo::IsCameraSettingsOpen())
        return;
    TimeLeft -= FrameTime::Delta();
    if (Fsm && !TimeLeftVariable.empty())
        Fsm->SetVariable(TimeLeftVariable, TimeLeft);
    // With 0.01 s left, a frame of 0.02 s gives -0.01 and the time is out; exactly 0 is not yet.
    // Hiding comes before sending, so a state that shows the timer again is not undone.
    if (TimeLeft < 0.0f && TimeOutEvent)
    {
        SetShown(false);
        Send(TimeOutEvent);
    }
}

Handle<SpeedLimit> SpeedLimit::Instance()
{
    return GetOrCreate<SpeedLimit>();
}

float SpeedLimit::PlayerSpeed()
{
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    // From metres per second to km/h: 10 becomes 36.
    return vehicle ? vehicle->GetDirSpeed() * 3.6f : 0.0f;
}

void SpeedLimit::OnUpdate()
{
    // Between one player vehicle and the next there is none, and no speed to judge: a reading of 0 would
    // break a lower limit that the player never broke.
    const Handle<Vehicle> vehicle = CurrentPlayerVehicle();
    if (!GameInfo::IsInGame() || !vehicle)
        return;
    const float speed = vehicle->GetDirSpeed() * 3.6f;
    // A speed on a limit counts as inside. With limits of 20 and 50, 14 m/s is 50.4 km/h:
    // OutsideEvent and HigherEvent are taken and cleared, while InsideEvent waits for a frame
    // between the limits.
    const bool tooFast = speed > HigherLimit;
    const bool tooSlow = speed < LowerLimit;

    // All are taken before any is sent, because the state that one leads to may set a new limit.
    const std::array due{std::exchange(tooFast || tooSlow ? OutsideEvent : InsideEvent, {}),
                         tooFast ? std::exchange(HigherEvent, {}) : ScriptEvent(),
                         tooSlow ? std::exchange(LowerEvent, {}) : ScriptEvent()};
    if (HideAfterEvent && (due[0] || due[1] || due[2]))
        SetShown(false);
    for (const ScriptEvent& event : due)
        Send(event);
}

Handle<Odometer> Odometer::Instance()
{
    return GetOrCreate<Odometer>();
}

void Odometer::OnCreated()
{
    // The base's connections are what reset the odometer at the end of a mission.
    MissionMeter::OnCreated();
    _connections += CurrentPlayerVehicleChanged().Connect(this, &Odometer::Follow);
    Follow(CurrentPlayerVehicle());
}

void Odometer::Follow(const Handle<Vehicle>& vehicle)
{
    // The sum is kept when the vehicle changes: 4 m in one and 7 m in the next make 11, past the
    // default of 10.
    _travelled.Disconnect();
    if (vehicle)
        _travelled =
            vehicle->DistanceTravelled.Connect(this, [this](Vector3g, float, float metres) { _currentDistance += metres; });
}

void Odometer::OnUpdate()
{
    if (_currentDistance > Distance && DistanceReachedEvent)
    {
        SetShown(false);
        Send(DistanceReachedEvent);
    }
}

void Odometer::ResetValues()
{
    Distance = DefaultDistance;
    DistanceReachedEvent = {};
    _currentDistance = 0.0f;
}

Handle<Distancemeter> Distancemeter::Instance()
{
    return GetOrCreate<Distancemeter>();
}

void Distancemeter::RemoveTargets(const TargetList& targets)
{
    // Takes out one entry for each listed target, so a target added twice has to be removed twice;
    // one that is not there is skipped.
    for (const Handle<Transform>& target : targets)
        if (const auto found = std::ranges::find(_targets, target); found != _targets.end())
            _targets.erase(found);
}

void Distancemeter::ResetValues()
{
    Distance = 0.0f;
    _targets.clear();
}
}
