/*
 * Judges whether a vehicle stands properly in one of several parking places, either held there for
 * a while or brought in by a drift. The base class turns the parameters into handles, and the
 * derived classes must call Resolve on entry before they read them. Each then runs its own
 * OnUpdate straight away, so the first check falls in the frame of entry. Progress such as time
 * parked, time drifted and wheels inside is kept in members between frames and reset on entry.
 * Neither test ends itself on success; the events they send are meant to move the script on.
 */
#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "platform/scene/FrameTime.h"
#include "world/missionlogic/actions/ActionHelpers.h"
#include "world/missionlogic/parking/ParkingFeedback.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::World
{
/// Watches one vehicle and some parking places.
class ParkingCondition : public ScriptAction
{
public:
    AUTORYN_REFLECTED(ParkingCondition);

protected:
    void Resolve()
    {
        _vehicle = &Require<VehicleVisualizer>(_vehicleVisualizer);
        // The same action can be entered again, and without this the places of the earlier entry
        // would still be in the list.
        _places.clear();
        for (const ObjectParameter& place : _parkingVisualizers)
            _places.push_back(&Require<ParkingVisualizer>(place));
    }

    Handle<VehicleVisualizer> _vehicle;
    std::vector<Handle<ParkingVisualizer>> _places;

private:
    ObjectParameters _parkingVisualizers{1};
    ObjectParameter _vehicleVisualizer;
};

AUTORYN_DESCRIBE(ParkingCondition, ScriptAction)
{
    type.Field("ParkingVisualizers", &ParkingCondition::_parkingVisualizers)
        .Field("VehicleVisualizer", &ParkingCondition::_vehicleVisualizer);
}

/// The vehicle must stay parked for a moment; the parking is then graded and paid. All places share one delay, so with a
/// delay only one of them should be active.
class IsVehicleParked final : public ParkingCondition
{
public:
    AUTORYN_REFLECTED(IsVehicleParked);

    static constexpr float ConstParkingDelay = 1.0f; // Stands for any delay above 0

private:
    // _paidPlace is deliberately absent from the resets: entering the state again while still
    // parked in the same place does not earn a second reward.
    void OnEnter() override
    {
        _currentDelay = 0.0f;
        _progress.Hide();
        Resolve();
        // Overwrites the parameter itself: a delay of 3 becomes 1, while 0 stays 0 and means no
        // waiting.
        if (_parkingDelay.Get() > 0.0f)
            _parkingDelay = ConstParkingDelay;
        // Must come before the first OnUpdate, which does not examine inactive places.
        if (_enableOnEnter)
            for (const Handle<ParkingVisualizer>& place : _places)
                place->GetObject().SetActive(true);
        OnUpdate();
        // A single check adds just one frame to the delay, so a delay above 0 needs _everyFrame to
        // be reached.
        if (!_everyFrame)
            Finish();
    }

    void OnUpdate() override
    {
        for (const Handle<ParkingVisualizer>& place : _places)
        {
            // The first inactive place ends the pass, so the order of the list matters: places
            // behind it are not examined in this frame.
            if (!place->GetObject().IsActiveInHierarchy())
                break;
            if (const ParkingState state = place->IsParked(_vehicle->Physics()); state == ParkingState::Ok)
                OnParked(*place);
            else
                OnNotParked(*place, state);
        }
    }

    void OnExit() override
    {
        // A place may have been destroyed by the time the state is left, hence the test of the
        // handle.
        for (const Handle<ParkingVisualizer>& place : _places)
            if (place && _disableOnExit)
                place->GetObject().SetActive(false);
        _progress.Hide();
        _hint.Forget();
    }

    void OnNotParked(ParkingVisualizer& place, ParkingState state)
    {
        _progress.Hide();
        // The delay has to pass without a break: after 0.9 s of parking, one bad frame starts the
        // count from 0.
        _currentDelay = 0.0f;
        // Forgetting the place is what allows it to pay again. Another place's failure leaves the
        // record alone.
        if (_paidPlace == &place)
            _paidPlace.Reset();
        if (_disableOnNotParkedEvent)
            place.GetObject().SetActive(false);
        if (_notParkedEvent)
        {
            // Set just when an event is configured, and before it is sent, so the receiver knows
            // which place it concerns.
            _saveToVariable.Set(&place.GetObject());
            Send(_notParkedEvent);
        }
        _warning.Report(state);
        // The hint needs the created parking, not just its placeholder.
        if (place.ParkingInstance())
            _hint.Report(state, *place.ParkingInstance(), _vehicle->Physics(), place.ParkingExtents);
    }

    void OnParked(ParkingVisualizer& place)
    {
        const float delay = _parkingDelay;
        _currentDelay += FrameTime::Delta();
        _hint.Taken();
        if (delay > 0.0f)
            _progress.Show(place.GetTransform().Position() + Axis::Up * ParkingProgress::Height, _indicatorIcon);
        // The small lead fills the indicator slightly early: with a delay of 1, 0.45 s shows half,
        // and 0.95 s shows it full although the event is still to come. Without a delay the
        // division by 0 is avoided.
        ParkingProgress::SetFill(delay > 0.0f ? (_currentDelay + 0.05f) / delay : 1.0f);
        // Without a parked event nothing is sent and nothing is paid. The time must exceed the
        // delay, not just equal it. As it is not reset afterwards, the event is sent again in
        // later frames for as long as the vehicle stays parked here and the action runs.
        if (!_parkedEvent || _currentDelay <= delay)
            return;

        _progress.Hide();
        if (_disableOnParkedEvent)
            place.GetObject().SetActive(false);
        _saveToVariable.Set(&place.GetObject());
        Send(_parkedEvent);
        // The exchange records this place and returns the former one. The first success at A finds
        // nothing and pays, the next frame finds A and does not; after OnNotParked has cleared it,
        // A pays again.
        if (std::exchange(_paidPlace, &place) != &place)
            RewardParking(place.GetParkedQuality(_vehicle->Physics()));
    }

    Parameter<float> _parkingDelay = 0.0f;
    IconEnum _indicatorIcon = IconEnum::None;
    ScriptEvent _parkedEvent;
    ScriptEvent _notParkedEvent;
    ObjectParameter _saveToVariable;
    Parameter<bool> _enableOnEnter = true;
    Parameter<bool> _disableOnExit = true;
    Parameter<bool> _disableOnParkedEvent = false;
    Parameter<bool> _disableOnNotParkedEvent = false;
    bool _everyFrame = true;

    float _currentDelay = 0.0f;
    Handle<ParkingVisualizer> _paidPlace; // It pays again only after the vehicle has left
    ParkingProgress _progress;
    WrongDirectionWarning _warning;
    ParkingHint _hint;
};

AUTORYN_DESCRIBE(IsVehicleParked, ParkingCondition)
{
    type.Field("ParkingDelay", &IsVehicleParked::_parkingDelay)
        .Field("IndicatorIcon", &IsVehicleParked::_indicatorIcon)
        .Field("ParkedEvent", &IsVehicleParked::_parkedEvent)
        .Field("NotParkedEvent", &IsVehicleParked::_notParkedEvent)
        .Field("SaveToVariable", &IsVehicleParked::_saveToVariable)
        .Field("EnableOnEnter", &IsVehicleParked::_enableOnEnter)
        .Field("DisableOnExit", &IsVehicleParked::_disableOnExit)
        .Field("DisableOnParkedEvent", &IsVehicleParked::_disableOnParkedEvent)
        .Field("DisableOnNotParkedEvent", &IsVehicleParked::_disableOnNotParkedEvent)
        .Field("everyFrame", &IsVehicleParked::_everyFrame);
}

/// A drift must carry the rear wheels into a place and end there, parked. A vehicle that begins inside must leave first.
class IsVehicleDriftedIntoParking final : public ParkingCondition
{
public:
    AUTORYN_REFLECTED(IsVehicleDriftedIntoParking);

    static constexpr float MaximumParkingSpeed = 0.5f;
    // The root is about 0.159, so the vehicle may still turn by roughly 9 degrees a second and
    // count as still.
    static constexpr float MaximumSquaredSpin = 0.025330294f; // Of radians a second
    static constexpr float MinDriftTime = 1.0f;

private:
    // A wheel that does not steer is taken as a rear wheel. The place must have its parking
    // instance already.
    static int BackWheelsInside(const ParkingVisualizer& place, const IVehiclePhysics& physics)
    {
        return static_cast<int>(std::ranges::count_if(physics.Wheels, [&](const Wheel& wheel) {
            return !wheel.IsSteeringWheel &&
                   place.ParkingInstance()->IsPointInside(physics, wheel.WheelTransform->Position(), place.ParkingExtents, true);
        }));
    }

    bool IsTouchingParkings(const IVehiclePhysics& physics) const
    {
        return std::ranges::any_of(_places, [&](const Handle<ParkingVisualizer>& place) {
            return place->GetObject().IsActiveInHierarchy() && BackWheelsInside(*place, physics) > 0;
        });
    }

    void OnEnter() override
    {
        Resolve();
        // Needs the handles from Resolve, and looks at active places only.
        _wasInsideOnStart = IsTouchingParkings(_vehicle->Physics());
        _backWheelsInsideCount = 0;
        _lastSpeed = 0.0f;
        _driftTime = 0.0f;
        OnUpdate();
    }

    void OnUpdate() override
    {
        const IVehiclePhysics& physics = _vehicle->Physics();
        // Once false, this stays false until the next entry, so the vehicle has to leave just
        // once. Until then no drift time is gathered.
        _wasInsideOnStart = _wasInsideOnStart && IsTouchingParkings(physics);
        if (_wasInsideOnStart)
            return;

        const float speed = Magnitude(physics.Rigidbody()->Velocity());
        // Both must be low: a car spinning on the spot has little speed but is not at rest.
        const bool isStill =
            speed < MaximumParkingSpeed && SqrMagnitude(physics.Rigidbody()->AngularVelocity()) < MaximumSquaredSpin;
        const bool drifting = physics.IsAnyWheelInDrift();
        int count = 0;
        for (const Handle<ParkingVisualizer>& place : _places)
        {
            if (!place->GetObject().IsActiveInHierarchy())
                continue;
            count += BackWheelsInside(*place, physics);
            if (drifting)
                _driftTime += FrameTime::Delta();

            // With one active place, failure is a rear wheel leaving it (from 2 inside to 1), or
            // gaining speed inside without a drift. Otherwise a vehicle at rest is judged: Ok
            // after 1.2 s of drifting succeeds, after 0.8 s it fails. The result
            // OutOfMaximumParkingSpeed is no verdict, so the check is left to a later frame.
            if (count < _backWheelsInsideCount || (count > 0 && !drifting && speed > _lastSpeed + 0.0001f))
                Send(_notDriftedEvent);
            else if (count > 0 && isStill)
                if (const ParkingState state = place->ParkingInstance()->IsParked(physics, place->ParkingExtents, true);
                    state != ParkingState::OutOfMaximumParkingSpeed)
                    Send(state == ParkingState::Ok && _driftTime > MinDriftTime ? _driftedEvent : _notDriftedEvent);
        }
        // Stored last, as the loop above compares with the values of the frame before.
        _lastSpeed = speed;
        _backWheelsInsideCount = count;
    }

    ScriptEvent _notDriftedEvent;
    ScriptEvent _driftedEvent;

    bool _wasInsideOnStart = true;
    int _backWheelsInsideCount = 0; // These two are of the frame before
    float _lastSpeed = 0.0f;
    // Counts drifting outside the place too, and a pause in the drift does not clear it.
    float _driftTime = 0.0f;
};

AUTORYN_DESCRIBE(IsVehicleDriftedIntoParking, ParkingCondition)
{
    type.Field("NotDriftedEvent", &IsVehicleDriftedIntoParking::_notDriftedEvent)
        .Field("DriftedEvent", &IsVehicleDriftedIntoParking::_driftedEvent);
}
}
