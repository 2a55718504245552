/*
 * Runs an animated scene: Init stops the physics below the object and lends the game camera to the
 * mount, and entering the animator's end state gives both back. CutSceneEnd passes that entry on
 * to EndStateEntered, which calls Uninit and then raises CutSceneEnded. Skip only jumps to the end
 * state and leaves the rest to it. Being disabled early returns the camera alone.
 */
#include "world/missionlogic/placeholders/CutScene.h"

#include "platform/base/Describe.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "world/vehicles/Vehicle.h"
#include "world/vehicles/camera/CameraMovement.h"

namespace Autoryn::World
{
AUTORYN_DESCRIBE(CutScene, Component)
{
    type.Field("CameraTransform", &CutScene::_cameraTransform).Method("Init", &CutScene::Init);
}

AUTORYN_REGISTER(CutSceneEnd, StateBehaviour);

void CutScene::OnStart()
{
    Init();
    GetComponent<Animator>()->SetEnabled(true);
}

void CutScene::Init()
{
    _hasEnded = false;
    SetSimulated(false);

    const Handle<CameraMovement> camera = CameraMovement::Instance();
    // The exchange comes last so that the flag is set only when the camera is really taken. A
    // second Init stops here and cannot save the mounted pose over the game's own.
    if (!_cameraTransform || !camera || std::exchange(_holdsCamera, true))
        return;
    Transform& view = camera->GetTransform();
    _cameraPos = view.Position();
    _cameraRot = view.Rotation();
    _cameraScale = view.LocalScale();
    camera->SetEnabled(false);
    camera->GetCamera()->SetEnabled(true); // It went off with its controller
    view.SetParent(_cameraTransform);
    view.ResetLocal();
}

void CutScene::Uninit()
{
    SetSimulated(true);
    ReleaseCamera();
}

// Also when the mission closes in the middle of the scene, which would take the camera with it.
void CutScene::ReleaseCamera()
{
    // The flag is cleared as it is read, so OnDisabled after Uninit does nothing more.
    const Handle<CameraMovement> camera = std::exchange(_holdsCamera, false) ? CameraMovement::Instance() : nullptr;
    if (!camera)
        return;
    Transform& view = camera->GetTransform();
    view.SetParent(nullptr);
    view.SetPose(_cameraPos, _cameraRot);
    view.SetLocalScale(_cameraScale);
    camera->GetObject().KeepAcrossScenes();
    camera->SetEnabled(true);
}

void CutScene::SetSimulated(bool simulated) const
{
    for (const Handle<RigidBody>& body : GetComponentsInChildren<RigidBody>())
        body->SetKinematic(!simulated);
    for (const Handle<Vehicle>& vehicle : GetComponentsInChildren<Vehicle>())
    {
        vehicle->SetEnabled(simulated);
        vehicle->VehiclePhysics()->SetEnabled(simulated);
    }
}

void CutScene::Skip() const
{
    GetComponent<Animator>()->CrossFade(EndStateName, 0.0f);
}

void CutScene::EndStateEntered()
{
    // The event goes out last, so that listeners find the scene already undone and HasEnded true.
    Uninit();
    _hasEnded = true;
    CutSceneEnded.Raise(this);
}

void CutSceneEnd::OnStateEnter(Animator& animator, int /*layer*/)
{
    animator.GetComponent<CutScene>()->EndStateEntered();
}
}
