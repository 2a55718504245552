#pragma once

#include "platform/animation/Animator.h"
#include "platform/base/Event.h"
#include "platform/scene/Component.h"

namespace Autoryn
{
class SkinnedMeshRenderer;
}

namespace Autoryn::World
{
/// A standing pedestrian, put together from pieces that share the top's skeleton.
class CrowdHuman final : public virtual Object
{
public:
    /// The hat may be none.
    CrowdHuman(const Handle<SceneObject>& hat, const Handle<SceneObject>& top, const Handle<SceneObject>& bottom);

    /// Gives the piece a mesh of its own in a random colour.
    static void RandomizeColor(SkinnedMeshRenderer& piece);
    /// The root itself, or else the first descendant of that name, depth first.
    static Handle<Transform> FindChildByName(std::string_view name, Transform& root);

    bool Free = true;
    Handle<Autoryn::Animator> Animator;
    Handle<Transform> RootBone;
    Handle<Transform> Root;

private:
    void PutOn(const Handle<SceneObject>& pieceTemplate) const;
};

/// Lends people to the placeholders. They are made as needed and then kept, and seen only while a game is on.
class CrowdManager final : public Component
{
public:
    AUTORYN_REFLECTED(CrowdManager);

    // Both give none when there is no top or no bottom to make a person of.
    Ref<CrowdHuman> GetHuman();
    Ref<CrowdHuman> GenerateHuman();

    void SetHumanState(CrowdHuman& human, bool active) const;
    void ReleaseHuman(CrowdHuman& human) const { SetHumanState(human, false); }
    /// Destroys everybody.
    void Clear();

    std::vector<Handle<SceneObject>> Hats;
    std::vector<Handle<SceneObject>> Tops;
    std::vector<Handle<SceneObject>> Bottoms;
    Handle<Transform> HumansRoot;

private:
    void OnCreated() override;

    std::vector<Ref<CrowdHuman>> _humansPool;
    Connection _statusChanged;
};

/// Where a pedestrian stands for as long as this is enabled.
class HumanReference final : public Component
{
public:
    AUTORYN_REFLECTED(HumanReference);

    Ref<AnimatorController> AnimationController;

private:
    void OnEnabled() override;
    void OnDisabled() override;

    Ref<CrowdHuman> _human;
};

/// Picks one of three idle motions, and a pace, each time its machine is entered.
class RandomIdle final : public StateBehaviour
{
public:
    void OnMachineEnter(Animator& animator, int layer) override;
};
}
