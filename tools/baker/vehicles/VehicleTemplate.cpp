#include "baker/vehicles/VehicleTemplate.h"

namespace Autoryn::Baker
{
namespace
{
constexpr std::array<const char*, 4> WheelNames{"FrontRight", "FrontLeft", "RearRight", "RearLeft"};
constexpr std::array<const char*, 4> WheelRoles{"steering", "steering", "engine", "engine"};
}

VehicleTemplate::VehicleTemplate(const Coachwork& coachwork, ModelFile& models, std::string name)
    : _coachwork(coachwork), _models(models), _name(std::move(name))
{
}

JsonValue VehicleTemplate::Drivable(std::string_view base, const Mesh& body, std::string_view wheels, float mass)
{
    const Coachwork& c = _coachwork;
    const Vector3 size(c.HalfWidth() * 2.0f, c.Greenhouse.Height, c.Front() - c.Rear()),
        centre(0.0f, size.y * 0.5f, (c.Front() + c.Rear()) * 0.5f);
    JsonValue root = {{"base", base}};
    root["/Body"]["MeshRenderer"]["Mesh"] = _models.Add(_name, body, Finish::CarPaint);
    root["/HeadLights"]["MeshRenderer"]["Mesh"] = _models.Add(_name + "_head", c.HeadLamps, Finish::Lamp);
    root["/HeadLights"]["/Beam"]["MeshRenderer"]["Mesh"] = _models.Add(_name + "_beam", HeadlightBeam(), Finish::LightBeam);
    root["/StopLights"]["MeshRenderer"]["Mesh"] = _models.Add(_name + "_stop", c.StopLamps, Finish::Lamp);
    root["/RearLights"]["MeshRenderer"]["Mesh"] = _models.Add(_name + "_reverse", c.ReverseLamps, Finish::Lamp);
    root["/Shadow"] = Shadow();
    root["/CenterOfMass"]["position"] = ToJson(Vector3(0.0f, c.WheelRadius, (c.Axles.x + c.Axles.y) * 0.5f));
    root["/TrailerPoint"]["position"] = ToJson(Vector3(0.0f, 0.45f, c.Rear() - 0.25f));
    for (size_t i = 0; i < WheelNames.size(); i++)
    {
        const Vector3 rest = c.WheelCentres()[i];
        JsonValue& pivot = root[fmt::format("/Wheels/{}", WheelNames[i])];
        pivot["position"] = ToJson(rest + Axis::Up * WheelTravel);
        pivot["/Transform/Tyre"]["MeshRenderer"]["Mesh"] = WheelMesh(wheels, SignOrOne(rest.x));
    }

    const std::vector<std::string> colliders = AddColliders(root);
    root["RigidBody"]["Mass"] = mass;
    root["WheelVehiclePhysicsWP7"] = {
        {"Mass", mass},
        {"EnginePower", mass * 15.0f},
        {"WheelSpringForce", mass * 8.0f},
        {"BodyColliders", colliders},
        {"Length", Rounded(size.z)},
        {"Width", Rounded(size.x)},
        {"Height", Rounded(size.y)},
        {"LocalBounds",
         {0, Rounded(centre.y), Rounded(centre.z), Rounded(size.x * 0.5f), Rounded(size.y * 0.5f), Rounded(size.z * 0.5f)}}};
    if (c.Bed)
    {
        const Vector3 floor(0.0f, c.Bed->z, (c.Bed->x + c.Bed->y) * 0.5f);
        root["/ContainerPoint"]["position"] = ToJson(floor);
        root["WheelVehiclePhysicsWP7"]["AttachContainerPoint"] = "ContainerPoint";
        root["CargoPlatform"] = {
            {"Length", Rounded(c.Bed->y - c.Bed->x - 0.06f)}, {"Width", Rounded(size.x - 0.32f)}, {"Shift", ToJson(floor)}};
    }
    return root;
}

JsonValue VehicleTemplate::Parked(const Mesh& whole, int variant, float mass)
{
    const Coachwork& c = _coachwork;
    JsonValue root = {{"base", "Prefabs/VehicleBases/Parked"}, {"RigidBody", {{"Mass", mass}}}, {"/Shadow", Shadow()}};
    root["/Body"]["MeshRenderer"]["Mesh"] = _models.Add(fmt::format("{}_{}", _name, variant), whole, Finish::CarPaint);
    root["/Alarm"]["MeshRenderer"]["Mesh"] = _models.Reference(_name + "_stop");
    root["/Alarm/Front"]["MeshRenderer"]["Mesh"] = _models.Reference(_name + "_head");
    const float height = (c.At(0.0f).Belt + c.Greenhouse.Height) * 0.5f;
    root["BoxCollider"] = {{"Size", ToJson(Vector3(c.HalfWidth() * 2.0f, height, c.Front() - c.Rear()))},
                           {"Center", ToJson(Vector3(0.0f, height * 0.5f, (c.Front() + c.Rear()) * 0.5f))}};
    return root;
}

JsonValue VehicleTemplate::WheelSet(std::string_view wheels)
{
    JsonValue root;
    for (size_t i = 0; i < WheelNames.size(); i++)
    {
        const Vector3 rest = _coachwork.WheelCentres()[i];
        root[fmt::format("/wheel_{}_{}", WheelNames[i], WheelRoles[i])] = {
            {"position", ToJson(rest + Axis::Up * WheelTravel)},
            {"MeshRenderer", {{"Mesh", WheelMesh(wheels, SignOrOne(rest.x))}}}};
    }
    return root;
}

std::vector<std::string> VehicleTemplate::AddColliders(JsonValue& root) const
{
    std::vector<std::string> names;
    const auto add = [&](const std::string& name, const Vector3& min, const Vector3& max) {
        names.push_back(name);
        root["/" + name]["BoxCollider"] = {
            {"Size", ToJson(max - min)}, {"Center", ToJson((min + max) * 0.5f)}, {"Material", "physics/Car"}};
    };
    const Coachwork& c = _coachwork;
    const float w = c.HalfWidth(), belt = c.At(c.Greenhouse.Base.y).Belt, deck = c.Bed ? c.Bed->z : belt,
                roof = c.Greenhouse.RoofHalfWidth;
    // High enough to clear a kerb with the springs down.
    add("Hull", {-w, std::max(c.At(0.0f).Floor, 0.3f), c.Rear()}, {w, deck, c.Front()});
    add("Cabin", {-roof, deck, c.Greenhouse.Roof.x}, {roof, c.Greenhouse.Height, c.Greenhouse.Roof.y});
    if (c.Bed)
    {
        add("Cab", {-w, deck, c.Bed->y}, {w, belt, c.Front()});
        add("BedRight", {w - 0.12f, deck, c.Rear()}, {w, belt, c.Bed->y});
        add("BedLeft", {-w, deck, c.Rear()}, {0.12f - w, belt, c.Bed->y});
        add("Tailgate", {-w, deck, c.Rear()}, {w, belt, c.Bed->x});
    }
    return names;
}

JsonValue VehicleTemplate::Shadow() const
{
    return {
        {"scale", ToJson(Vector3(_coachwork.HalfWidth() * 2.0f + 1.0f, 1.0f, _coachwork.Front() - _coachwork.Rear() + 1.1f))}};
}

std::string VehicleTemplate::WheelMesh(std::string_view wheels, float side)
{
    const std::string name = fmt::format("{}_{}_{}", _name, wheels, side > 0.0f ? "right" : "left");
    if (!_wheelMeshes.contains(name))
        _wheelMeshes[name] = _models.Add(name, _coachwork.Wheel(wheels, side), Finish::CarPaint);
    return _wheelMeshes[name];
}

/// The light on the road ahead: bright down the middle, and fading to all sides.
Mesh VehicleTemplate::HeadlightBeam() const
{
    const std::array<Vector2, 5> along{{{-0.1f, 0.0f}, {1.0f, 0.42f}, {4.0f, 0.36f}, {8.0f, 0.14f}, {13.0f, 0.0f}}};
    const std::array<Vector2, 5> across{{{-1.0f, 0.0f}, {-0.5f, 1.0f}, {0.0f, 0.85f}, {0.5f, 1.0f}, {1.0f, 0.0f}}};
    const auto at = [&](size_t row, size_t column) {
        const Vector3 position(across[column].x * (1.1f + along[row].x * 0.33f), 0.17f, _coachwork.Front() + along[row].x);
        return Vertex{position, Axis::Up, {{1.0f, 0.93f, 0.72f}, along[row].y * across[column].y}};
    };
    Mesh beam;
    for (size_t row = 1; row < along.size(); row++)
        for (size_t column = 1; column < across.size(); column++)
            beam.Vertices.insert(beam.Vertices.end(), {at(row - 1, column - 1), at(row, column - 1), at(row, column),
                                                       at(row - 1, column - 1), at(row, column), at(row - 1, column)});
    return beam;
}
}
