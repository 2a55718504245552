/*
 * Turns the state of the physics model into events, rescues a stuck vehicle and turns collisions
 * into damage. OnPhysicsStep runs down the damage cooldown, raises the speed and distance events
 * and feeds the stuck detector, which leads either to the Stuck event or to Restore. Restore asks
 * FindRestorePose for a place and hands it to MoveTO, which brings body, cargo and cached pose
 * into line. Collisions go through FindDamageTarget to CheckCollision, where impacts and pushing
 * share one cooldown.
 */
#include "world/vehicles/Vehicle.h"

#include "core/geometry/Conversions.h"
#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/scene/FrameTime.h"
#include "world/engine/Layers.h"
#include "world/engine/SoundManager.h"
#include "world/vehicles/MaterialsDamage.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Surroundings.h"
#include "world/vehicles/VehicleMaterialProperty.h"
#include "world/vehicles/cargo/CargoPlatform.h"
#include "world/vehicles/effects/EffectSpawners.h"
#include "world/vehicles/effects/VisualEffects.h"
#include "world/vehicles/physics/OilVehicleModifier.h"

namespace Autoryn::World
{
namespace
{
constexpr float KilometresPerHour = 3.6f; // In one m/s
constexpr float RestoreBlinkTime = 1.0f;

// A closing speed of 75 m/s, or 270 km/h, counts as a damage of 1 before the multiplier.
constexpr float WreckingSpeed = 75.0f; // m/s
constexpr float MinDamage = 0.01f;
constexpr float MaxDamage = 0.99f;
constexpr float PushingSpeed = 0.02f;
constexpr float RagdollDamage = 0.5f;
}

AUTORYN_DESCRIBE(Vehicle, Component)
{
    type.Field("VehicleTypes", &Vehicle::_vehicleTypes)
        .Field("EngineSound", &Vehicle::_engineSound)
        .Field("VehicleMaterialProperty", &Vehicle::_vehicleMaterialProperty);
}

AUTORYN_REGISTER(HumanVehicle, Vehicle);

const Handle<IVehiclePhysics>& Vehicle::VehiclePhysics() const
{
    if (!_vehiclePhysics)
        _vehiclePhysics = GetComponent<IVehiclePhysics>();
    return _vehiclePhysics;
}

Handle<VehicleMaterialProperty> Vehicle::GetVehicleMaterialProperty() const
{
    // A component set in the scene wins over one found on the object. The found one is not stored
    // here; RememberDefaultLook does that.
    return _vehicleMaterialProperty ? _vehicleMaterialProperty : GetComponent<VehicleMaterialProperty>();
}

Handle<ParticleEffectsSpawner> Vehicle::EffectsSpawner() const
{
    return GetComponent<ParticleEffectsSpawner>();
}

Handle<ParticleEffectsVehicleWheelsSpawner> Vehicle::EffectsVehicleWheelsSpawner() const
{
    return GetComponent<ParticleEffectsVehicleWheelsSpawner>();
}

void Vehicle::Restore()
{
    // Done even if no pose is found below. Collisions in the next second then cost no damage.
    _damageCooldown = DefaultDamageCooldown;
    _stuckDetector.Reset();
    const std::optional<VehiclePose> pose = FindRestorePose();
    if (!pose)
        return;

    GetObject().AddComponent<BlinkEffect>()->Length = RestoreBlinkTime;
    MoveTO(pose->Position, pose->Rotation);
    // The trailer comes last, because its own FindRestorePose places it by the tractor, which must
    // already stand in its new place. A trailer that pulls another one passes the call on in the
    // same way.
    if (const Handle<IVehiclePhysics> trailer = VehiclePhysics()->AttachedTrailer())
        if (const auto vehicle = trailer->GetComponent<IVehicle>())
            vehicle->Restore();
}

void Vehicle::MoveTO(const Vector3& position, const Quaternion& rotation)
{
    RigidBody& body = *VehiclePhysics()->Rigidbody();
    // Removed before the move, so that the effect of the oil does not travel to the new place.
    if (const auto oil = body.GetComponent<OilVehicleModifier>())
        oil->DestroyComponentNow();

    GetTransform().SetPose(position, rotation);
    VehiclePhysics()->PlaceOnGround();
    // Before the cargo is seated, which takes the vehicle's velocity.
    body.Stop();
    if (const auto platform = GetComponent<CargoPlatform>())
        platform->UpdateCargoPositions(false);

    // Read back instead of taken from the arguments, since PlaceOnGround may have changed the
    // pose. Moving _lastPosition along keeps the jump from being reported as distance driven.
    _lastPosition = GetTransform().Position();
    _cached = {body.Position(), body.Rotation()};
    // Raised last, so that listeners find the body, the cargo and the cached pose already in
    // place.
    Moved.Raise(this);
}

float Vehicle::DistanceFromLastPositionUpdate()
{
    const Vector3 position = GetTransform().Position();
    const float distance = Distance(position, _lastPosition);
    // Both limits must be passed, and until then the distance keeps growing from the same point.
    // In a straight line at 0.5 m/s the report comes after about two seconds; at 20 m/s it comes
    // after about one, with some 20 m. Unscaled time keeps the interval the same when the game's
    // time is slowed.
    if (distance > 1.0f && FrameTime::UnscaledNow() - _lastPositionTime > 1.0)
    {
        _lastPosition = position;
        _lastPositionTime = FrameTime::UnscaledNow();
        DistanceTravelled.Raise(Core::ToVector3g(position), GetTransform().EulerAngles().y, distance);
    }
    return distance;
}

float Vehicle::GetDamage(const Collision& collision)
{
    // Only the speed along the contact normal counts, so scraping along a wall costs little.
    // Closing at 15 m/s gives 15 / 75 = 0.2. The result can exceed 1; CheckCollision clamps it.
    return std::abs(Dot(collision.Normal, collision.RelativeVelocity)) / WreckingSpeed;
}

// A character gives 0, which CheckCollision then drops as too small. A ragdoll halves the damage,
// and for other objects the material of the collider decides.
float Vehicle::GetDamageMultiplier(const Collision& collision)
{
    const int layer = collision.Other->GetObject().Layer();
    if (layer == Layers::Get().LayerCharacter)
        return 0.0f;
    return layer == Layers::Get().LayerRagdoll ? RagdollDamage : MaterialsDamage::MultiplierOf(collision.Other->Material());
}

Handle<Vehicle> Vehicle::GetCurrentDamagesObject() const
{
    const Handle<Vehicle> player = CurrentPlayerVehicle();
    // Only a trailer hitched directly to the player's vehicle matches. The damage goes to the
    // player's vehicle, not to the trailer that was hit.
    const bool isPlayers = player && (player == this || VehiclePhysics()->AttachedAsTrailerTo() == player->VehiclePhysics());
    return isPlayers && Economy::GameInfo::IsInGame() ? player : nullptr;
}

bool Vehicle::CanDoDamage()
{
    // The cooldown belongs to the vehicle that collided, not to the one that takes the damage, so
    // the player's vehicle and its trailer each have their own.
    if (_damageCooldown >= 0.0f)
        return false;
    _damageCooldown = DefaultDamageCooldown;
    return true;
}

void Vehicle::OnCollisionEnter(const Collision& collision)
{
    if (const Handle<Vehicle> target = FindDamageTarget(collision))
        CheckCollision(collision, *target, GetDamage(collision), GetDamageMultiplier(collision));
    // Raised even when the collision costs nothing.
    CollisionEntered.Raise(collision);
}

// Pushing against something with the throttle held costs the least damage, once in each cooldown.
void Vehicle::OnCollisionStay(const Collision& collision)
{
    const Handle<Vehicle> target = FindDamageTarget(collision);
    // The throttle is the target's, so a trailer pressed against something counts while its
    // tractor pushes. SignOrZero makes a positive multiplier 1: a factor of 0.5 would turn 0.01
    // into 0.005, which CheckCollision drops.
    if (target && target->GetAcceleration() != 0.0f && Dot(collision.Normal, collision.RelativeVelocity) > PushingSpeed)
        CheckCollision(collision, *target, MinDamage, SignOrZero(GetDamageMultiplier(collision)));
}

void Vehicle::RemoveItem(const Handle<Cargo>& cargo)
{
    if (const auto platform = GetComponent<CargoPlatform>())
        platform->RemoveCargo(cargo, false);
}

void Vehicle::ArrangeItems(const std::vector<Handle<Cargo>>& cargoes)
{
    const auto platform = GetComponent<CargoPlatform>();
    if (!platform)
        return;

    // Only as many additions are heard as there is new cargo.
    platform->IgnorePlaySoundOnAddCargo = true;
    // The predicate also does the work: it takes each cargo off the platform, and the count is of
    // those for which that succeeded. If two of three were on board, the first two additions are
    // silent and the third is heard, whichever of them is the new one.
    const auto silent =
        std::ranges::count_if(cargoes, [&](const Handle<Cargo>& cargo) { return platform->RemoveCargo(cargo, false); });
    for (int i = 0; i < std::ssize(cargoes); ++i)
    {
        platform->IgnorePlaySoundOnAddCargo = i < silent;
        platform->AddPhysicsCargo(cargoes[i], true, 1.0f);
    }
    platform->IgnorePlaySoundOnAddCargo = false;
}

void Vehicle::PutItems(const Handle<CargoPlatform>& platform)
{
    if (const auto own = GetComponent<CargoPlatform>())
        PutItems(own->CargoList(), platform);
}

void Vehicle::PutItems(const std::vector<Handle<Cargo>>& cargoes, const Handle<CargoPlatform>& platform)
{
    if (!platform)
        return;
    const auto releaseAll = [&] {
        for (const Handle<Cargo>& cargo : cargoes)
            if (cargo)
                cargo->Remove(false);
    };
    // This round frees the cargo from whatever holds it now, so that it can be seated here. The
    // round after the seating makes the new platform let go of it again.
    releaseAll();
    for (const Handle<Cargo>& cargo : cargoes)
        platform->AddPhysicsCargo(cargo, true, 1.0f);
    releaseAll();
}

void Vehicle::SetDirtiness(float dirtiness)
{
    if (const auto paint = GetVehicleMaterialProperty())
        paint->SetDirtiness(dirtiness);
}

void Vehicle::OnCreated()
{
    RememberDefaultLook();
    // Without this the first report would measure from the default position instead of from where
    // the vehicle stands.
    _lastPosition = GetTransform().Position();
}

void Vehicle::OnStart()
{
    _start = {VehiclePhysics()->Rigidbody()->Position(), VehiclePhysics()->Rigidbody()->Rotation()};
}

void Vehicle::OnPhysicsStep()
{
    // Counted before the return below, so the cooldown of a kinematic vehicle runs out too.
    _damageCooldown -= FrameTime::FixedDelta;
    const IVehiclePhysics& physics = *VehiclePhysics();
    const RigidBody& body = *physics.Rigidbody();
    // Forces do not move a kinematic body, so it has nothing to report unless it is the player's.
    if (body.IsKinematic() && CurrentPlayerVehicle() != this)
        return;

    const float speed = physics.GetDirSpeed();
    SpeedChanged.Raise(speed * KilometresPerHour);
    if (_vehicleMaterialProperty)
    {
        // The reflection scrolls over the body as it moves, by a degree for each metre.
        const Vector3& position = GetTransform().LocalPosition();
        // Moving along z turns the reflection about x, and moving along x turns it about z; height
        // is left out. With x at 0, z = 90 gives a quarter turn, and after 360 m the pattern
        // repeats without a jump.
        _vehicleMaterialProperty->SetReflectionRotation(Compose({}, FromEuler(position.z, 0.0f, -position.x)));
    }
    DistanceFromLastPositionUpdate();
    _cached = {body.Position(), body.Rotation()};
    _cachedDirSpeed = speed;

    CheckIfCarStuck(speed);
    if (physics.IsAnyWheelInDrift())
        TiresBurned.Raise(FrameTime::FixedDelta);
}

void Vehicle::OnDestroyed()
{
    // The upgrades are only forgotten here: the default look is not put back and
    // UpgradeUninstalled is not raised.
    _upgrades.clear();
    _rendererAdded.Disconnect();
    _skinColorChanged.Disconnect();
}

void Vehicle::CheckIfCarStuck(float speed)
{
    if (!_stuckDetector.Update(GetTransform().Position(), speed, GetSpeed().y, GetAcceleration()))
        return;
    // A listener takes over the rescue, and the vehicle then does not move by itself.
    if (Stuck.HasListeners())
        Stuck.Raise();
    else
        Restore();
}

std::optional<VehiclePose> Vehicle::FindRestorePose() const
{
    const IVehiclePhysics& physics = *VehiclePhysics();
    // Asked first, because a towed vehicle belongs behind its tractor, whatever roads or respawn
    // points are near.
    if (const Handle<IVehiclePhysics> tractor = physics.AttachedAsTrailerTo())
    {
        // A container's joint never breaks, so it goes wherever its holder goes.
        if (tractor->AttachedContainer() == &physics)
            return std::nullopt;
        return physics.GetTrailerAttachedPositionAndRotation(*tractor, true);
    }
    if (!Surroundings::Exist())
        return _start;
    // Only the player's controller listens.
    if (Stuck.HasListeners())
        return Surroundings::PlayerRespawnPose(GetTransform().Position());
    const std::optional<Vector3> road = Surroundings::NearestRoadPoint(physics.Rigidbody()->Position());
    // Only the position comes from the road; the rotation stays at the default of VehiclePose.
    return road ? std::optional(VehiclePose{*road}) : std::nullopt;
}

void Vehicle::CheckCollision(const Collision& collision, Vehicle& target, float damage, float multiplier)
{
    const float value = Clamp(damage * multiplier, 0.0f, MaxDamage);
    // The size is tested first because CanDoDamage restarts the cooldown. The other way round, a
    // touch too light to count would ward off a real hit in the next second.
    if (value < MinDamage || !CanDoDamage())
        return;
    if (const Handle<SoundManager> sounds = SoundManager::Instance())
        sounds->PlayCollisionSound(collision.Other->Material(), damage / MaxDamage);
    target.DamageReceived.Raise(value);
}

Handle<Vehicle> Vehicle::FindDamageTarget(const Collision& collision) const
{
    return VehiclePhysics()->IgnoreDamageColliders.contains(collision.Other) ? nullptr : GetCurrentDamagesObject();
}
}
