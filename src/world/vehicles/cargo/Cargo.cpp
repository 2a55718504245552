/*
 * Holds a loose object on a load bed with a limited pull, decides when it has left the bed, and
 * reports its movement. A platform seats the cargo and then calls Attach; on a vehicle, each
 * physics step of the freed body then pulls it towards its seat or, once it is past the limits,
 * drops it or sets it back. Leaving runs through Remove, which asks the platform to free the slot,
 * and the platform calls Detach in turn. Listeners therefore hear Dropped, and after it Broken,
 * when the cargo is already detached.
 */
#include "world/vehicles/cargo/Cargo.h"

#include "core/geometry/Conversions.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/ResourceManager.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/cargo/IWorldLabel.h"

namespace Autoryn::World
{
namespace
{
constexpr float LostFallingSpeed = -10.0f;
constexpr float RestoreHeight = 0.2f;
constexpr float VerticalLeeway = 10.0f;
constexpr float ReportThreshold = 0.25f; // Metres times seconds
constexpr float LabelSeconds = 2.0f;
}

AUTORYN_DESCRIBE(Cargo, Component)
{
    type.Field("Length", &Cargo::Length)
        .Field("Width", &Cargo::Width)
        .Field("Height", &Cargo::Height)
        .Field("Lives", &Cargo::Lives)
        .Field("Shift", &Cargo::Shift)
        .Field("LabelPrefab", &Cargo::LabelPrefab);
}

const Handle<RigidBody>& Cargo::Rigidbody() const
{
    if (!_rigidbody)
        _rigidbody = GetComponentInChildren<RigidBody>(Search::IncludeInactive);
    return _rigidbody;
}

void Cargo::Attach(bool breakable, float force, const Handle<CargoPlatform>& platform)
{
    Undrop();
    _attachedPosition = platform->GetTransform().InverseTransformPoint(GetTransform().Position());
    _breakable = breakable;
    _force = force;
    _attached = true;
    _platform = platform;
    // Reads _platform, so it has to come after the assignment; in Detach it comes before the
    // reset.
    SetHarmless(true);
}

void Cargo::Detach()
{
    SetHarmless(false);
    _breakable = _attached = false;
    _platform = nullptr;
}

void Cargo::Drop()
{
    _isDropped = true;
    Lives = std::max(Lives, 0);
    if (Broken.HasListeners())
        ShowLives();
    Remove(true);
    if (IsBroken())
        Broken.Raise(this, _platform);
}

void Cargo::Undrop()
{
    if (std::exchange(_isDropped, false))
        Undropped.Raise(this, _platform);
}

void Cargo::Remove(bool keepVelocity)
{
    if (!_attached)
        return;
    UpdatePosition(true);
    if (_platform)
        _platform->RemoveCargo(this, keepVelocity);
    // The platform has done this already if it held the cargo. This call covers a platform that is
    // gone or no longer lists it, and a second Detach changes nothing.
    Detach();
    Dropped.Raise(this, _platform);
}

void Cargo::SetLives(int lives)
{
    Lives = _startLives = lives;
}

void Cargo::ShowLives()
{
    if (!_label)
        return;
    // An earlier routine left running would hide the new text before its time.
    _labelRoutine.Stop();
    _labelRoutine = StartRoutine(DisplayLives());
}

void Cargo::Restore()
{
    if (const auto road = Surroundings::NearestRoadPoint(GetTransform().Position()))
    {
        GetTransform().SetPose(*road + Axis::Up * RestoreHeight, {});
        Rigidbody()->Stop();
    }
}

void Cargo::UpdatePosition(bool force)
{
    const Vector3 position = GetTransform().Position();
    // The product grows with distance and waiting time: half a metre is reported after more than
    // 0.5 s, a centimetre after more than 25 s, and cargo at rest not at all.
    if (!force && Distance(position, _lastPosition) * (FrameTime::UnscaledNow() - _lastPositionTime) <= ReportThreshold)
        return;
    _lastPosition = position;
    _lastPositionTime = FrameTime::UnscaledNow();
    PositionChanged.Raise(Core::ToVector3g(position), GetTransform().EulerAngles().y);
}

void Cargo::OnCreated()
{
    _startLives = Lives;
    if (LabelPrefab)
    {
        _label =
            ResourceManager::Instantiate<IWorldLabel>(LabelPrefab, GetTransform().Position(), GetTransform().Rotation(), this);
        _label->HideText();
    }
}

void Cargo::OnPhysicsStep()
{
    if (Rigidbody()->IsKinematic())
        return;
    // Breakable cargo on a platform is exempt: on a vehicle, HoldOnPlatform turns its fall into a
    // lost life, which a move to the road would disturb.
    if (!(_attached && _breakable) && Rigidbody()->Velocity().y < LostFallingSpeed)
        Restore();
    UpdatePosition(false);
    if (_attached && !_isDropped && _platform && _platform->IsVehiclePlatform())
        HoldOnPlatform();
}

void Cargo::OnDestroyed()
{
    if (_label)
        _label->HideText();
    if (_platform)
        _platform->RemoveCargo(this, false);
}

void Cargo::HoldOnPlatform()
{
    const Transform& bed = _platform->GetTransform();
    const Vector3 anchor = bed.InverseTransformPoint(GetTransform().TransformPoint(Shift));
    if (IsDisplaced(anchor))
    {
        if (_breakable)
        {
            --Lives;
            return Drop();
        }
        GetTransform().SetPosition(bed.TransformPoint(_attachedPosition));
    }
    // At most one metre counts: with a force of 4, cargo half a metre off gets 2 m/s² and cargo
    // three metres off gets 4 m/s², whatever its mass.
    const Vector3 pull = ClampMagnitude(_attachedPosition - anchor, 1.0f);
    Rigidbody()->AddForce(bed.TransformDirection(pull) * _force, ForceMode::Acceleration);
}

bool Cargo::IsDisplaced(const Vector3& anchor) const
{
    // Measured from the middle of the bed, not from the seat, so cargo may slide about on it. A
    // bed 2 m wide allows 2 m to either side.
    const Vector3 offset = glm::abs(_platform->Shift - anchor);
    return offset.x > _platform->Width * 0.5f + BreakRadius || offset.z > _platform->Length * 0.5f + BreakRadius ||
           offset.y > Height + VerticalLeeway;
}

// Cargo never damages the vehicle that carries it.
void Cargo::SetHarmless(bool harmless) const
{
    const Handle<Vehicle> vehicle = _platform ? _platform->GetVehicle() : nullptr;
    if (!vehicle)
        return;
    auto& ignored = vehicle->VehiclePhysics()->IgnoreDamageColliders;
    for (const Handle<Collider>& collider : GetComponentsInChildren<Collider>(Search::IncludeInactive))
        if (harmless)
            ignored.insert(collider);
        else
            ignored.erase(collider);
}

Routine Cargo::DisplayLives()
{
    // One life of four shows 25%, a quarter of the way from red to green. A full count of zero
    // must not be divided by.
    const float share = _startLives > 0 ? static_cast<float>(Lives) / static_cast<float>(_startLives) : 0.0f;
    _label->ShowText(fmt::format("{}%", ToInt(share * 100.0f)), Lerp(Colors::Red, Colors::Green, share), Axis::Up);
    co_await Wait::NextFrame();
    co_await Wait::Seconds(LabelSeconds);
    _label->HideText();
}
}
