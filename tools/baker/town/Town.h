#pragma once

#include "baker/kit/Library.h"
#include "baker/town/StreetNetwork.h"
#include "platform/base/Random.h"

#include <set>

namespace Autoryn::Baker
{
/// Which parts of the land are taken, in half-metre squares.
class Occupancy
{
public:
    explicit Occupancy(const Rect& area);

    /// Outlines are convex.
    void Claim(const Outline& outline);
    void Release(const Outline& outline);
    /// False beyond the area.
    bool IsFree(const Outline& outline) const;

private:
    void Visit(const Outline& outline, const std::function<void(size_t)>& visit) const;

    Rect _area;
    int _width;
    int _height;
    std::vector<bool> _taken;
};

/// The static geometry of one square of the town, which is drawn or culled as a whole.
struct Cell
{
    static constexpr float Size = 40.0f;

    Mesh Ground;
    Mesh Body;
    Mesh Trim;
    std::map<std::string, Mesh> Floors;    // drivable colliders by physic material
    std::map<std::string, Mesh> Obstacles; // likewise
};

struct Pose
{
    Vector3 Position;
    float Heading = 0.0f;
};

struct JobPlace
{
    std::string Id;
    Pose Where;
    RoadPoint OnRoad;
    bool HasPlatform = false;
};

/// The town while it is being built: its static geometry, and where the things with a life of their own go.
class Town
{
public:
    Town(const Plan& plan, const Library& library);

    /// Lays a mesh whose heights are measured from the road surface over the terrain. With a physic material it can be driven on.
    void Lay(const Mesh& mesh, const std::string& material = {});
    void LayPolygon(const Outline& convex, float lift, const Paint& paint, const std::string& material = {});
    /// Lays the band between two lines of equally many points.
    void LayBand(const Outline& left, const Outline& right, float lift, const Paint& paint, const std::string& material = {});

    /// Lays a flat model of the library, such as an arrow. Its coat takes the tint.
    void Stencil(const Prop& prop, float lift, float scale = 1.0f);

    /// Stands a model upright, in the cell of its origin.
    void Stand(const Model& model, const Matrix4& matrix);
    /// Stands a model of the library on the pavement's level, claiming its ground. Without a tint it gets one by chance.
    /// With `claimedAt`, it claims the ground as if it stood there.
    void Place(const Prop& prop, float scale = 1.0f, const std::optional<Vector2>& claimedAt = {});
    /// Repeats a model that is modelled along x from one point to another, stretched to fit and following the slope.
    void Fence(const std::string& model, const Vector2& from, const Vector2& to);
    Cell& CellAt(const Vector2& point);
    Outline Footprint(const Prop& prop, float scale = 1.0f) const;

    template <class T>
    const T& Pick(const std::vector<T>& items)
    {
        return items.at(Dice.Next(static_cast<int>(items.size())));
    }
    bool Chance(float probability) { return Dice.Value() < probability; }

    const Plan& Layout;
    const Library& Kit;
    const StreetNetwork Streets;
    Random Dice{2024};
    Occupancy Plots;     // for buildings and trees
    Occupancy Reserved;  // parts of pavements and parking strips that must stay clear
    Occupancy Clearways; // the plan's ways to mission goals, where nothing is parked or placed

    std::map<std::pair<int, int>, Cell> Cells;
    std::vector<std::array<Vector3, 3>> Casters; // every standing triangle, with its height above its own ground
    std::vector<Vector3> Lamps;
    std::vector<Vector3> Halos;
    std::vector<std::pair<std::string, Pose>> Objects; // templates that stand on their own, by the models that place them
    std::vector<Pose> ParkedCars;
    std::set<size_t> EmptyParkedCars; // of those on a clear way, whose places are never filled
    std::vector<Pose> Pedestrians;
    std::vector<Pose> Gates;
    std::vector<Pose> GarbagePoints;
    std::vector<JobPlace> JobPlaces;
    std::vector<Outline> Buildings; // for the map

private:
    std::array<std::vector<float>, 2> _cuts; // the lines along which laid meshes are cut, in x and in z
};

// The stages of building, in this order.
void BuildRoads(Town& town);
void BuildSites(Town& town);
void BuildBorders(Town& town);
void BuildKerbside(Town& town);
void BuildHouses(Town& town);
void ScatterProps(Town& town);

// What is written of the finished town.
void WriteChunks(const Town& town, Bakery& bakery);
void WriteRoadData(const Town& town, Bakery& bakery);
void WriteLightmap(const Town& town, Bakery& bakery);
void WriteMap(const Town& town, Bakery& bakery);
}
