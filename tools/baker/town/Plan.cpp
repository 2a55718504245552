/*
 * Loads the town's plan from JSON in the constructor and then answers questions about heights,
 * districts and the outline of the land. Each helper turns one kind of entry into its structure;
 * keys read with `at` must be present, while those read with `value` fall back to a default.
 * Heights depend on x alone, and the test for level ground builds on them. Several lists carry
 * meaning in their order: the profile, the borders and the districts.
 */
#include "baker/town/Plan.h"

#include "baker/kit/Json.h"

namespace Autoryn::Baker
{
namespace
{
using Names = std::vector<std::string>;

// Serves both for lines, where the order of the points counts, and for plain lists of separate
// places.
Outline ToOutline(const JsonValue& points)
{
    Outline outline;
    for (const JsonValue& point : points)
        outline.push_back(ToVector2(point));
    return outline;
}

District ReadDistrict(const std::string& name, const JsonValue& json)
{
    // These values are matched to the members by position, so they must keep the order in which
    // `District` declares them; the rest are set by name below.
    District district{name,
                      ToRect(json.at("area")),
                      json.at("ground"),
                      json.value("buildings", ""),
                      json.value("walls", Names()),
                      json.value("roofs", Names()),
                      json.value("shops", Names()),
                      json.at("lamp"),
                      json.at("furniture")};
    for (const auto& [model, density] : json.at("scatter").items())
        district.Scatter.emplace_back(model, density);
    district.Pavement = json.at("pavement");
    district.Kerb = json.value("kerb", "kerb");
    district.Strip = json.at("strip");
    // An empty name means that nothing hangs over the district's streets.
    district.Overhead = json.value("overhead", "");
    district.Crowd = json.value("crowd", 0.0f);
    return district;
}

Site ReadSite(const std::string& name, const JsonValue& json)
{
    Site site{name, ToRect(json.at("area")), json.at("surface"), json.value("edge", "")};
    site.Hub = json.contains("hub") ? ToVector2(json["hub"]) : site.Area.Center();
    // Gates come before open entrances in the list, and either key may be missing. A site with
    // neither has no entrances at all.
    for (const bool gated : {true, false})
        for (const JsonValue& point : json.value(gated ? "gates" : "entrances", JsonValue::array()))
            site.Entrances.push_back({ToVector2(point), gated});
    for (const JsonValue& row : json.value("bays", JsonValue::array()))
        site.Bays.push_back({ToVector2(row.at("from")), ToVector2(row.at("to")), row.at("heading"), row.value("parked", 0.0f)});
    return site;
}

/// [model, x, z, heading, tint, count, step x, step z], which may end after z, the heading or the tint.
void ReadProps(const JsonValue& list, std::vector<Prop>& props)
{
    for (const JsonValue& entry : list)
    {
        Prop prop{entry.at(0), {entry.at(1).get<float>(), entry.at(2).get<float>()}};
        if (entry.size() > 3)
            prop.Heading = entry[3];
        if (entry.size() > 4)
            prop.Tint = entry[4];
        props.push_back(prop);
        // The count includes the first prop, and each copy moves on from the one before: x = 10, a
        // count of 4 and a step of 5 give 10, 15, 20 and 25. Both steps are needed once the count
        // is above one.
        for (int i = 1; entry.size() > 5 && i < entry[5].get<int>(); i++)
        {
            prop.Position += Vector2(entry.at(6).get<float>(), entry.at(7).get<float>());
            props.push_back(prop);
        }
    }
}
}

Plan::Plan(const Bakery& bakery)
{
    const JsonValue json = ReadJson(bakery, "art/town/plan.json");
    Name = json.at("name");
    Area = ToRect(json.at("area"));
    SeaLevel = json.at("seaLevel");
    Profile = ToOutline(json.at("profile"));
    Signals = ToOutline(json.at("signals"));
    Strolls = ToOutline(json.at("strolls"));
    ParkingPlaces = ToOutline(json.at("parkingPlaces"));
    Docks = ToOutline(json.at("docks"));
    for (const JsonValue& id : json.value("quietKerbs", JsonValue::array()))
        QuietKerbs.push_back(id);
    Tints = json.at("tints");
    for (const JsonValue& area : json.value("clearways", JsonValue::array()))
        Clearways.push_back(ToRect(area));
    // A border is written as x, z and kind, so its start is read from the first two elements of
    // the same array.
    for (const JsonValue& border : json.at("borders"))
        Borders.push_back({ToVector2(border), border.at(2)});
    // The file marks the exception, so a street that says nothing about being narrow gets true
    // here.
    for (const JsonValue& street : json.at("streets"))
        Streets.push_back(
            {Polyline::Rounded(ToOutline(street.at("path")), street.value("bend", 45.0f)), !street.value("narrow", false)});
    for (const JsonValue& path : json.at("footpaths"))
        Footpaths.push_back({Polyline::Rounded(ToOutline(path.at("path")), 20.0f), path.at("width"), path.at("surface")});
    for (const auto& [name, district] : json.at("districts").items())
        Districts.push_back(ReadDistrict(name, district));
    for (const auto& [name, site] : json.at("sites").items())
    {
        Sites.push_back(ReadSite(name, site));
        ReadProps(site.value("props", JsonValue::array()), Props);
    }
    // Props of the sites come first in the list and those of the town after them.
    ReadProps(json.at("props"), Props);
}

float Plan::HeightAt(const Vector2& point) const
{
    // Finds the first point beyond x, searching only between the second and the last but one. The
    // result is thus at least the second point and at most the last, so the point before it always
    // exists. With points at 0, 100 and 200, an x of 150 ends the search at 200 and is
    // interpolated from 100. The profile needs at least two points, in rising order of x.
    const auto next =
        std::ranges::upper_bound(Profile.begin() + 1, Profile.end() - 1, point.x, {}, [](const Vector2& p) { return p.x; });
    return Lerp(next[-1].y, next->y, InverseLerp(next[-1].x, next->x, point.x));
}

bool Plan::IsFlat(const Vector2& point, float radius) const
{
    // Compares the heights a radius to either side in x, to within a millimetre; the offset in the
    // other direction has no effect.
    return std::abs(HeightAt(point - radius) - HeightAt(point + radius)) < 0.001f;
}

const District& Plan::DistrictAt(const Vector2& point) const
{
    // The first district that contains the point wins where areas overlap. The search stops short
    // of the last one, which therefore takes every point that no other claims; the list must not
    // be empty.
    return *std::find_if(Districts.begin(), Districts.end() - 1,
                         [&](const District& district) { return district.Area.Contains(point); });
}

// Corner i is the start of border i, and `BuildSea` relies on this to find the kind of each edge.
Outline Plan::Land() const
{
    Outline land;
    for (const Border& border : Borders)
        land.push_back(border.From);
    return land;
}
}
