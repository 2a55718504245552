#pragma once

#include "world/vehicles/IVehicle.h"
#include "world/vehicles/StuckDetector.h"

#include <map>

namespace Autoryn
{
class Material;
}

namespace Autoryn::World
{
class BodyUpgrade;
class Cargo;
class CargoPlatform;
class SkinUpgrade;
class WheelsUpgrade;

/// A vehicle's life in the world, on top of the physics model on the same object: reports, rescue, damage, cargo and upgrades.
class Vehicle : public IVehicle, public ICollisionListener
{
public:
    AUTORYN_REFLECTED(Vehicle);

    static constexpr float DefaultDamageCooldown = 1.0f;

    const Handle<IVehiclePhysics>& VehiclePhysics() const override;
    void SetVehiclePhysics(Handle<IVehiclePhysics> physics) { _vehiclePhysics = std::move(physics); }
    const Ref<AudioClip>& EngineSoundClip() const override { return _engineSound; }
    const std::vector<VehicleTypeEnum>& VehicleTypes() const override { return _vehicleTypes; }
    Handle<VehicleMaterialProperty> GetVehicleMaterialProperty() const override;
    Handle<ParticleEffectsSpawner> EffectsSpawner() const override;
    Handle<ParticleEffectsVehicleWheelsSpawner> EffectsVehicleWheelsSpawner() const override;

    Vector3 CachedPosition() const override { return _cached.Position; }
    Quaternion CachedRotation() const override { return _cached.Rotation; }
    float CachedDirSpeed() const override { return _cachedDirSpeed; }

    void Restore() override;
    void MoveTO(const Vector3& position, const Quaternion& rotation) override;
    /// Raises DistanceTravelled if more than a metre and a second have passed since it was last raised.
    float DistanceFromLastPositionUpdate();

    /// A share of full health, from the closing speed.
    static float GetDamage(const Collision& collision);
    static float GetDamageMultiplier(const Collision& collision);
    /// The player's vehicle if this is it or its trailer and the game is on; otherwise none.
    Handle<Vehicle> GetCurrentDamagesObject() const;
    /// Whether the cooldown has run out; if so it starts again.
    bool CanDoDamage();
    void SetDamageCooldown(float seconds) { _damageCooldown = seconds; }
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;

    // Without a cargo platform on the vehicle these three do nothing.
    void RemoveItem(const Handle<Cargo>& cargo);
    /// Seats the cargo anew, in this order.
    void ArrangeItems(const std::vector<Handle<Cargo>>& cargoes);
    void PutItems(const Handle<CargoPlatform>& platform);
    /// Lays the cargo out on the platform and leaves it there, loose.
    static void PutItems(const std::vector<Handle<Cargo>>& cargoes, const Handle<CargoPlatform>& platform);

    void SetDirtiness(float dirtiness);
    /// Replaces the upgrade of the same type, if there is one.
    void InstallUpgrade(const Handle<AbstractUpgrade>& upgrade) override;
    void UninstallUpgrade(Handle<AbstractUpgrade> upgrade);

    Event<Handle<AbstractUpgrade>> UpgradeInstalled;
    Event<Handle<AbstractUpgrade>> UpgradeUninstalled;

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

    virtual void InstallWheelsUpgrade(WheelsUpgrade& upgrade);
    virtual void UninstallWheelsUpgrade(WheelsUpgrade& upgrade);
    virtual void InstallSkinUpgrade(SkinUpgrade& skin);
    virtual void UninstallSkinUpgrade(SkinUpgrade& skin);
    virtual void OnRendererAdded(const Handle<Renderer>& renderer);

private:
    struct MountedUpgrade
    {
        Handle<AbstractUpgrade> Upgrade;
        Connection Destroyed;
    };

    void CheckIfCarStuck(float speed);
    std::optional<VehiclePose> FindRestorePose() const;
    void CheckCollision(const Collision& collision, Vehicle& target, float damage, float multiplier);
    Handle<Vehicle> FindDamageTarget(const Collision& collision) const;

    void RememberDefaultLook();
    void InstallBodyUpgrade(const BodyUpgrade& upgrade);
    void UninstallBodyUpgrade(const BodyUpgrade& upgrade);
    void ShowDefaultPart(Economy::UpgradeType type, bool shown) const;
    void OnSkinUpgradeSelectedColorChanged(const Handle<SkinUpgrade>& skin);
    void ReplaceMaterial(const Ref<Material>& from, const Ref<Material>& to) const;

    std::vector<VehicleTypeEnum> _vehicleTypes;
    Ref<AudioClip> _engineSound;
    mutable Handle<IVehiclePhysics> _vehiclePhysics;
    Handle<VehicleMaterialProperty> _vehicleMaterialProperty;

    VehiclePose _start;
    VehiclePose _cached;
    float _cachedDirSpeed = 0.0f;
    Vector3 _lastPosition;          // Of the last distance report
    double _lastPositionTime = 0.0; // Unscaled
    float _damageCooldown = DefaultDamageCooldown;
    StuckDetector _stuckDetector;

    std::map<Economy::UpgradeType, MountedUpgrade> _upgrades;
    Handle<SceneObject> _defaultWheelsRoot; // These two are set aside while other wheels are installed
    std::vector<Wheel> _defaultWheels;
    Ref<Material> _defaultMaterial;
    Connection _rendererAdded;
    Connection _skinColorChanged;
};

/// A walking character. Of the upgrades, only body parts change its look.
class HumanVehicle final : public Vehicle
{
protected:
    void InstallWheelsUpgrade(WheelsUpgrade&) override {}
    void UninstallWheelsUpgrade(WheelsUpgrade&) override {}
    void InstallSkinUpgrade(SkinUpgrade&) override {}
    void UninstallSkinUpgrade(SkinUpgrade&) override {}
    void OnRendererAdded(const Handle<Renderer>&) override {}
};
}
