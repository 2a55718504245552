#include "world/navigation/drawing/WaypointLinkMesh.h"

namespace Autoryn::World
{
namespace
{
constexpr float HeadLength = 1.25f;
constexpr float HeadWidthFactor = 2.5f;
constexpr float TowardsTarget = 8.0f; // Metres before a target over which an arrow leaves its lane for it
constexpr float IntoLane = 4.0f;      // Metres from the tail over which an arrow that begins at the car joins its lane
}

IWaypointLinkMesh::IWaypointLinkMesh(const WaypointLink& link, float maxLen, UvSet metres, UvSet share)
    : _approximation(link), _linkLength(link.DirectLinkLength), _points(_approximation.Points), _lengths(_approximation.Lengths),
      _maxLen(maxLen), _metres(metres), _share(share), _totalLength(std::min(_linkLength, maxLen))
{
}

const Ref<Mesh>& IWaypointLinkMesh::UpdateMesh()
{
    if (std::exchange(_hasChanges, false))
        _mesh->Commit();
    return _mesh;
}

void IWaypointLinkMesh::FillLength(float startLength, float totalLength)
{
    _startLength = startLength;
    _totalLength = totalLength;
    std::vector<Vector2>& metres = (*_mesh).*_metres;
    std::vector<Vector2>& share = (*_mesh).*_share;
    metres.clear();
    share.clear();
    for (const float length : _lengths)
        for (const float side : {0.0f, 1.0f})
        {
            metres.emplace_back(side, length + startLength);
            share.emplace_back(side, (length + startLength) / totalLength);
        }
    _hasChanges = true;
}

size_t IWaypointLinkMesh::Size() const
{
    return _mesh->Positions.size() * 2 * (sizeof(Vector3) + sizeof(Vector2)) + _mesh->Indices.size() * sizeof(uint32_t) +
           _points.size() * (sizeof(Vector3) + sizeof(float)) + _approximation.Size();
}

void IWaypointLinkMesh::CaclulateMesh()
{
    _mesh->Clear();
    Vector3 direction = Axis::Forward;
    for (uint32_t i = 0; i < _points.size(); ++i)
    {
        if (i + 1 < _points.size())
        {
            // Two points can coincide; the strip then keeps its direction.
            if (const Vector3 ahead = Normalized(_points[i + 1] - _points[i]); ahead != Vector3(0.0f))
                direction = ahead;
            const uint32_t first = 2 * i;
            _mesh->Indices.insert(_mesh->Indices.end(), {first, first + 1, first + 2, first + 1, first + 3, first + 2});
        }
        AddVertices(*_mesh, _points[i], Cross(direction, Axis::Up), _lengths[i]);
    }
    FillLength(_startLength, _totalLength);
}

WaypointLinkMesh::WaypointLinkMesh(const WaypointLink& link, float maxLen)
    : IWaypointLinkMesh(link, maxLen, &Mesh::Uv, &Mesh::Uv2)
{
    const auto beyond = std::upper_bound(_lengths.begin() + 1, _lengths.end(), maxLen);
    if (beyond != _lengths.end())
    {
        _lengths.erase(beyond + 1, _lengths.end());
        _points.resize(_lengths.size());
        _points.back() = _approximation.GetPointOnLink(maxLen);
    }
    CaclulateMesh();
}

void WaypointLinkMesh::AddVertices(Mesh& mesh, const Vector3& point, const Vector3& side, float) const
{
    for (const Vector3& outwards : {-side, side})
    {
        mesh.Positions.push_back(point + (outwards + Axis::Up) * Width);
        mesh.Normals.push_back(outwards);
    }
}

WaypointArrowLinkMesh::WaypointArrowLinkMesh(const WaypointLink& link, float maxLen)
    : IWaypointLinkMesh(link, maxLen, &Mesh::Uv2, &Mesh::Uv),
      _laneShift(link.GetLayoutType() == LayoutType::Road ? LaneOffset : 0.0f)
{
    Shape();
}

void WaypointArrowLinkMesh::SetIgnoreBeginLength(float length)
{
    length = Clamp(length, 0.0f, _linkLength);
    if (std::abs(_ignoreBeginLength - length) <= 0.01f)
        return;
    _ignoreBeginLength = length;
    Shape();
}

void WaypointArrowLinkMesh::SetTarget(std::optional<Vector2> alongAndAside)
{
    if (alongAndAside == _target || (alongAndAside && _target && Distance(*alongAndAside, *_target) <= 0.01f))
        return;
    _target = alongAndAside;
    Shape();
}

void WaypointArrowLinkMesh::SetFromAside(std::optional<float> aside)
{
    if (aside == _fromAside || (aside && _fromAside && std::abs(*aside - *_fromAside) <= 0.05f))
        return;
    _fromAside = aside;
    Shape();
}

void WaypointArrowLinkMesh::Shape()
{
    const float length = _approximation.RealLengths.back();
    _tail = std::max(Clamp((length - TargetLength) / 1.5f, 0.5f, 2.5f), _ignoreBeginLength);
    // An arrow that leads to a target ends at it. Run on to its full length from a car a few metres short, it pointed past
    // the goal: beyond a box in a car park, on past a slalom's star, and past a gap at the kerb into the parked car beyond.
    // Once its tail is at the target there is none.
    const float end = _target ? Clamp(_target->x, 0.0f, length) : length;
    _tip = std::max(end - Clamp(end - _tail - TargetLength - HeadLength, 0.0f, 100.0f), _tail);
    const float base = _tip - HeadLength;

    _points = _approximation.Points;
    _lengths = _approximation.Lengths;
    for (const float at : {_tail - 0.005f, _tail, base - 0.05f, base - 0.005f, base, _tip - HeadLength / 2.0f, _tip - 0.1f, _tip})
        InsertPoint(at);
    CaclulateMesh();
}

void WaypointArrowLinkMesh::InsertPoint(float length)
{
    const auto place = std::ranges::lower_bound(_lengths, length);
    _points.insert(_points.begin() + (place - _lengths.begin()), _approximation.GetPointOnLink(length));
    _lengths.insert(place, length);
}

void WaypointArrowLinkMesh::AddVertices(Mesh& mesh, const Vector3& point, const Vector3& side, float length) const
{
    const float base = _tip - HeadLength;
    float factor = 0.0f;
    if (length > _tail && length < _tip)
        factor = length >= base ? (_tip - length) * HeadWidthFactor / HeadLength
                                : Clamp(Square((length - _tail) / (base - _tail)), 0.1f, 1.0f);

    // The side points to the left of the way.
    float shift = _laneShift;
    if (_fromAside)
        shift = Lerp(*_fromAside, _laneShift, Clamp((length - _tail) / IntoLane, 0.0f, 1.0f));
    if (_target)
        shift = Lerp(_target->y, shift, Clamp((_target->x - length) / TowardsTarget, 0.0f, 1.0f));
    const Vector3 middle = point - side * shift;
    for (const Vector3& outwards : {-side, side})
    {
        mesh.Positions.push_back(middle + outwards * Width * factor);
        mesh.Normals.push_back(Axis::Up);
    }
}
}
