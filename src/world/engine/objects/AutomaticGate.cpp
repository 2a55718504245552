/*
 * Opens and shuts a gate from what stands in its trigger. Trigger callbacks collect bodies, and
 * each physics step empties that list, settles the wanted flag and turns a half-played movement
 * back. The open state lives in the animator's flag, not in a member. A second path follows the
 * player's vehicle: when it reports a move that overlaps the trigger, the gate is forced open.
 */
#include "world/engine/objects/AutomaticGate.h"

#include "economy/core/GameInfo.h"
#include "platform/animation/Animator.h"
#include "platform/base/Describe.h"
#include "platform/base/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "world/engine/HelperFunctions.h"
#include "world/interface/IParkingIndicator.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
namespace
{
constexpr AnimatorId OpenFlag = "open";
constexpr AnimatorId OpeningState = "Base Layer.opening";
constexpr AnimatorId ClosingState = "Base Layer.closing";
constexpr float TurnBackFade = 0.05f; // Of the state's length
}

AUTORYN_DESCRIBE(AutomaticGate, Component)
{
    type.Field("Automatic", &AutomaticGate::Automatic)
        .Field("GateAnimator", &AutomaticGate::GateAnimator)
        .Field("ProgressIconShift", &AutomaticGate::ProgressIconShift)
        .Method("ForceOpenGate", &AutomaticGate::ForceOpenGate)
        .Method("ForceCloseGate", &AutomaticGate::ForceCloseGate);
}

bool AutomaticGate::Open() const
{
    return GateAnimator->GetBool(OpenFlag);
}

void AutomaticGate::SetOpen(bool open)
{
    GateAnimator->SetBool(OpenFlag, open);
}

void AutomaticGate::OnCreated()
{
    _vehicleChanged = CurrentPlayerVehicleChanged().Connect(this, &AutomaticGate::OnCurrentPlayerVehicleChanged);
    // A vehicle that is already there raises no change, so it is connected by hand and tested at
    // once.
    if (const Handle<Vehicle> vehicle = CurrentPlayerVehicle())
    {
        OnCurrentPlayerVehicleChanged(vehicle);
        CurrentPlayerVehicleOnMoved(vehicle);
    }
}

void AutomaticGate::OnCurrentPlayerVehicleChanged(const Handle<Vehicle>& vehicle)
{
    _vehicleMoved = vehicle ? vehicle->Moved.Connect(this, &AutomaticGate::CurrentPlayerVehicleOnMoved) : Connection();
}

void AutomaticGate::CurrentPlayerVehicleOnMoved(const Handle<Vehicle>& vehicle)
{
    const Bounds trigger = HelperFunctions::GetLocalBounds(GetTransform(), true, false, true);
    if (HelperFunctions::ObjectIntersectObject(vehicle->GetTransform(), vehicle->VehiclePhysics()->LocalBounds(), GetTransform(),
                                               trigger))
        ForceOpenGate();
}

void AutomaticGate::Force(bool open)
{
    if (Automatic)
    {
        SetOpen(open);
        GateAnimator->SetTrigger(open ? "openTrigger" : "closeTrigger");
    }
    HideIndicator();
    // Bodies gathered before the jump no longer count; the next step judges only those reported
    // after it.
    _rigidbodies.clear();
}

void AutomaticGate::OnTriggerStay(Collider& other)
{
    // A body with several colliders may be listed more than once, which is harmless: the list is
    // only tested for emptiness and searched.
    if (const Handle<RigidBody> body = other.AttachedBody(); body && !other.IsTrigger())
        _rigidbodies.push_back(body);
}

void AutomaticGate::OnPhysicsStep()
{
    // Emptying the list makes each body report again for the next step, so one that has left drops
    // out by itself.
    const std::vector<Handle<RigidBody>> inside = std::exchange(_rigidbodies, {});
    // Every job's place is at a kerb and no gate leads to one, so on a job a gate stays shut: a player who took one that
    // opened for the way met a fenced yard. One that stands open, as for a vehicle put down inside, still lets it out, and
    // one still coming down turns back for a vehicle under its arm.
    const AnimatorStateInfo was = GateAnimator->CurrentState();
    const bool closing = was.Is(ClosingState) && was.NormalizedTime < 1.0f;
    // With a vehicle in the trigger of a shut gate, this is true in freeride and false on a job.
    // With nothing inside it is false everywhere.
    const bool wanted = !inside.empty() && (Open() || closing || !Economy::GameInfo::InFreeride());
    if (Automatic && Open() != wanted)
        SetOpen(wanted);

    const AnimatorStateInfo state = GateAnimator->CurrentState();
    const float done = Repeat(state.NormalizedTime, 1.0f);
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    // The flag and the running movement disagree, so the opposite one starts from the mirrored
    // place: closing that is 0.3 done becomes opening from 0.7. While a transition runs, no second
    // fade is started over it.
    if (state.Is(Open() ? ClosingState : OpeningState) && !GateAnimator->IsInTransition())
        GateAnimator->CrossFade(Open() ? OpeningState : ClosingState, TurnBackFade * state.Length, 0, 1.0f - done);
    else if (state.Is(OpeningState) && player && std::ranges::find(inside, player->VehiclePhysics()->Rigidbody()) != inside.end())
        ShowIndicator(done);
    else
        HideIndicator();
}

void AutomaticGate::ShowIndicator(float fill)
{
    const Handle<IParkingIndicator> indicator = IParkingIndicator::Current();
    if (!indicator)
        return;
    // The indicator is shared, and _showed records that this gate put it up. It is placed once,
    // then only its fill changes.
    if (!std::exchange(_showed, true))
        indicator->Show(GetComponent<Collider>()->WorldBounds().Center + Axis::Up * ProgressIconShift, IconEnum::Lock);
    indicator->SetFillAmount(fill);
}

void AutomaticGate::HideIndicator()
{
    // A gate that has shown nothing must not take down an indicator that something else put up.
    if (std::exchange(_showed, false) && IParkingIndicator::Current())
        IParkingIndicator::Current()->Hide();
}
}
