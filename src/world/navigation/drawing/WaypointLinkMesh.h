#pragma once

#include "platform/scene/Mesh.h"
#include "world/navigation/drawing/WaypointLinkApproximation.h"

#include <optional>

namespace Autoryn::World
{
/// A strip along a link, in world space, with two vertices for each point. In both sets of texture coordinates u is the side;
/// v is the distance along the route, in metres in one set and as a share of the route in the other.
class IWaypointLinkMesh
{
public:
    virtual ~IWaypointLinkMesh() = default;

    /// The mesh, with all changes committed.
    const Ref<Mesh>& UpdateMesh();
    /// Says where the link lies in its route.
    void FillLength(float startLength, float totalLength);
    /// For the link alone.
    void FillLength() { FillLength(0.0f, std::min(_linkLength, _maxLen)); }
    /// In bytes.
    size_t Size() const;

protected:
    using UvSet = std::vector<Vector2> Mesh::*;

    IWaypointLinkMesh(const WaypointLink& link, float maxLen, UvSet metres, UvSet share);

    /// Rebuilds the strip from `_points` and `_lengths`.
    void CaclulateMesh();
    /// Adds the two vertices of a point, with their normals; `side` points to the left.
    virtual void AddVertices(Mesh& mesh, const Vector3& point, const Vector3& side, float length) const = 0;

    const WaypointLinkApproximation _approximation;
    const float _linkLength;
    std::vector<Vector3> _points;
    std::vector<float> _lengths;

private:
    const float _maxLen;
    const UvSet _metres;
    const UvSet _share;
    const Ref<Mesh> _mesh = MakeRef<Mesh>();
    float _startLength = 0.0f;
    float _totalLength;
    bool _hasChanges = true;
};

/// The ribbon for the maps, cut at `maxLen`. Its normals point sideways, so that a shader can widen it. Metres are in `Uv`.
class WaypointLinkMesh final : public IWaypointLinkMesh
{
public:
    static constexpr float Width = 0.5f; // To each side

    explicit WaypointLinkMesh(const WaypointLink& link, float maxLen = Infinity);

private:
    void AddVertices(Mesh& mesh, const Vector3& point, const Vector3& side, float length) const override;
};

/// The arrow on the road, near the link's start. Metres are in `Uv2`.
class WaypointArrowLinkMesh final : public IWaypointLinkMesh
{
public:
    static constexpr float Width = 0.15f;       // Of the body, to each side
    static constexpr float TargetLength = 6.0f; // Of the body
    static constexpr float LaneOffset = 1.7f;   // From a road's centre line, which its links follow, to the middle of a lane

    explicit WaypointArrowLinkMesh(const WaypointLink& link, float maxLen = Infinity);

    /// Leaves that much of the link's start free.
    void SetIgnoreBeginLength(float length);
    /// On the link that its route ends on: the arrow leaves its lane over the last metres before the target, that many metres
    /// along the link and that far to the right of it, so that it points at the target itself. Without one it keeps to its lane.
    void SetTarget(std::optional<Vector2> alongAndAside);
    /// Where the arrow begins, in metres along the link.
    float Tail() const { return _tail; }
    /// On the link that the car drives on: the arrow's tail begins that far to the right of the link, where the car is, and
    /// joins its lane over the body's first metres, so that the way is seen to lead from the car. Without one it begins in
    /// its lane.
    void SetFromAside(std::optional<float> aside);

private:
    void Shape();
    void InsertPoint(float length);
    void AddVertices(Mesh& mesh, const Vector3& point, const Vector3& side, float length) const override;

    float _ignoreBeginLength = 0.0f;
    float _laneShift = 0.0f;        // To the right of the way, so that an arrow on a road lies in the lane that the car drives in
    std::optional<Vector2> _target; // Metres along the link and to the right of it
    std::optional<float> _fromAside; // Metres to the right of the link at which the arrow's tail begins
    float _tail = 0.0f;              // Both in metres along the link
    float _tip = 0.0f;
};
}
