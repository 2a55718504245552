#pragma once

#include "core/geometry/Vector3g.h"
#include "platform/base/Event.h"
#include "platform/physics/Collision.h"

namespace Autoryn::World
{
class CargoPlatform;
class IWorldLabel;

/// A loose object that a load bed can carry. On a vehicle it is a free body that a weak force holds to its seat.
class Cargo final : public Component
{
public:
    AUTORYN_REFLECTED(Cargo);

    /// How far past the edge of the bed it counts as displaced, in metres.
    static constexpr float BreakRadius = 1.0f;

    float Radius() const { return std::max(Length, Width); }
    bool IsAttached() const { return _attached; }
    bool IsBroken() const { return Lives == 0; }
    /// It fell off and has not been put back.
    bool IsDropped() const { return _isDropped; }
    /// Its own, or else the first one below it.
    const Handle<RigidBody>& Rigidbody() const;

    /// Makes its present place its seat. Displaced cargo loses a life if it is breakable, and otherwise snaps back.
    void Attach(bool breakable, float force, const Handle<CargoPlatform>& platform);
    void Detach();
    void Drop();
    void Undrop();
    /// Takes it off its platform and raises Dropped.
    void Remove(bool keepVelocity);
    /// Gives it this many lives as its full count, against which the lives left are shown.
    void SetLives(int lives);
    void ShowLives();
    /// Puts it on the nearest road.
    void Restore();
    /// Raises PositionChanged if it has moved enough, or in any case.
    void UpdatePosition(bool force);

    float Length = 0.0f; // Metres
    float Width = 0.0f;
    float Height = 0.0f;
    int Lives = 1;
    Vector3 Shift; // Its anchor, in its own space
    Handle<SceneObject> LabelPrefab;

    Event<Core::Vector3g, float> PositionChanged; // With the yaw
    // Each carries the platform that holds the cargo at that moment, which after a removal is none.
    Event<Handle<Cargo>, Handle<CargoPlatform>> Dropped;
    Event<Handle<Cargo>, Handle<CargoPlatform>> Broken; // The lives are shown only while this has a listener
    Event<Handle<Cargo>, Handle<CargoPlatform>> Undropped;

protected:
    void OnCreated() override;
    void OnPhysicsStep() override;
    void OnDestroyed() override;

private:
    void HoldOnPlatform();
    bool IsDisplaced(const Vector3& anchor) const;
    void SetHarmless(bool harmless) const;
    Routine DisplayLives();

    Handle<CargoPlatform> _platform;
    Vector3 _attachedPosition; // The seat, in the platform's space
    float _force = 0.0f;       // m/s² at a metre from the seat
    bool _breakable = false;
    bool _attached = false;
    bool _isDropped = false;

    mutable Handle<RigidBody> _rigidbody;
    int _startLives = 1; // The full count
    Handle<IWorldLabel> _label;
    RoutineHandle _labelRoutine;
    Vector3 _lastPosition;          // Of the last report
    double _lastPositionTime = 0.0; // Unscaled
};
}
