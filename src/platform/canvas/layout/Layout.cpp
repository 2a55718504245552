/*
 * Lays out trees of rectangles whose content has changed. MarkDirty climbs from a changed
 * rectangle to the root of its tree and queues that; RebuildDirty empties the queue in rounds,
 * outermost trees first. For each axis, Rebuild measures children before parents and then arranges
 * parents before children. The queue also lists the roots being rebuilt, so that a tree does not
 * queue itself by the changes its own layout makes.
 */
#include "platform/canvas/layout/Layout.h"

#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/canvas/RectTransform.h"

namespace Autoryn
{
namespace
{
constexpr int PlacedSizePriority = 1;
constexpr int MaxRounds = 8; // Controllers that keep undoing each other go on in the next frame

struct LayoutQueue
{
    std::vector<Handle<RectTransform>> Dirty;
    std::vector<const RectTransform*> Rebuilding;
};

Global<LayoutQueue> queue;

/// By index, because an action may add components.
template <class T, class Action>
void ForEachLive(const SceneObject& object, Action action)
{
    for (std::size_t i = 0; i < object.Components().size(); ++i)
        if (Component& component = *object.Components()[i]; component.IsEnabled())
            if (T* match = dynamic_cast<T*>(&component))
                action(*match);
}

// With `ofChildren` set, controllers that only size their own object do not count.
bool HasController(const SceneObject& object, bool ofChildren)
{
    bool found = false;
    ForEachLive<ILayoutController>(
        object, [&](const ILayoutController& controller) { found |= !ofChildren || !controller.ControlsSelf(); });
    return found;
}

template <class Action>
void ForEachActiveChild(const SceneObject& object, Action action)
{
    // Iterates over a copy, because an action may change the list of children.
    for (const Transform* child : std::vector(object.GetTransform().Children()))
        if (child->GetObject().IsActiveSelf())
            action(child->GetObject());
}

void Measure(const SceneObject& object, int axis, bool everything)
{
    // Without `everything` the descent ends at an object that does not arrange its children.
    // Groups below such a gap form trees of their own, as MarkDirty sees it.
    if (everything || HasController(object, true))
        ForEachActiveChild(object, [&](const SceneObject& child) { Measure(child, axis, everything); });
    ForEachLive<ILayoutElement>(object, [&](ILayoutElement& element) { element.CalculateLayoutInput(axis); });
}

void Arrange(const SceneObject& object, int axis, bool everything)
{
    // The object's own size has to be settled before it is shared out among the children.
    for (const bool self : {true, false})
        ForEachLive<ILayoutController>(object, [&](ILayoutController& controller) {
            if (controller.ControlsSelf() == self)
                controller.ApplyLayout(axis);
        });
    if (everything || HasController(object, true))
        ForEachActiveChild(object, [&](const SceneObject& child) { Arrange(child, axis, everything); });
}

void Rebuild(RectTransform& root, bool everything)
{
    queue->Rebuilding.push_back(&root);
    // Runs on an exception too; a root left in the list could never be marked again.
    const ScopeExit done([] { queue->Rebuilding.pop_back(); });
    // Widths are finished first because heights can depend on them, as with wrapped text.
    for (const int axis : {0, 1})
    {
        Measure(root.GetObject(), axis, everything);
        Arrange(root.GetObject(), axis, everything);
    }
}

int DepthOf(const Handle<RectTransform>& rect)
{
    // A handle that is gone has depth 0, so it sorts first and is then skipped.
    int depth = 0;
    for (const Transform* node = rect ? &rect->GetTransform() : nullptr; node; node = node->ParentOrNull())
        ++depth;
    return depth;
}
}

void Layout::MarkDirty(RectTransform& rect)
{
    // The change matters to the outermost group of the unbroken chain of groups above.
    SceneObject* root = &rect.GetObject();
    // For a label in a row in a column this ends at the column, if the panel around it arranges
    // nothing.
    while (const Transform* parent = root->GetTransform().ParentOrNull())
    {
        if (!HasController(parent->GetObject(), true))
            break;
        root = &parent->GetObject();
    }
    if (!root->IsActiveInHierarchy() || !HasController(*root, false))
        return;
    RectTransform* rootRect = &RectTransform::Of(*root);
    if (std::ranges::count(queue->Rebuilding, rootRect) == 0 &&
        std::find(queue->Dirty.begin(), queue->Dirty.end(), rootRect) == queue->Dirty.end())
        queue->Dirty.emplace_back(rootRect);
}

void Layout::RebuildNow(RectTransform& rect)
{
    Rebuild(rect, true);
}

int Layout::RebuildDirty()
{
    int count = 0;
    for (int round = 0; round < MaxRounds && !queue->Dirty.empty(); ++round)
    {
        // Taking the list out leaves marks made during this round to the next one.
        std::vector<Handle<RectTransform>> roots = std::exchange(queue->Dirty, {});
        std::ranges::stable_sort(roots, {}, DepthOf);
        for (const Handle<RectTransform>& root : roots)
            if (root && root->GetObject().IsActiveInHierarchy())
            {
                // An outer tree rebuilt earlier in the round may have marked this one again, and
                // the rebuild below covers that.
                std::erase(queue->Dirty, root);
                Guarded([&] { Rebuild(*root, false); });
                ++count;
            }
    }
    return count;
}

LayoutSize Layout::SizeOf(const RectTransform& rect, int axis)
{
    constexpr std::array Values{&LayoutSize::Min, &LayoutSize::Preferred, &LayoutSize::Flexible};
    LayoutSize result{0.0f, 0.0f, 0.0f};
    std::array<int, Values.size()> best;
    best.fill(std::numeric_limits<int>::min());
    const auto offer = [&](const LayoutSize& size, int priority) {
        // Each value is decided separately, and a negative one abstains. If priority 1 offers a
        // Preferred of 100 and priority 2 a Min of 40 with Preferred -1, the result is 40 and 100.
        for (std::size_t i = 0; i < Values.size(); ++i)
            if (const float value = size.*Values[i]; value >= 0.0f && priority >= best[i])
            {
                result.*Values[i] = priority > best[i] ? value : std::max(value, result.*Values[i]);
                best[i] = priority;
            }
    };
    offer(rect.PlacedSize(axis), PlacedSizePriority);
    ForEachLive<ILayoutElement>(
        rect.GetObject(), [&](const ILayoutElement& element) { offer(element.GetLayoutSize(axis), element.LayoutPriority()); });
    // The two may come from different elements: Min 50 with Preferred 30 gives 50 for both.
    result.Preferred = std::max(result.Preferred, result.Min);
    return result;
}
}
