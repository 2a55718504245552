/*
 * Dresses pedestrians from random pieces and lends them to placeholders. An enabled HumanReference
 * asks the manager for a person, who comes from the pool if one is free and is otherwise built and
 * added to it. Disabling the placeholder hands the person back, switched off but still dressed,
 * for the next one to use. The Free flag is what marks a pooled person as available, and
 * SetHumanState keeps it opposite to the active state.
 */
#include "world/engine/placeholders/CrowdManager.h"

#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Mesh.h"
#include "world/engine/GameEngine.h"
#include "world/engine/HelperFunctions.h"

namespace Autoryn::World
{
using Economy::GameStatus;

namespace
{
Handle<SceneObject> PickOne(const std::vector<Handle<SceneObject>>& templates)
{
    return templates.empty() ? nullptr : templates[Random::Shared().Next(static_cast<int>(templates.size()))];
}

// Gives none without an engine, in which case placeholders stay empty.
Handle<CrowdManager> CurrentManager()
{
    const Handle<GameEngine> engine = GameEngine::Instance();
    return engine ? engine->GetCrowdManager() : nullptr;
}
}

AUTORYN_DESCRIBE(CrowdManager, Component)
{
    type.Field("Hats", &CrowdManager::Hats)
        .Field("Tops", &CrowdManager::Tops)
        .Field("Bottoms", &CrowdManager::Bottoms)
        .Field("HumansRoot", &CrowdManager::HumansRoot);
}

AUTORYN_DESCRIBE(HumanReference, Component)
{
    type.Field("AnimationController", &HumanReference::AnimationController);
}

AUTORYN_REGISTER(RandomIdle, StateBehaviour);

CrowdHuman::CrowdHuman(const Handle<SceneObject>& hat, const Handle<SceneObject>& top, const Handle<SceneObject>& bottom)
    : Root(&Instantiate(top)->GetTransform())
{
    Animator = Root->GetComponent<Autoryn::Animator>();
    // The skeleton is taken to be the first child of the top that carries no skinned mesh.
    const auto skeleton = std::ranges::find_if(
        Root->Children(), [](const Transform* child) { return !child->GetComponent<SkinnedMeshRenderer>(); });
    RootBone = skeleton != Root->Children().end() ? *skeleton : nullptr;
    RandomizeColor(*Root->GetComponentInChildren<SkinnedMeshRenderer>());

    // PutOn looks for bones under RootBone, so the skeleton has to be found before any piece is
    // put on.
    PutOn(bottom);
    if (hat)
        PutOn(hat);
}

void CrowdHuman::PutOn(const Handle<SceneObject>& pieceTemplate) const
{
    const Handle<SceneObject> copy = Instantiate(pieceTemplate);
    SkinnedMeshRenderer& piece = *copy->GetComponentInChildren<SkinnedMeshRenderer>();
    // The renderer moves under the person first, so that it survives when the rest of its copy is
    // destroyed below.
    piece.GetTransform().SetParent(Root);
    RandomizeColor(piece);

    // Swaps a bone of the piece's own skeleton for the one of the same name in the top's, so that
    // the piece follows the top's animation. A name that the top's skeleton lacks leaves a null
    // bone.
    const auto rebind = [this](Handle<Transform>& bone) {
        bone = bone ? FindChildByName(bone->GetObject().Name(), *RootBone) : nullptr;
    };
    std::ranges::for_each(piece.Bones, rebind);
    rebind(piece.RootBone);
    // What remains of the copy is its now unused skeleton and holder. When the renderer sits on
    // the copy's root there is no separate holder, and destroying the copy would take the piece
    // with it.
    if (copy != &piece.GetObject())
        copy->Destroy();
}

void CrowdHuman::RandomizeColor(SkinnedMeshRenderer& piece)
{
    Random& random = Random::Shared();
    const float hue = random.Value();
    const float saturation = random.Range(0.7f, 0.8f);
    const float value = random.Range(0.6f, 0.8f);

    // The clone keeps the tint away from other users of the same mesh. Every vertex gets the same
    // colour, so the piece is tinted evenly.
    const Ref<Mesh> mesh = piece.GetMesh()->Clone();
    mesh->Colors.assign(mesh->Positions.size(), Color32(HelperFunctions::HSVToRGB(hue, saturation, value)));
    mesh->Commit();
    piece.SetMesh(mesh);
}

Handle<Transform> CrowdHuman::FindChildByName(std::string_view name, Transform& root)
{
    if (root.GetObject().Name() == name)
        return &root;
    for (Transform* child : root.Children())
        if (Handle<Transform> found = FindChildByName(name, *child))
            return found;
    return nullptr;
}

void CrowdManager::OnCreated()
{
    // Only the common parent is switched, so each person's own active state is still there when
    // the game comes back.
    _statusChanged = Economy::GameInfo::GameStatusChanged().Connect(this, [this](GameStatus status) {
        HumansRoot->GetObject().SetActive(status == GameStatus::Game || status == GameStatus::GamePause);
    });
}

Ref<CrowdHuman> CrowdManager::GetHuman()
{
    // A person taken from the pool keeps the clothes and colours given when first built.
    for (const Ref<CrowdHuman>& human : _humansPool)
        if (human->Free)
        {
            SetHumanState(*human, true);
            return human;
        }
    return GenerateHuman();
}

Ref<CrowdHuman> CrowdManager::GenerateHuman()
{
    const Handle<SceneObject> top = PickOne(Tops);
    const Handle<SceneObject> bottom = PickOne(Bottoms);
    if (!top || !bottom)
        return nullptr;

    // About half the people draw a hat; an empty Hats list simply leaves them bareheaded.
    const auto human = MakeRef<CrowdHuman>(Random::Shared().Value() > 0.5f ? PickOne(Hats) : nullptr, top, bottom);
    _humansPool.push_back(human);
    SetHumanState(*human, true);
    human->Root->SetParent(HumansRoot);
    return human;
}

void CrowdManager::SetHumanState(CrowdHuman& human, bool active) const
{
    // The animator is switched along with the person, so nobody waiting in the pool is animated.
    human.Free = !active;
    if (human.Animator)
        human.Animator->SetEnabled(active);
    // When the game quits, the people may go before their placeholders.
    if (human.Root && !human.Root->GetObject().IsDoomed())
        human.Root->GetObject().SetActive(active);
}

void CrowdManager::Clear()
{
    // The pool is emptied before anyone is destroyed, so it never offers a person who is going.
    for (const Ref<CrowdHuman>& human : std::exchange(_humansPool, {}))
        human->Root->GetObject().Destroy();
}

void HumanReference::OnEnabled()
{
    const Handle<CrowdManager> manager = CurrentManager();
    _human = manager ? manager->GetHuman() : nullptr;
    if (!_human)
        return;
    // A placeholder without a controller leaves the person with whatever controller was set
    // before, perhaps by an earlier placeholder.
    if (_human->Animator && AnimationController)
        _human->Animator->SetController(AnimationController);
    _human->Root->SetPose(GetTransform().Position(), GetTransform().Rotation());
}

void HumanReference::OnDisabled()
{
    // The reference is dropped even when no manager is left to take the person back.
    const Ref<CrowdHuman> human = std::exchange(_human, nullptr);
    if (const Handle<CrowdManager> manager = human ? CurrentManager() : nullptr)
        manager->ReleaseHuman(*human);
}

void RandomIdle::OnMachineEnter(Animator& animator, int)
{
    // Gives 0, 1 or 2; the controller needs an integer parameter of this name to act on it.
    animator.SetInteger("IdleIndex", Random::Shared().Next(3));
    animator.SetSpeed(Random::Shared().Range(0.7f, 1.2f));
}
}
