/*
 * Runs the lights of a crossing and rewards the player for driving through on green. A Crossroad
 * gives its paths their turn one after another, each going green, yellow and red, by setting the
 * state of that path's lights. A TrafficLight shows its state on its lamps at every update, and
 * its trigger zone reports what drives in. The state held by the lights is also what the crossing
 * reads back to decide its next step.
 */
#include "world/traffic/Crossroad.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/GlobalVariables.h"
#include "economy/core/GameInfo.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "economy/player/awards/ItemsAward.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/missionlogic/TriggerEventsObject.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
Global<std::vector<Handle<TrafficLight>>> trafficLights;

void PayGreenLightReward()
{
    // The amount is read from the configuration at each payment, and the award is wrapped twice
    // before the player gets it.
    Player& player = CurrentPlayer();
    const int experience = ConfigHelper::LastSuccessConfig()->GetGlobalVariables().GreenLightReward();
    const auto award = MakeRef<ItemsAward>(AwardType::CrossroadAward, player.Inventory(),
                                           ItemQuantities{MakeRef<ItemQuantity>(ItemType::Experience, experience)});
    player.AddAward(MakeRef<RoundedItemsAward>(MakeRef<LuxuryItemsAward>(award)));
}
}

AUTORYN_DESCRIBE(TrafficLight, Component)
{
    type.Field("TrafficLightCollider", &TrafficLight::TrafficLightCollider)
        .Field("GreenLightObject", &TrafficLight::GreenLightObject)
        .Field("YellowLightObject", &TrafficLight::YellowLightObject)
        .Field("RedLightObject", &TrafficLight::RedLightObject)
        .Field("CurrentState", &TrafficLight::_currentState);
}

// This is the live list, which lights join in OnCreated and leave in OnDestroyed, so do not create
// or destroy lights while going through it.
const std::vector<Handle<TrafficLight>>& TrafficLight::TrafficLights()
{
    return *trafficLights;
}

void TrafficLight::SetState(TrafficLightState state)
{
    // Only a real change clears the flag. Setting green on a light that is already green does not
    // open the way to a second reward.
    if (std::exchange(_currentState, state) != state)
        _playerCrossOnGreenLight = false;
}

bool TrafficLight::WillCollideByAngle(const Vector3& eulerAngles) const
{
    // Headings less than 90 degrees apart count as the same direction. The difference has to be
    // wrapped first: a car at 350 and a collider at 10 differ by 340, which is really 20, so they
    // match. Without a collider nothing does.
    return TrafficLightCollider &&
           GetAbsMinAngleDiff(eulerAngles.y - TrafficLightCollider->GetTransform().EulerAngles().y) < 90.0f;
}

float TrafficLight::GetAbsMinAngleDiff(float angle)
{
    return std::abs(DeltaAngle(0.0f, angle));
}

void TrafficLight::OnCreated()
{
    // The light is listed before the collider is checked, so one without a zone still counts and
    // still shows its lamps; it just gives no reward.
    trafficLights->emplace_back(this);
    ShowLamp(std::nullopt);
    if (!TrafficLightCollider)
        return;
    SceneObject& zone = TrafficLightCollider->GetObject();
    zone.SetLayer(Layers::Get().LayerTriggers);
    _triggerEntered = zone.GetOrAddComponent<TriggerEventsObject>()->TriggerEntered.Connect(
        this, [this](const Handle<Collider>& other) { OnTriggerEntered(*other); });
}

void TrafficLight::OnDestroyed()
{
    _triggerEntered.Disconnect();
    if (auto* lights = trafficLights.IfCreated())
        std::erase(*lights, this);
}

void TrafficLight::OnUpdate()
{
    ShowLamp(_currentState);
}

void TrafficLight::ShowLamp(std::optional<TrafficLightState> state) const
{
    const auto show = [state](const Handle<Renderer>& lamp, TrafficLightState color) {
        // An empty state equals no colour, which turns all the lamps off. A lamp is touched only
        // when it has to change, and one that is not set is skipped.
        if (lamp && lamp->IsEnabled() != (state == color))
            lamp->SetEnabled(state == color);
    };
    show(GreenLightObject, TrafficLightState::Green);
    show(YellowLightObject, TrafficLightState::Yellow);
    show(RedLightObject, TrafficLightState::Red);
}

void TrafficLight::OnTriggerEntered(const Collider& other)
{
    if (_currentState != TrafficLightState::Green || _playerCrossOnGreenLight || !GameInfo::IsInGame())
        return;
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    const Handle<RigidBody> body = other.AttachedBody();
    // The collider may be any part of the car, so it is the object of its rigid body that is
    // compared with the player's vehicle.
    if (!player || !body || &body->GetObject() != &player->GetObject() ||
        !WillCollideByAngle(player->GetTransform().EulerAngles()))
        return;

    // Further entries during the same green, such as by another collider of the car, now stop at
    // the first check, until SetState changes the state.
    _playerCrossOnGreenLight = true;
    const auto remark = MakeRef<ShowMessageEvent>("&message.crossroad&");
    remark->IsRemark = true;
    GameEventSystem::Instance().AddEvent(remark);
    PayGreenLightReward();
}

AUTORYN_DESCRIBE(Crossroad::Path)
{
    type.Field("GreenTime", &Path::GreenTime).Field("YellowTime", &Path::YellowTime).Field("TrafficLights", &Path::TrafficLights);
}

AUTORYN_DESCRIBE(Crossroad, Component)
{
    type.Field("AutoSwitching", &Crossroad::AutoSwitching).Field("Pathes", &Crossroad::Pathes);
}

// Also ends a hold and turns automatic switching back on. With all paths red and the number at 0,
// the next update gives green to the first path.
void Crossroad::Reset()
{
    IsHeld = false;
    AutoSwitching = true;
    _currentPathNum = 0;
    _time = 0.0f;
    for (int path = 0; path < std::ssize(Pathes); ++path)
        SetPathTrafficLightsState(path, TrafficLightState::Red);
}

void Crossroad::SetPathTrafficLightsState(int pathNum, TrafficLightState state)
{
    for (const Handle<TrafficLight>& light : Pathes.at(pathNum).TrafficLights)
        light->SetState(state);
}

TrafficLightState Crossroad::GetPathTrafficLightsState(int pathNum) const
{
    const std::vector<Handle<TrafficLight>>& lights = Pathes.at(pathNum).TrafficLights;
    // The first light speaks for the whole path, since SetPathTrafficLightsState sets them all
    // alike.
    return lights.empty() ? TrafficLightState::Red : lights.front()->State();
}

void Crossroad::OnCreated()
{
    // A pause, a dialog or a tutorial over a drive leaves the cycle where it was: had the return to the drive started it
    // again, a light whose turn comes second stayed red for as long as the player kept pausing or reading within one
    // green. Starting or leaving a mission starts it again.
    _gameStatusChanged = GameInfo::GameStatusChanged().Connect(this, [this](GameStatus status, GameStatus previous) {
        const auto isDriving = [](GameStatus value) { return value == GameStatus::Game || value == GameStatus::GamePause; };
        // A held crossing keeps its lights through a change of status, as Reset would drop the
        // hold.
        if (!(isDriving(status) && isDriving(previous)) && !IsHeld)
            Reset();
    });
    Reset();
}

void Crossroad::OnDestroyed()
{
    _gameStatusChanged.Disconnect();
}

void Crossroad::OnUpdate()
{
    using enum TrafficLightState;
    if (!AutoSwitching || Pathes.empty())
        return;

    _time += FrameTime::Delta();
    // Red on the current path means that its turn is only now beginning.
    if (GetPathTrafficLightsState(_currentPathNum) == Red)
        SetPathTrafficLightsState(_currentPathNum, Green);

    const Path& path = Pathes[_currentPathNum];
    const TrafficLightState state = GetPathTrafficLightsState(_currentPathNum);
    if (state == Green && _time > path.GreenTime)
    {
        // The time left over is carried on instead of being set to zero, so the cycle does not
        // drift with the frame rate. With a GreenTime of 10, a frame that ends at 10.02 starts
        // yellow at 0.02.
        _time -= path.GreenTime;
        SetPathTrafficLightsState(_currentPathNum, Yellow);
    }
    else if (state == Yellow && _time > path.YellowTime)
    {
        _time -= path.YellowTime;
        SetPathTrafficLightsState(_currentPathNum, Red);
        // The number wraps round, so with two paths 1 is followed by 0. The next path turns green
        // at the next update.
        _currentPathNum = (_currentPathNum + 1) % static_cast<int>(Pathes.size());
    }
}
}
