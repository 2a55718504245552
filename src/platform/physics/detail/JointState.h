#pragma once

#include "platform/physics/Joint.h"

#include <btBulletDynamicsCommon.h>

namespace Autoryn
{
class PhysicsWorld;

/// An active joint's presence in the world. Its constraint exists only while both bodies are simulated.
class JointState
{
public:
    explicit JointState(Joint& owner);
    ~JointState();

    void BeforeStep();
    /// Drops the constraint if it holds that body; the next step makes it anew.
    void Release(const BodyState& body);
    void Release();
    static void ReportBreaks(const PhysicsWorld& world);

private:
    std::shared_ptr<PhysicsWorld> _world;
    Joint& _owner;
    std::unique_ptr<btGeneric6DofSpring2Constraint> _constraint;
    std::array<const BodyState*, 2> _bodies{};
    btJointFeedback _feedback;
    int _settlingSteps = 0;
};
}
