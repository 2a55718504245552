/*
 * Switches a character between standing, with one body for the whole, and lying, with a capsule, a
 * body and mostly a joint for each limb. `Fall` saves the poses, suspends the animator and the
 * standing colliders and loosens the limbs; `MoveToTargetPose` undoes all that. A filled
 * `_standingPoses` is what marks the character as down, and its entries match `_limbs` by index,
 * so the list of limbs must not change during a fall.
 */
#include "platform/physics/Ragdoll.h"

#include "platform/base/Describe.h"
#include "platform/physics/Joint.h"
#include "platform/physics/Physics.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
const Vector3 JointFreedom{70.0f, 25.0f, 40.0f};
constexpr float RestSpeed = 0.5f;
constexpr float LimbAngularDrag = 2.0f;
}

AUTORYN_DESCRIBE(Ragdoll::Limb)
{
    type.Field("Bone", &Limb::Bone).Field("End", &Limb::End).Field("Radius", &Limb::Radius).Field("Mass", &Limb::Mass);
}

AUTORYN_DESCRIBE(Ragdoll, Component)
{
    type.Field("Limbs", &Ragdoll::_limbs)
        .Field("TargetAnimator", &Ragdoll::_animator)
        .Field("FallenLayer", &Ragdoll::_fallenLayer)
        .Field("KnockOutSpeed", &Ragdoll::_knockOutSpeed)
        .Field("DownSeconds", &Ragdoll::_downSeconds);
}

void Ragdoll::SetMode(RagdollMode mode)
{
    _mode = mode;
    // The character gets up at its object's place, not where the trunk lies as in `StandUp`.
    if (mode == RagdollMode::Kinematic)
        MoveToTargetPose();
}

void Ragdoll::Fall(const Vector3& velocity)
{
    // Without limbs no pose would be saved, so `IsDown` would stay false and nothing would bring
    // the suspended components back.
    if (IsDown() || _limbs.empty())
        return;
    _timeDown = 0.0f;

    const auto suspend = [this](const Handle<Component>& component) {
        // Only what is enabled goes on the list, so a component that was off before the fall stays
        // off after it.
        if (component && component->IsEnabled())
        {
            component->SetEnabled(false);
            _suspended.push_back(component);
        }
    };
    suspend(_animator);
    // Must come before the limbs are loosened, or their new capsules would be suspended too.
    for (const Handle<Collider>& collider : GetComponentsInChildren<Collider>())
        suspend(collider);
    GetComponent<RigidBody>()->SetKinematic(true);

    // In list order, since a limb looks for the body above it: a limb listed before its parent
    // would hang from a body further up.
    for (const Limb& limb : _limbs)
        Loosen(limb, velocity);
    const auto colliders = GetComponentsInChildren<Collider>();
    // Limbs overlap where they meet and would push each other apart. Each pair comes once, so 4
    // colliders give 6 calls.
    for (size_t i = 0; i < colliders.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            Physics::IgnoreCollision(*colliders[i], *colliders[j]);
}

void Ragdoll::MoveToTargetPose()
{
    if (!IsDown())
        return;
    // Backwards, so that a joint goes before the bodies it ties.
    for (auto part = _looseParts.rbegin(); part != _looseParts.rend(); ++part)
        if (*part)
            (*part)->DestroyComponentNow();
    // Only now that the limb bodies are gone, so none of them reacts to its bone being moved.
    for (size_t i = 0; i < _standingPoses.size(); ++i)
    {
        Transform& bone = *_limbs[i].Bone;
        bone.SetLocalPosition(_standingPoses[i].Position);
        bone.SetLocalRotation(_standingPoses[i].Rotation);
        bone.GetObject().SetLayer(_standingPoses[i].Layer);
    }
    _looseParts.clear();
    _standingPoses.clear();

    for (const Handle<Component>& component : std::exchange(_suspended, {}))
        if (component)
            component->SetEnabled(true);
    // The state from before the fall is not kept; the mode decides, and `Active` gives a body that
    // moves freely.
    GetComponent<RigidBody>()->SetKinematic(_mode == RagdollMode::Kinematic);
}

void Ragdoll::OnCollisionEnter(const Collision& collision)
{
    if (_mode != RagdollMode::Active || !collision.OtherBody || collision.OtherBody->GetComponent<Ragdoll>())
        return;
    const Vector3 blow = collision.OtherBody->Velocity();
    // The normal points towards this character, so only the speed of approach counts. With the
    // default of 2, a body at 3 m/s head-on knocks it over, but at 60 degrees to the normal it
    // counts as 1.5 and does not. A kinematic body reports no velocity and so never does.
    if (Dot(blow, collision.Normal) > _knockOutSpeed)
        Fall(blow);
}

void Ragdoll::OnDisabled()
{
    MoveToTargetPose();
}

void Ragdoll::OnPhysicsStep()
{
    if (!IsDown())
        return;
    _timeDown += FrameTime::FixedDelta;
    // Time alone is not enough: while the trunk still slides or falls, the character stays down.
    if (_timeDown >= _downSeconds && Magnitude(_limbs.front().Bone->GetComponent<RigidBody>()->Velocity()) < RestSpeed)
        StandUp();
}

void Ragdoll::Loosen(const Limb& limb, const Vector3& velocity)
{
    SceneObject& object = limb.Bone->GetObject();
    _standingPoses.push_back({limb.Bone->LocalPosition(), limb.Bone->LocalRotation(), object.Layer()});
    if (const int layer = LayerTable::Find(_fallenLayer); layer >= 0)
        object.SetLayer(layer);
    // Looked up before the limb gets a body of its own, which must not be the one found.
    const Handle<RigidBody> above = object.GetComponentInParent<RigidBody>();

    const auto capsule = object.AddComponent<CapsuleCollider>();
    // The capsule runs along the bone: an end at (0, -0.5, 0) gives a centre at (0, -0.25, 0) and
    // a height of 0.5.
    capsule->SetCenter(limb.End * 0.5f);
    capsule->SetDirection(limb.End);
    capsule->SetRadius(limb.Radius);
    capsule->SetHeight(Magnitude(limb.End));

    const auto body = object.AddComponent<RigidBody>();
    body->SetMass(limb.Mass);
    body->SetAngularDrag(LimbAngularDrag);
    body->SetContinuous(true);
    body->SetInterpolate(true);
    body->SetVelocity(velocity);
    _looseParts.insert(_looseParts.end(), {capsule, body});

    // The trunk finds the character's own body, which is kinematic during the fall. A joint to it
    // would hold the trunk up.
    if (&above->GetObject() != &GetObject())
    {
        const auto joint = object.AddComponent<Joint>();
        joint->AngularLimits = JointFreedom;
        joint->Connect(above);
        _looseParts.emplace_back(joint);
    }
}

void Ragdoll::StandUp()
{
    // Read first, because `MoveToTargetPose` puts the bone back to its standing place under the
    // object.
    const Vector3 trunk = _limbs.front().Bone->Position();
    MoveToTargetPose();
    GetTransform().SetPosition(trunk);
}
}
