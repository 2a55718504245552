/*
 * Runs the steps of a mission script that act on the player: ending the mission, respawning,
 * health, changes of vehicle, blocked controls and speed. An InstantAction does all its work in
 * Run, while a ScriptAction starts in OnEnter and lasts until it calls Finish, in OnUpdate if the
 * work takes several frames. Their settings are members that the AUTORYN_DESCRIBE blocks tie to
 * field names. What they change lives elsewhere: LevelLogic has the running mission and hands over
 * control of vehicles, and PlayerManager has the garage and the record of the selected vehicle.
 */
#include "control/events/GameFlowEvents.h"
#include "core/KestrovLogger.h"
#include "core/geometry/Conversions.h"
#include "economy/core/commands/CommandResult.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/missions/MissionSelection.h"
#include "economy/missions/campaign/BaseCampaignMission.h"
#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "world/interface/IMissionViews.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"
#include "world/vehicles/controls/IDrivingControls.h"

#include <cmath>

namespace Autoryn::World
{
using namespace Economy;

/// Asks the model to finish or cancel the mission, which happens later in the frame.
class MissionEnd final : public InstantAction
{
public:
    AUTORYN_REFLECTED(MissionEnd);

private:
    void Run() override
    {
        const Ref<ICampaignMission> mission = LevelLogic::Current()->CurrentCampaignMission();
        if (_failMission)
        {
            // ShowCustomMessage passes the key of its line to SetLastLine together with its
            // script, and this call passes the script too, so that the line can serve as the
            // reason. It comes before the cancel command is executed below.
            LevelLogic::Current()->KeepLastLineAsFailReason(GetScript());
            GameEventSystem::Post<Control::EnableRestartMissionControlEvent>();
        }
        (_failMission ? mission->CanCancel() : mission->CanFinish())->Execute(false);
    }

    bool _failMission = false;
};

AUTORYN_DESCRIBE(MissionEnd, InstantAction)
{
    type.Field("FailMission", &MissionEnd::_failMission);
}

// Does nothing when the player has no vehicle at the moment. It has no fields, so one registering
// line below takes the place of a describing block.
class RespawnPlayer final : public InstantAction
{
    void Run() override
    {
        if (const Handle<Vehicle> vehicle = CurrentPlayerVehicle())
            vehicle->Restore();
    }
};

AUTORYN_REGISTER(RespawnPlayer, InstantAction);

// Replaces the whole list of respawn positions that Surroundings holds; nothing is added to the
// old one.
class SetRespawnPoint final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(SetRespawnPoint);

private:
    void OnEnter() override
    {
        // The points are gathered here first and moved over in one go, so a null entry anywhere in
        // the list leaves the earlier respawn positions as they were.
        std::vector<Handle<Transform>> points;
        for (const Handle<SceneObject> point : _vehicleVisualizers)
        {
            if (!point)
                return Core::KestrovLogger::Error("Null respawn point", &Owner());
            points.push_back(&point->GetTransform());
        }
        // An empty list of objects also gets this far, and then clears the positions.
        Surroundings::RespawnPositions() = std::move(points);
        Finish();
    }

    ObjectParameters _vehicleVisualizers;
};

AUTORYN_DESCRIBE(SetRespawnPoint, ScriptAction)
{
    type.Field("VehicleVisualizers", &SetRespawnPoint::_vehicleVisualizers);
}

/// The lives are the health of the selected vehicle, from 0 to 1.
class SetPlayerLives final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetPlayerLives);

private:
    void Run() override { PlayerManager::SelectedVehicleSaleInfo()->SetHealth(_playerLives); }

    Parameter<float> _playerLives = 1.0f;
};

AUTORYN_DESCRIBE(SetPlayerLives, InstantAction)
{
    type.Field("PlayerLives", &SetPlayerLives::_playerLives);
}

// The reverse of SetPlayerLives: it reads the health from the same record of the selected vehicle.
// Its parameter is an output, the variable that receives the value.
class SavePlayerLivesToVariable final : public RepeatableAction
{
public:
    AUTORYN_REFLECTED(SavePlayerLivesToVariable);

private:
    void OnUpdate() override { _playerLivesVariable.Set(PlayerManager::SelectedVehicleSaleInfo()->Health()); }

    Parameter<float> _playerLivesVariable;
};

AUTORYN_DESCRIBE(SavePlayerLivesToVariable, RepeatableAction)
{
    // The second field belongs to RepeatableAction, which holds _everyFrame.
    type.Field("PlayerLivesVariable", &SavePlayerLivesToVariable::_playerLivesVariable)
        .Field("everyFrame", &SavePlayerLivesToVariable::_everyFrame);
}

/// Hands the player's vehicle to a placeholder, or the placeholder's own vehicle to the player.
class SetPlayerVehicle final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SetPlayerVehicle);

private:
    void Run() override
    {
        // The placeholder is needed in both directions, so it is required before the direction is
        // looked at.
        VehicleVisualizer& placeholder = Require<VehicleVisualizer>(_vehicleVisualizer);
        if (_useVehicleVisualizer)
            LevelLogic::TakeControlOf(placeholder.VehicleInstance(), false);
        else
            placeholder.SetVehicleInstance(CurrentPlayerVehicle());
        // Comes after the exchange in both directions, so the placeholder already has its final
        // vehicle when it is set down.
        placeholder.Physics().PlaceOnGround();
    }

    ObjectParameter _vehicleVisualizer;
    Parameter<bool> _useVehicleVisualizer = false;
};

AUTORYN_DESCRIBE(SetPlayerVehicle, InstantAction)
{
    type.Field("VehicleVisualizer", &SetPlayerVehicle::_vehicleVisualizer)
        .Field("UseVehicleVisualizer", &SetPlayerVehicle::_useVehicleVisualizer);
}

/// Goes on in the player's own vehicle of the placeholder's model, or else in the placeholder's, which takes no damage.
class SwitchPlayerVehicle final : public InstantAction
{
public:
    AUTORYN_REFLECTED(SwitchPlayerVehicle);

private:
    // On the scale from 0 to 1 this is one hundredth of full health, just enough for a broken
    // vehicle to carry on the mission.
    static constexpr float LeastHealth = 0.01f;

    void Run() override
    {
        VehicleVisualizer& placeholder = Require<VehicleVisualizer>(_vehicleVisualizer);
        const Ref<VehicleSaleInfo> selected = PlayerManager::SelectedVehicleSaleInfo();
        const Ref<VehicleSaleInfo> target = PlayerManager::GetGarage()->FindVehicle(placeholder.Vehicle->Name());
        // Three things must hold: the garage knows the model, it is not the vehicle already
        // selected, and it has been bought. If the player drives the same model as the
        // placeholder's, target equals selected, so the mission stays where it is and the
        // placeholder's vehicle is used.
        const bool isOwned = target && target != selected && target->IsPurchased();

        if (const auto views = IMissionViews::Current())
            views->SetHealthWidgetActive(selected, isOwned);
        if (isOwned)
        {
            // The mission moves first, and only then is the current player vehicle asked for and
            // put into the placeholder. The call after this block can therefore take control
            // through the placeholder in both cases.
            MoveMission(*selected, target);
            const Transform& place = placeholder.GetTransform();
            // Only the turn about the vertical axis is carried over; pitch and roll of the
            // placeholder are dropped.
            target->SetPosition(Core::ToVector3g(place.Position()), place.EulerAngles().y);
            placeholder.SetVehicleInstance(CurrentPlayerVehicle());
        }
        LevelLogic::TakeControlOf(placeholder.VehicleInstance(), _resetCamera);
    }

    // Takes the mission off one vehicle and puts it on another. The mission leaves the active list
    // of the old vehicle before it is pointed at the new one, so it is not listed with both.
    // Lending the vehicle and selecting the mission come last, when the two already refer to each
    // other.
    static void MoveMission(VehicleSaleInfo& from, const Ref<VehicleSaleInfo>& to)
    {
        if (to->IsBroken())
            to->SetHealth(LeastHealth);
        const Ref<AbstractMission> mission = As<AbstractMission>(LevelLogic::Current()->CurrentCampaignMission());
        from.RemoveActiveMission(mission);
        mission->SetVehicle(*to);
        to->AddActiveMission(mission);
        PlayerManager::GetGarage()->LendVehicle(to);
        MissionSelection::Instance().SetMission(mission);
    }

    ObjectParameter _vehicleVisualizer;
    Parameter<bool> _resetCamera = false;
};

AUTORYN_DESCRIBE(SwitchPlayerVehicle, InstantAction)
{
    type.Field("VehicleVisualizer", &SwitchPlayerVehicle::_vehicleVisualizer)
        .Field("ResetCamera", &SwitchPlayerVehicle::_resetCamera);
}

/// What it takes away comes back when the mission closes, at the latest.
class EnableControls final : public InstantAction
{
public:
    AUTORYN_REFLECTED(EnableControls);

private:
    void Run() override
    {
        Apply(_enableSteering, _enableAcceleration);
        // Nothing is registered when both parts stay enabled. Otherwise both are given back on
        // closing, whichever was taken: with steering off and acceleration on, the callback still
        // applies true to both.
        if (!_enableSteering || !_enableAcceleration)
            LevelLogic::Current()->WhenMissionCloses([] { Apply(true, true); });
    }

    // Static, so that the callback for the closing mission needs no pointer to the action. It asks
    // for the controls anew on each call, because they may be absent or different by then.
    static void Apply(bool steering, bool acceleration)
    {
        const Handle<IDrivingControls> controls = IDrivingControls::Current();
        if (!controls)
            return;
        const std::array parts{std::pair(ControlState::Accel, acceleration), std::pair(ControlState::Wheel, steering)};
        for (const auto& [part, enabled] : parts)
            enabled ? controls->EnableControlPart(part) : controls->DisableControlPart(part);
        for (const auto& [part, enabled] : parts)
            controls->SetVisibleControlPart(part, enabled);
    }

    Parameter<bool> _enableSteering = true;
    Parameter<bool> _enableAcceleration = true;
};

AUTORYN_DESCRIBE(EnableControls, InstantAction)
{
    type.Field("EnableSteering", &EnableControls::_enableSteering)
        .Field("EnableAcceleration", &EnableControls::_enableAcceleration);
}

/// Throws the player's vehicle forwards at `Speed` x 3.6 m/s, or slows it until the square of its speed is that small.
/// The braking takes off a twentieth of the speed each sixtieth of a second, however long the frames are, as taken off
/// once a frame it let a car in a slow frame run on several metres past where the mission meant it to stop.
class SetVehicleSpeed final : public ScriptAction
{
public:
    AUTORYN_REFLECTED(SetVehicleSpeed);

private:
    static constexpr float SpeedFactor = 3.6f;
    static constexpr float BrakingPerFrame = 0.95f;
    static constexpr float FramesPerSecond = 60.0f;

    void OnEnter() override
    {
        // The vehicle is kept, so that the later frames slow the same one even if the player
        // changes vehicles meanwhile.
        _player = CurrentPlayerVehicle();
        _player->Accelerate(0.0f);
        _player->Steer(0.0f);
        // Without Instant the action stays active here, and OnUpdate does the braking and finishes
        // it.
        if (!_instant)
            return;
        const IVehiclePhysics& physics = *_player->VehiclePhysics();
        physics.Rigidbody()->SetVelocity(physics.GetDirection() * _speed.Get() * SpeedFactor);
        Finish();
    }

    void OnUpdate() override
    {
        if (!_player)
            return;
        RigidBody& body = *_player->VehiclePhysics()->Rigidbody();
        // The exponent is the frame's length in sixtieths of a second. A frame of 1/30 s gives
        // 0.95 squared, or 0.9025, the same as two frames of 1/60 s; a frame of no length leaves
        // the speed alone.
        body.SetVelocity(body.Velocity() * std::pow(BrakingPerFrame, FrameTime::Delta() * FramesPerSecond));
        // Multiplying alone brings the speed ever closer to zero without reaching it, so the added
        // 0.01 lets a Speed of 0 finish, at a speed of 0.1.
        if (SqrMagnitude(body.Velocity()) <= _speed.Get() * SpeedFactor + 0.01f)
            Finish();
    }

    Parameter<bool> _instant = false;
    Parameter<float> _speed = 0.0f;
    Handle<Vehicle> _player;
};

AUTORYN_DESCRIBE(SetVehicleSpeed, ScriptAction)
{
    type.Field("Speed", &SetVehicleSpeed::_speed).Field("Instant", &SetVehicleSpeed::_instant);
}

/// Puts an object where a body will be after some seconds.
class PlaceAtPredictedRigidbodyPosition final : public InstantAction
{
public:
    AUTORYN_REFLECTED(PlaceAtPredictedRigidbodyPosition);

private:
    // Carries the present velocity on in a straight line, without regard to acceleration or
    // turning. A body at 10 that moves at 20 along an axis gives 30 for a Time of 1, before the
    // shift. Without a body the object stays where it is.
    void Run() override
    {
        // The player's vehicle is no child of its placeholder.
        if (const Handle<RigidBody> body = ShownObject(OwnerOr(_rigidbody)).GetComponentInChildren<RigidBody>())
            OwnerOr(_object).GetTransform().SetPosition(body->Position() + body->Velocity() * _time.Get() + _shift.Get());
    }

    ObjectParameter _rigidbody;
    ObjectParameter _object;
    Parameter<float> _time = 1.0f;
    // Added as it stands, not turned with the body's direction.
    Parameter<Vector3> _shift;
};

AUTORYN_DESCRIBE(PlaceAtPredictedRigidbodyPosition, InstantAction)
{
    type.Field("Rigidbody", &PlaceAtPredictedRigidbodyPosition::_rigidbody)
        .Field("Object", &PlaceAtPredictedRigidbodyPosition::_object)
        .Field("Time", &PlaceAtPredictedRigidbodyPosition::_time)
        .Field("Shift", &PlaceAtPredictedRigidbodyPosition::_shift);
}
}
