/*
 * Turns an outline of points in its own xy plane into triangles, a mesh and navigation targets.
 * Creation cuts the outline up and spaces points along its edges; enabling hands those points to
 * the player's city. The same triangles then serve each frame to tell whether the player's vehicle
 * is inside, where navigation is switched off.
 */
#include "world/engine/objects/Polygon.h"

#include "core/geometry/Conversions.h"
#include "core/geometry/Math3d.h"
#include "economy/city/City.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Describe.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Mesh.h"
#include "world/navigation/NavigationSystem.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"
#include <numeric>

namespace Autoryn::World
{
using namespace Core;

namespace
{
float Cross2(const Vector2& a, const Vector2& b)
{
    // Positive when b lies counterclockwise from a: (1, 0) with (0, 1) gives 1.
    return a.x * b.y - a.y * b.x;
}

/// None while there is no player, as when the game quits.
Ref<Economy::City> PlayerCity()
{
    using Economy::PlayerManager;
    return PlayerManager::IsInited() && PlayerManager::Instance().GetPlayer() ? PlayerManager::GetCity() : nullptr;
}
}

AUTORYN_DESCRIBE(Polygon, Component)
{
    type.Field("Points", &Polygon::Points);
}

float Polygon::Triangulator::Area() const
{
    // Sums the cross products of neighbouring points, so the sign tells the winding: the unit
    // square taken counterclockwise gives 1, clockwise -1.
    float area = 0.0f;
    for (size_t index = 0; index < _points.size(); ++index)
        area += Cross2(_points[(index + _points.size() - 1) % _points.size()], _points[index]);
    return area * 0.5f;
}

bool Polygon::Triangulator::InsideTriangle(const Vector2& a, const Vector2& b, const Vector2& c, const Vector2& point)
{
    // Works for corners in counterclockwise order only. A point on an edge counts as inside.
    return Cross2(c - b, point - b) >= 0.0f && Cross2(a - c, point - c) >= 0.0f && Cross2(b - a, point - a) >= 0.0f;
}

bool Polygon::Triangulator::Snip(size_t u, size_t v, size_t w, std::span<const int> remaining) const
{
    const Vector2& a = _points[remaining[u]];
    const Vector2& b = _points[remaining[v]];
    const Vector2& c = _points[remaining[w]];
    // A corner that is straight or bends inwards cannot be cut off.
    if (Cross2(b - a, c - a) <= 0.0f)
        return false;
    for (size_t other = 0; other < remaining.size(); ++other)
        if (other != u && other != v && other != w && InsideTriangle(a, b, c, _points[remaining[other]]))
            return false;
    return true;
}

std::vector<int> Polygon::Triangulator::Triangulate() const
{
    std::vector<int> remaining(_points.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    // Snip accepts only counterclockwise corners, so a clockwise outline is walked backwards.
    if (Area() <= 0.0f)
        std::ranges::reverse(remaining);

    std::vector<int> indices;
    size_t v = remaining.size() - 1;
    // Each round tries to cut off one corner. The budget is two trips round what remains and is
    // renewed by every cut; if it runs out, as an outline that crosses itself may cause, the
    // triangles found so far are returned. With fewer than three points the loop never runs.
    for (size_t tries = 2 * remaining.size(); remaining.size() > 2 && tries > 0;)
    {
        --tries;
        const size_t u = v < remaining.size() ? v : 0;
        v = (u + 1) % remaining.size();
        const size_t w = (v + 1) % remaining.size();
        if (!Snip(u, v, w, remaining))
            continue;
        indices.insert(indices.end(), {remaining[u], remaining[v], remaining[w]});
        remaining.erase(remaining.begin() + static_cast<ptrdiff_t>(v));
        tries = 2 * remaining.size();
    }
    // Flips every triangle to clockwise. The counterclockwise unit square is cut as 3,0,1 and
    // 1,2,3, and comes out as 3,2,1 and 1,0,3.
    std::ranges::reverse(indices);
    return indices;
}

void Polygon::OnCreated()
{
    UpdatePolygon();
    GenerateNavPoints();
}

void Polygon::OnEnabled()
{
    const Ref<Economy::City> city = PlayerCity();
    if (!city)
        return;
    // The points are appended as one unbroken run, which RemoveNavPoints relies on to find them
    // again.
    std::vector<Vector3g> targets = city->PossibleNavigationTargets();
    targets.insert(targets.end(), _navPoints.begin(), _navPoints.end());
    city->SetPossibleNavigationTargets(std::move(targets));
}

void Polygon::OnUpdate()
{
    // Without a vehicle, navigation is left as it was.
    if (const Handle<Vehicle> vehicle = CurrentPlayerVehicle())
        NavigationSystem::SetNavigationEnabled(!IsPointInside(vehicle->GetTransform().Position()));
}

void Polygon::UpdatePolygon()
{
    const auto mesh = MakeRef<Mesh>();
    for (const Vector2& point : Points)
        mesh->Positions.emplace_back(point, 0.0f);
    Triangles.clear();
    for (const int index : Triangulator(Points).Triangulate())
    {
        mesh->Indices.push_back(static_cast<uint32_t>(index));
        Triangles.push_back(Points[index]);
    }
    mesh->RecalculateNormals();
    mesh->Commit();
    if (const auto renderer = GetComponent<MeshRenderer>())
        renderer->SetMesh(mesh);

    const Bounds& box = mesh->GetBounds();
    // The depth of 1 gives the flat box room around z = 0, where IsPointInside tests.
    LocalBounds = {box.Center, {box.Size().x + MaxDistanceToPolygon, box.Size().y + MaxDistanceToPolygon, 1.0f}};
}

void Polygon::ClearMesh() const
{
    if (const auto renderer = GetComponent<MeshRenderer>())
        renderer->SetMesh(nullptr);
}

void Polygon::GenerateNavPoints()
{
    _navPoints.clear();
    for (size_t index = 0; index < Points.size(); ++index)
    {
        const Vector2 edge = Points[(index + 1) % Points.size()] - Points[index];
        AddNavPoint(Points[index]);
        // Steps restart at each corner: with a spacing of 10, an edge of 25 gets points at 0, 10
        // and 20. An edge of no length skips the loop, so it is never normalized.
        for (float along = 0.0f; along < Magnitude(edge); along += MaxNavigationPointDistance)
            AddNavPoint(Points[index] + Normalized(edge) * along);
    }
}

void Polygon::AddNavPoint(const Vector2& point)
{
    // Stored in world space, so moving the object afterwards does not move them.
    _navPoints.push_back(ToVector3g(GetTransform().TransformPoint({point, 0.0f})));
}

void Polygon::RemoveNavPoints() const
{
    const Ref<Economy::City> city = PlayerCity();
    if (!city)
        return;
    std::vector<Vector3g> targets = city->PossibleNavigationTargets();
    // Finds the exact run of this polygon's points and leaves the other targets alone. It must
    // come before the points are generated anew, or the old run no longer matches.
    if (const auto run = std::ranges::search(targets, _navPoints))
    {
        targets.erase(run.begin(), run.end());
        city->SetPossibleNavigationTargets(std::move(targets));
    }
}

bool Polygon::IsPointInside(const Vector3& worldPoint) const
{
    // Dropping z ignores how far the point is from the polygon's plane.
    const Vector2 point(GetTransform().InverseTransformPoint(worldPoint));
    const Vector3 flat(point, 0.0f);
    if (!LocalBounds.Contains(flat))
        return false;

    for (size_t first = 0; first + 2 < Triangles.size(); first += 3)
        if (Triangulator::InsideTriangle(Triangles[first + 2], Triangles[first + 1], Triangles[first], point))
            return true;
    // A point that passed the box but lies in no triangle still counts when it is near enough to
    // an edge, the closing one included.
    for (size_t index = 0; index < Points.size(); ++index)
    {
        const Vector3 nearest =
            Math3d::ProjectPointOnLineSegment({Points[index], 0.0f}, {Points[(index + 1) % Points.size()], 0.0f}, flat);
        if (Magnitude(nearest - flat) < MaxDistanceToPolygon)
            return true;
    }
    return false;
}
}
