#pragma once

#include "core/geometry/Vector3g.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include <span>

namespace Autoryn::World
{
/// A destination zone drawn on the ground. The route leads to its nearest edge, and is hidden while the player is in or near it.
class Polygon final : public Component
{
public:
    AUTORYN_REFLECTED(Polygon);

    static constexpr float MaxNavigationPointDistance = 0.5f;
    static constexpr float MaxDistanceToPolygon = 7.5f;

    /// Ear clipping.
    class Triangulator
    {
    public:
        explicit Triangulator(std::vector<Vector2> points) : _points(std::move(points)) {}

        /// Three indices for each triangle, clockwise. A degenerate outline is covered only in part.
        std::vector<int> Triangulate() const;
        /// Positive for a counter-clockwise outline.
        float Area() const;
        /// For a counter-clockwise triangle. Its edges are inside.
        static bool InsideTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& point);

    private:
        bool Snip(size_t u, size_t v, size_t w, std::span<const int> remaining) const;

        std::vector<Vector2> _points;
    };

    void UpdatePolygon();
    void GenerateNavPoints();
    void RemoveNavPoints() const;
    void ClearMesh() const;
    bool IsPointInside(const Vector3& worldPoint) const;

    std::vector<Vector2> Points;    // The outline, in the object's xy plane
    std::vector<Vector2> Triangles; // Three corners for each
    Bounds LocalBounds;

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override { RemoveNavPoints(); }
    void OnUpdate() override;

    void AddNavPoint(const Vector2& point);

    std::vector<Core::Vector3g> _navPoints;
};
}
