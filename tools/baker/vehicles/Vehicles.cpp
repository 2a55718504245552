// The players' vehicles with their upgrades and icons, and the cars of the traffic.

#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/vehicles/Icons.h"
#include "baker/vehicles/VehicleTemplate.h"
#include "platform/base/Strings.h"

namespace Autoryn::Baker
{
namespace
{
constexpr int IconSize = 168;

class Workshop
{
public:
    explicit Workshop(Bakery& bakery) : _bakery(bakery), _library(bakery), _source(ReadJson(bakery, "art/vehicles/vehicles.json"))
    {
    }

    void Bake()
    {
        for (const auto& [skin, colours] : _source.at("skins").items())
        {
            _masks[skin] = DrawSvg(_bakery.ReadText(fmt::format("art/textures/{}.svg", skin)));
            // Skins are told apart by their main texture, though the mask alone gives them their pattern.
            Picture{1, 1, {255, 255, 255, 255}}.Write(_bakery, fmt::format("textures/{}_base.ktx", skin));
        }
        JsonValue holder;
        for (const auto& [id, profile] : _source.at("players").items())
        {
            BakePlayer(id, profile);
            holder["/" + id] = "Prefabs/Vehicles/" + id;
        }
        WriteJson(_bakery, "Prefabs/Vehicles.json", holder);
        BakeTraffic();
        AddPartIcons();
        _icons.Write(_bakery, "vehicles");
    }

private:
    Vector3 Rgb(const JsonValue& colour) const { return _library.GetPaint(colour.get<std::string>()).Rgb; }

    static std::string IconName(std::string_view type, std::string_view id, std::string_view name)
    {
        return fmt::format("upgrade_icon_{}_{}_{}", ToLower(type), id, name);
    }

    Mesh Part(const Coachwork& coachwork, const std::string& name, const std::string& place) const
    {
        if (place == "arches")
            return coachwork.Flares(0.085f, 0.11f, _library.GetPaint("plastic"));
        Mesh part;
        part.Append(_library.GetModel(name).Body, coachwork.Mount(place));
        return part;
    }

    void BakePlayer(const std::string& id, const JsonValue& profile)
    {
        const Coachwork coachwork(_library, profile, _source.at("faces"), Coachwork::Detail::Near);
        ModelFile models("models/vehicles/" + id);
        VehicleTemplate vehicle(coachwork, models, id);
        const JsonValue& colours = profile.at("colours");
        JsonValue root = vehicle.Drivable("Prefabs/VehicleBases/Player", coachwork.Body, "wheels_stock", profile.at("mass"));
        root["Vehicle"]["EngineSound"] = profile.at("engineSound");
        // Until a skin is installed it wears its first colour.
        WriteJson(_bakery, fmt::format("materials/vehicles/{}.json", id),
                  {{"Base", "materials/CarPaint"}, {"Values", {{"_Color", "#" + colours[0].get<std::string>()}}}});
        root["/Body"]["MeshRenderer"]["Materials"] = "materials/vehicles/" + id;
        WriteJson(_bakery, fmt::format("Prefabs/Vehicles/{}.json", id), root);

        const Mesh whole = coachwork.WithWheels("wheels_stock");
        _icons.Add({"cars_icon_" + id}, whole, {.Width = 480, .Height = 300, .Yaw = 232.0f, .FirstColor = Rgb(colours[0])});
        JsonValue upgrades;
        for (const auto& [skin, seconds] : _source.at("skins").items())
        {
            JsonValue fields = {
                {"Type", "Skin"}, {"Texture", fmt::format("textures/{}_base", skin)}, {"MaskTexture", "textures/" + skin}};
            for (size_t i = 0; i < colours.size(); i++)
            {
                fields["Colors"].push_back("#" + colours[i].get<std::string>());
                fields["SecondColor"].push_back("#" + seconds[i % seconds.size()].get<std::string>());
            }
            fields["ButtonColors"] = JsonValue(fields["Colors"]);
            upgrades[skin] = {{"layer", "Vehicles"}, {"SkinUpgrade", fields}};
            _icons.Add({IconName("Skin", id, skin)}, whole,
                       {216, IconSize, 228.0f, 28.0f, Rgb(colours[0]), Rgb(seconds[0]), &_masks.at(skin)});
        }
        for (const std::string wheels : _source.at("wheels"))
        {
            upgrades[wheels + "_set"] = vehicle.WheelSet(wheels);
            upgrades[wheels] = {{"layer", "Vehicles"},
                                {"WheelsUpgrade",
                                 {{"Type", "Wheels"}, {"WheelUpgrade", fmt::format("@Prefabs/Upgrades/{}/{}_set", id, wheels)}}}};
        }
        for (const auto& [type, slot] : _source.at("parts").items())
        {
            if (slot.contains("only") && (slot["only"] == "pickups") != coachwork.Bed.has_value())
                continue;
            for (const std::string name : slot.at("models"))
            {
                upgrades[name] = {{"layer", "Vehicles"}, {"BodyUpgrade", {{"Type", type}}}};
                if (!name.ends_with("_stock"))
                    upgrades[name]["MeshRenderer"]["Mesh"] =
                        models.Add(name, Part(coachwork, name, slot.at("at")), Finish::CarPaint);
            }
        }
        WriteJson(_bakery, fmt::format("Prefabs/Upgrades/{}.json", id), {{"templates", upgrades}});
        models.Write(_bakery);
    }

    /// Wheels and parts look much the same on every vehicle, so all share one picture. Stock parts keep their slot's drawn icon.
    void AddPartIcons()
    {
        const auto add = [&](const std::string& type, const std::string& name, Mesh mesh, float yaw) {
            std::vector<std::string> names;
            for (const auto& [id, profile] : _source.at("players").items())
                names.push_back(IconName(type, id, name));
            _icons.Add(names, std::move(mesh), {IconSize, IconSize, yaw, 22.0f, _library.GetPaint("red").Rgb});
        };
        const Coachwork sample(_library, _source.at("players").front(), _source.at("faces"), Coachwork::Detail::Near);
        for (const std::string wheels : _source.at("wheels"))
            add("Wheels", wheels, sample.Wheel(wheels, 1.0f), 245.0f);
        for (const auto& [type, slot] : _source.at("parts").items())
            for (const std::string name : slot.at("models"))
                if (slot.at("at") != "arches" && !name.ends_with("_stock"))
                    add(type, name, _library.GetModel(name).Body, 218.0f);
    }

    void BakeTraffic()
    {
        ModelFile models("models/vehicles/traffic");
        JsonValue driven, parked, links, parkedHolder;
        for (const auto& [name, profile] : _source.at("traffic").items())
        {
            const Coachwork coachwork(_library, profile, _source.at("faces"), Coachwork::Detail::Far);
            VehicleTemplate vehicle(coachwork, models, name);
            const JsonValue& colours = profile.at("colours");
            driven[name] = vehicle.Drivable("Prefabs/VehicleBases/Traffic", Painted(coachwork.Body, colours[0]), "wheels_plain",
                                            profile.at("mass"));
            driven[name]["Vehicle"]["VehicleTypes"] = JsonValue::array({profile.at("type")});
            links["/" + name]["VehicleResourceLink"] = {{"Path", "Prefabs/Traffic/" + name},
                                                        {"VehicleTypes", JsonValue::array({profile.at("type")})},
                                                        {"Length", Rounded(coachwork.Front() - coachwork.Rear())},
                                                        {"Width", Rounded(coachwork.HalfWidth() * 2.0f)},
                                                        {"WheelRadius", Rounded(coachwork.WheelRadius)}};
            for (size_t i = 0; i < colours.size(); i++)
            {
                const std::string variant = fmt::format("{}_{}", name, i + 1);
                parked[variant] = vehicle.Parked(Painted(coachwork.WithWheels("wheels_plain"), colours[i]),
                                                 static_cast<int>(i) + 1, profile.at("mass"));
                parkedHolder["/" + variant] = "Prefabs/Parked/" + variant;
            }
        }
        links["/Walker"]["VehicleResourceLink"] = {{"Path", "Prefabs/People/Walker"},
                                                   {"VehicleTypes", JsonValue::array({"Pedestrian"})},
                                                   {"Length", 0.6},
                                                   {"Width", 0.6}};
        WriteJson(_bakery, "Prefabs/Traffic.json", {{"templates", driven}});
        WriteJson(_bakery, "Prefabs/Parked.json", {{"templates", parked}});
        WriteJson(_bakery, "Prefabs/TrafficCars.json", links);
        WriteJson(_bakery, "Prefabs/ParkedCars.json", parkedHolder);
        models.Write(_bakery);
    }

    /// The colour goes into the vertices, where the pale tint that the traffic gives each car only varies it.
    Mesh Painted(Mesh mesh, const JsonValue& colour) const
    {
        mesh.Tint({.Rgb = Rgb(colour), .IsCoat = true});
        return mesh;
    }

    Bakery& _bakery;
    const Library _library;
    const JsonValue _source;
    std::map<std::string, Picture> _masks;
    Icons _icons;
};
}

void BakeVehicles(Bakery& bakery)
{
    Workshop(bakery).Bake();
}
}
