#pragma once

#include "platform/animation/Animator.h"
#include "platform/base/Event.h"

namespace Autoryn::World
{
/// Plays its object's animator as a scene, with the physics below it stopped and the game camera on an animated mount.
class CutScene final : public Component
{
public:
    AUTORYN_REFLECTED(CutScene);

    static constexpr char EndStateName[] = "End";

    void Init();
    void Uninit();
    void Skip() const;
    void EndStateEntered();
    bool HasEnded() const { return _hasEnded; }

    Event<Handle<CutScene>> CutSceneEnded;

private:
    void OnStart() override;
    void OnDisabled() override { ReleaseCamera(); }

    void SetSimulated(bool simulated) const;
    void ReleaseCamera();

    Handle<Transform> _cameraTransform; // The mount; optional
    bool _holdsCamera = false;
    bool _hasEnded = false;
    // The game camera before the scene.
    Vector3 _cameraPos;
    Quaternion _cameraRot;
    Vector3 _cameraScale;
};

/// The behaviour of a cut-scene's last state.
class CutSceneEnd final : public StateBehaviour
{
public:
    void OnStateEnter(Animator& animator, int layer) override;
};
}
