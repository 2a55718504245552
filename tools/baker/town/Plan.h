#pragma once

#include "baker/kit/Outline.h"

#include <string>

namespace Autoryn::Baker
{
class Bakery;

constexpr float KerbHeight = 0.1f;
constexpr float PavementWidth = 2.5f;
constexpr float LaneOffset = 1.7f;     // from a street's centre line to the middle of a lane
constexpr float KerbsideOffset = 4.6f; // and to the middle of a parking strip
constexpr float DrivewayWidth = 8.0f;
constexpr float BeachWidth = 9.0f; // from the sea wall to the water's edge

struct Street
{
    Polyline Line;
    bool IsAvenue = true; // has a parking strip on both sides

    float HalfWidth() const { return IsAvenue ? 5.7f : 3.9f; }
};

struct Prop
{
    std::string Model;
    Vector2 Position;
    float Heading = 0.0f;
    std::string Tint;
};

struct Entrance
{
    Vector2 Position; // on the site's edge
    bool HasGate = false;
};

struct BayRow
{
    Vector2 From; // the middle of the first bay
    Vector2 To;   // and of the last
    float Heading = 0.0f;
    float Occupancy = 0.0f; // the share of bays that may hold a parked car
};

/// A car park, a yard or a square.
struct Site
{
    std::string Name;
    Rect Area;
    std::string Surface;
    std::string Edge; // the model that fences it in, if any
    Vector2 Hub;      // where routes into the site end
    std::vector<Entrance> Entrances;
    std::vector<BayRow> Bays;
};

struct District
{
    std::string Name;
    Rect Area;
    std::string Ground;
    std::string Buildings; // a kind of building, or empty
    std::vector<std::string> Walls;
    std::vector<std::string> Roofs;
    std::vector<std::string> Shops;
    std::string Lamp;
    std::vector<std::string> Furniture;                 // stands along the pavements, in turn
    std::vector<std::pair<std::string, float>> Scatter; // model and tries per hectare
    std::string Pavement;
    std::string Kerb;
    std::string Strip;    // the surface of the parking strips
    std::string Overhead; // a model that is strung across the streets, if any
    float Crowd = 0.0f;   // the chance of a pedestrian beside a piece of furniture
};

/// One side of the land, up to the next one's start.
struct Border
{
    Vector2 From;
    std::string Kind; // hills, quay, pier or beach
};

struct Footpath
{
    Polyline Line;
    float Width = 0.0f;
    std::string Surface;
};

/// The street plan, from which everything about the town derives.
struct Plan
{
    explicit Plan(const Bakery& bakery);

    /// Of the road surface. The land rises from the sea in terraces, so it depends on x alone.
    float HeightAt(const Vector2& point) const;
    Vector3 OnGround(const Vector2& point, float lift = 0.0f) const { return FromXZ(point, HeightAt(point) + lift); }
    bool IsFlat(const Vector2& point, float radius) const;
    /// The first district that holds the point, or else the last.
    const District& DistrictAt(const Vector2& point) const;
    Outline Land() const;

    std::string Name;
    Rect Area;
    float SeaLevel = 0.0f;
    Outline Profile; // (x, height), ascending in x
    std::vector<Border> Borders;
    std::vector<Street> Streets;
    Outline Signals;
    Outline Strolls; // a point in each block round which people walk
    std::vector<District> Districts;
    std::vector<Site> Sites;
    std::vector<Footpath> Footpaths;
    std::vector<Prop> Props;
    std::vector<std::string> Tints;      // for props that are placed without one
    Outline ParkingPlaces;               // each is moved to the nearest parking strip
    Outline Docks;                       // likewise, with a cargo platform on the pavement
    std::vector<std::string> QuietKerbs; // parking places on whose lane no traffic appears, ahead or just behind
    std::vector<Rect> Clearways;         // ways from a street to a mission's goal, where nothing is parked or stands
};
}
