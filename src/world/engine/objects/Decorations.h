#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/LayerMask.h"
#include "platform/scene/Routine.h"
#include <optional>

namespace Autoryn
{
class Renderer;
}

namespace Autoryn::World
{
/// Bobs and turns above its target, once a second.
class HoveringObject final : public Component
{
public:
    AUTORYN_REFLECTED(HoveringObject);

    static constexpr float MaxShiftAnimation = 1.0f;      // Metres
    static constexpr float MaxRotationAnimation = 180.0f; // Degrees
    static constexpr float Speed = 2.0f;

    Handle<Transform> Target;
    Vector3 Shift; // Its lowest place relative to the target, and the direction in which it bobs

private:
    void OnUpdate() override;

    float _phase = 0.0f;
    float _phaseDirection = 1.0f;
};

/// A sign painted on the road for the player to follow, or a box to park in. What the screen lays over the road keeps clear
/// of it.
class WayMark final : public Component
{
public:
    AUTORYN_REFLECTED(WayMark);

    /// Those that are enabled, in the order in which they were.
    static const std::vector<Handle<WayMark>>& All();

private:
    void OnEnabled() override;
    void OnDisabled() override;
};

/// A flat shadow on whatever lies under its parent. It fades out as the parent comes down.
class RaycastShadow final : public Component
{
public:
    AUTORYN_REFLECTED(RaycastShadow);

    static constexpr float Shift = 0.05f; // Metres above the surface

private:
    void OnCreated() override;
    void OnUpdate() override;

    LayerMask _projectOnto;
    float _maxDistance = 100.0f;
    float _startFadeDistance = 5.0f;
    float _endFadeDistance = 1.0f;
    Handle<Renderer> _renderer;
};

/// Shows the model of a building that is locked, or has reached a level.
class FirmVisualsReference final : public Component
{
public:
    AUTORYN_REFLECTED(FirmVisualsReference);

    /// Whether any model is missing from its settings.
    bool IsEmpty() const;
    void UpdateVisual(bool locked, int level);

private:
    void OnCreated() override { UpdateVisual(true, 0); }
    void OnDisabled() override { Forget(); }

    /// A path that is empty or leads nowhere shows nothing.
    void SetVisual(const std::string& path);
    void Forget();

    std::string _lockedModel;
    std::vector<std::string> _levelModels;
    Handle<SceneObject> _visualInstance;
    std::optional<std::pair<bool, int>> _shown; // The lock state and level last asked for
};

/// A fork-lift's fork, held half-way to its end pose.
class Loader final : public Component
{
public:
    AUTORYN_REFLECTED(Loader);

    void UpdateForkPosition();

    Handle<Transform> Fork;
    Handle<Transform> ForkEndTransform;

private:
    void OnStart() override;

    float _positionFraction = 0.5f;
    Vector3 _startPos;
    Vector3 _endPos;
    Quaternion _startRot;
    Quaternion _endRot;
};
}
