#pragma once

#include "platform/canvas/events/PointerEvent.h"
#include "ui/root/maps/AbstractMapWidget.h"
#include "ui/root/maps/MapElementWidget.h"

namespace Autoryn::Ui
{
/// Stays inside the world map when its target lies beyond.
class WorldMapMarkerWidget final : public MapElementWidget
{
public:
    AUTORYN_REFLECTED(WorldMapMarkerWidget);

    /// 0 when it is at least its own size inside the map, 0.5 when it touches the edge, 1 when it is its own size outside.
    float NormalizedOffset() const { return _normalizedOffset; }

private:
    void UpdatePosition() override;

    std::vector<Handle<RectTransform>> _visibleRectTransforms;    // These stay inside the map
    std::vector<Handle<RectTransform>> _normalizedRectTransforms; // These give the offset
    float _normalizedOffset = 0.0f;
};

/// The large map of the town. It follows a drag, glides on, and is pulled back when it leaves the town.
class WorldMapWidget final : public AbstractMapWidget,
                             public IPointerDownHandler,
                             public IPointerUpHandler,
                             public IPointerClickHandler,
                             public IDragHandler
{
public:
    AUTORYN_REFLECTED(WorldMapWidget);

    /// Centres the map there, at once or in a glide that any touch cancels.
    void SetPosition(const Vector3& position, bool immediate);
    const std::optional<Vector3>& AutoMovingTarget() const { return _autoMovingTarget; }
    bool IsDraging() const { return _isDraging; }
    /// Metres per frame; the camera moves against it.
    const Vector3& Velocity() const { return _velocity; }

    /// Moves the picture by that many metres.
    void MoveRelative(const Vector3& movement) const;
    /// How far the view sticks out of the town, in metres.
    Vector3 CalculateConstrainOffset() const;
    /// Where the map would come to rest when sent there: the nearest centre that keeps the view in the town, or the town's
    /// middle along an axis that the view is wider than.
    Vector3 ReachablePosition(const Vector3& position) const;
    /// Glides, by the shortest way that takes it clear, so that this part of the picture lies beside what covers the map
    /// there and inside the map. Both are world rectangles of the canvas; nothing moves while they do not overlap.
    void KeepClear(const Rect& part, const Rect& cover);
    /// For developers: puts the player's vehicle on the road nearest to that point.
    static void TeleportPlayer(const Vector3& position);

    void OnPointerDown(PointerEvent& event) override;
    void OnPointerUp(PointerEvent& event) override;
    void OnPointerClick(PointerEvent& event) override;
    void OnBeginDrag(PointerEvent& event) override;
    void OnDrag(PointerEvent& event) override;
    void OnEndDrag(PointerEvent& event) override;

private:
    void SetUpRender(WorldMapRender& render) const override;
    void OnStart() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnAfterFrame() override;

    Rect ShownArea() const; // The town and the margin around it, in metres
    Vector3 OvershootAt(const Vector3& cameraPosition) const;
    void Glide(float seconds);
    void TeleportOnLongPress();

    float _decelerationRate = 0.001f; // The share of a glide's speed that is left after a second

    std::optional<Vector3> _autoMovingTarget;
    Ref<PointerEvent> _pointDownEventData; // A press that has not become a drag
    Vector3 _dragOffset;                   // Of this frame
    Vector3 _velocity;
    bool _isDraging = false;
};
}
