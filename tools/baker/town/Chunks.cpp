// The location's chunk scenes with their meshes, and the list of them.

#include "baker/Bakery.h"
#include "baker/kit/Json.h"
#include "baker/kit/ModelFile.h"
#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
// Chunks are numbered row by row: index = row * 5 + column, with rows along z.
constexpr int ChunksPerSide = 5;
constexpr float TrimDistance = 65.0f;
constexpr float GreenTime = 11.0f;
constexpr float YellowTime = 2.5f;
constexpr float StopLine = 4.7f; // from the end of a road

// An empty base is left out of the JSON, which AddPlaceholders uses for objects that name their
// template by reference instead.
JsonValue Instance(std::string_view base, const Pose& pose)
{
    JsonValue instance = {{"position", ToJson(pose.Position)}, {"rotation", ToJson(Axis::Up * pose.Heading)}};
    if (!base.empty())
        instance["base"] = base;
    return instance;
}

/// One chunk's scene. What lies beyond the town's area belongs to the nearest chunk.
class Chunk
{
public:
    Chunk(const Town& town, int index) : _town(town), _index(index), _models(fmt::format("models/town/chunk_{}", index)) {}

    std::string ScenePath() const { return fmt::format("{}_{}", _town.Layout.Name, _index); }

    // Index 7 is column 2, row 1, so its centre lies 2.5 chunk sizes along x and 1.5 along z from
    // the area's minimum.
    Bounds GetBounds() const
    {
        const Rect& area = _town.Layout.Area;
        const Vector2 size = area.Size() / static_cast<float>(ChunksPerSide);
        return {FromXZ(area.Min() + size * (Vector2(_index % ChunksPerSide, _index / ChunksPerSide) + 0.5f)),
                FromXZ(size, 40.0f)};
    }

    // The order matters: cells fill the collider meshes before these are added, _objects is
    // complete before Dormant copies it, and the model file is written last, once each mesh has
    // been added to it.
    void Write(Bakery& bakery)
    {
        // A cell goes whole to the chunk that holds its centre, so its meshes aren't cut at chunk
        // borders and no two chunks draw it.
        for (const auto& [key, cell] : _town.Cells)
            if (Holds(FromXZ(_town.Layout.Area.Min() + (Vector2(key.first, key.second) + 0.5f) * Cell::Size)))
                AddCell(fmt::format("Cell_{}_{}", key.first, key.second), cell);
        AddColliders(_floors, "Floor", "Ground");
        AddColliders(_obstacles, "Obstacles", "Default");
        for (const Junction& junction : _town.Streets.Junctions())
            if (junction.HasSignals && Holds(FromXZ(junction.Position)))
                AddCrossroad(junction);

        // A chunk's lamps, their halos and what its models place come on together, as one object of the map loader's, so
        // that they add nothing to the time that it takes: what it reaches later draws its chances later.
        std::vector<Pose> lamps, halos;
        for (const Vector3& head : _town.Lamps)
            lamps.push_back({head});
        for (const Vector3& bulb : _town.Halos)
            halos.push_back({bulb});
        JsonValue& fixtures = _objects["/Lamps"];
        AddAll(fixtures, "Lamp", "Prefabs/Town/StreetLight", lamps);
        AddAll(fixtures, "Halo", "Prefabs/Town/LampHalo", halos);
        // Grouping by path lets the numbering start at 0 for each template. The stem is the path's
        // last part; without a slash, rfind's npos plus 1 wraps to 0 and the whole path is taken.
        std::map<std::string, std::vector<Pose>> objects;
        for (const auto& [path, pose] : _town.Objects)
            objects[path].push_back(pose);
        for (const auto& [path, poses] : objects)
            AddPlaceholders(fixtures, path.substr(path.rfind('/') + 1), path, poses);
        for (const Pose& gate : _town.Gates)
            if (Holds(gate.Position))
                _objects[fmt::format("/Gate_{:.0f}_{:.0f}", gate.Position.x, gate.Position.z)] =
                    Instance("Prefabs/Props/Gate", gate);
        for (const JobPlace& place : _town.JobPlaces)
            if (std::ranges::find(_town.Layout.QuietKerbs, place.Id) != _town.Layout.QuietKerbs.end() &&
                Holds(place.Where.Position))
                _objects["/NoTraffic_" + place.Id] = Instance("Prefabs/Town/TrafficSpawnOff", place.Where);
        JsonValue prefabs = JsonValue::object();
        AddAll(prefabs, "Pedestrian", "Prefabs/Town/PedestrianSpot", _town.Pedestrians);
        const std::vector<std::string> parked = AddAll(prefabs, "ParkedCar", "Prefabs/Town/ParkedCarSpot", _town.ParkedCars);
        // A place on a clear way is kept but never filled, so that the game's draws for the others stay as they are.
        for (size_t index = 0, named = 0; index < _town.ParkedCars.size(); index++)
        {
            if (!Holds(_town.ParkedCars[index].Position))
                continue;
            if (_town.EmptyParkedCars.contains(index))
                prefabs["/" + parked.at(named)]["ParkingPlacePrefabReference"] = {{"SpawnChance", -1}}; // below any draw
            named++;
        }

        JsonValue root = {{"MapChunk",
                           {{"ArrayIndex", _index},
                            {"ObjectsRoot", "Objects"},
                            {"PrefabsRoot", "Prefabs"},
                            {"ParkingPlacePrefabs", JsonValue::array()}}}};
        // Listed by path from the chunk's root, hence "Prefabs/" in front and no leading slash,
        // unlike the keys of the children.
        for (const std::string& name : parked)
            root["MapChunk"]["ParkingPlacePrefabs"].push_back("Prefabs/" + name);
        root["/Objects"] = Dormant(_objects);
        root["/Prefabs"] = Dormant(prefabs);
        WriteJson(bakery, "Scenes/" + ScenePath() + ".json", {{fmt::format("/Chunk_{}", _index), root}});
        _models.Write(bakery);
    }

private:
    // Clamping gives each point exactly one chunk, even outside the area: a place of (5.3, -0.2)
    // becomes column 4, row 0, which is index 4.
    bool Holds(const Vector3& point) const
    {
        const Rect& area = _town.Layout.Area;
        const Vector2 place = (ToXZ(point) - area.Min()) / area.Size() * static_cast<float>(ChunksPerSide);
        return Clamp(FloorToInt(place.y), 0, ChunksPerSide - 1) * ChunksPerSide +
                   Clamp(FloorToInt(place.x), 0, ChunksPerSide - 1) ==
               _index;
    }

    /// A root and its children start inactive, so that the map loader can switch them on a few at a time.
    static JsonValue Dormant(JsonValue root)
    {
        // Only direct children are marked. What hangs under /Lamps stays active itself and so
        // appears together with that one object.
        for (JsonValue& child : root)
            child["active"] = false;
        root["active"] = false;
        return root;
    }

    // Numbers count the poses that this chunk holds, without gaps, in the order of the list. The
    // names come back without the slash that their keys have.
    std::vector<std::string> AddAll(JsonValue& parent, std::string_view stem, std::string_view base,
                                    const std::vector<Pose>& poses) const
    {
        std::vector<std::string> names;
        for (const Pose& pose : poses)
            if (Holds(pose.Position))
            {
                names.push_back(fmt::format("{}_{}", stem, names.size()));
                parent["/" + names.back()] = Instance(base, pose);
            }
        return names;
    }

    /// Copies of a template that are made as their group comes on.
    void AddPlaceholders(JsonValue& parent, std::string_view stem, const std::string& path, const std::vector<Pose>& poses) const
    {
        for (const std::string& name : AddAll(parent, stem, {}, poses))
            parent["/" + name]["PrefabReference"] = {{"Reference", "@" + path}};
    }

    // Empty meshes get no child. Visible meshes stay separate for each cell, while floors and
    // obstacles are merged by material over the chunk's cells for AddColliders.
    void AddCell(const std::string& name, const Cell& cell)
    {
        JsonValue& object = _objects["/" + name];
        if (!cell.Body.IsEmpty())
            object["/Body"]["MeshRenderer"] = {{"Mesh", _models.Add(name + "_Body", cell.Body)}};
        if (!cell.Trim.IsEmpty())
            object["/Trim"]["MeshRenderer"] = {{"Mesh", _models.Add(name + "_Trim", cell.Trim)}, {"MaxDistance", TrimDistance}};
        if (!cell.Ground.IsEmpty())
            object["/Ground"]["MeshRenderer"] = {
                {"Mesh", _models.Add(name + "_Ground", TopFirst(cell.Ground), Finish::TownGround)}};
        for (const auto& [material, mesh] : cell.Floors)
            _floors[material].Append(mesh);
        for (const auto& [material, mesh] : cell.Obstacles)
            _obstacles[material].Append(mesh);
    }

    /// With the upper layers drawn first, the depth test spares the pixels that they hide.
    Mesh TopFirst(const Mesh& ground) const
    {
        // Keyed by height above the terrain in millimetres, highest first, so slopes don't disturb
        // the layers: a triangle lifted 0.01 has key 10 and comes before one at 0. Equal keys keep
        // their original order. The first corner stands for its whole triangle.
        std::multimap<int, size_t, std::greater<>> order;
        for (size_t i = 0; i < ground.TriangleCount(); i++)
        {
            const Vector3& corner = ground.Triangle(i)[0].Position;
            order.emplace(RoundToInt((corner.y - _town.Layout.HeightAt(ToXZ(corner))) * 1000.0f), i);
        }
        Mesh sorted;
        for (const auto& [lift, index] : order)
            std::ranges::copy(ground.Triangle(index), std::back_inserter(sorted.Vertices));
        return sorted;
    }

    // Makes one object for each material, so that a collider has a single physics material.
    // Concrete under the stem Obstacles becomes /ObstaclesConcrete with physics/Concrete.
    void AddColliders(const std::map<std::string, Mesh>& meshes, const std::string& stem, std::string_view layer)
    {
        for (const auto& [material, mesh] : meshes)
            _objects["/" + stem + material] = {
                {"layer", layer},
                {"MeshCollider", {{"Mesh", _models.AddCollider(stem + material, mesh)}, {"Material", "physics/" + material}}}};
    }

    /// Opposite arms share a path.
    void AddCrossroad(const Junction& junction)
    {
        JsonValue crossroad;
        // Path 0 takes lights 0 and 2, path 1 lights 1 and 3. This relies on the arms being listed
        // in order around the junction, as light i stands on arm i.
        for (const int path : {0, 1})
            crossroad["Crossroad"]["Pathes"].push_back(
                {{"GreenTime", GreenTime},
                 {"YellowTime", YellowTime},
                 {"TrafficLights", JsonValue::array({fmt::format("Light_{}", path), fmt::format("Light_{}", path + 2)})}});
        for (size_t i = 0; i < junction.Arms.size(); i++)
        {
            const Polyline& arm = junction.Arms[i].Open;
            // The light stands to the side of the arm's line, on the ground, and is turned against
            // the direction in which that line runs.
            crossroad[fmt::format("/Light_{}", i)] =
                Instance("Prefabs/Town/TrafficLight",
                         {_town.Layout.OnGround(arm.At(StopLine, -LaneOffset)), HeadingOf(-arm.DirectionAt(StopLine))});
        }
        _objects[fmt::format("/Crossroad_{:.0f}_{:.0f}", junction.Position.x, junction.Position.y)] = crossroad;
    }

    // Shared by the chunks that are written in parallel, so it is only read here and has to
    // outlive them.
    const Town& _town;
    int _index;
    ModelFile _models;
    JsonValue _objects = JsonValue::object();
    std::map<std::string, Mesh> _floors;
    std::map<std::string, Mesh> _obstacles;
};
}

void WriteChunks(const Town& town, Bakery& bakery)
{
    // Sized beforehand so that each task writes its own element without a lock, and the list keeps
    // index order whichever chunk finishes first.
    std::vector<JsonValue> chunks(ChunksPerSide * ChunksPerSide);
    // Chunks write to files named after their index, so they don't overwrite each other. The
    // bakery is shared between these calls and must allow writing from several threads.
    ParallelFor(chunks.size(), [&](size_t index) {
        Chunk chunk(town, static_cast<int>(index));
        chunk.Write(bakery);
        const Bounds bounds = chunk.GetBounds();
        chunks[index] = {{"bounds", {{"center", ToJson(bounds.Center)}, {"extents", ToJson(bounds.Extents)}}},
                         {"path", chunk.ScenePath()}};
    });
    WriteJson(bakery, "json_data/locations.json", JsonValue::array({{{"Name", town.Layout.Name}, {"Chunks", chunks}}}));
}
}
