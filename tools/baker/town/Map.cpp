// The picture of the town on the minimap and the world map: north is up.

#include "baker/kit/Json.h"
#include "baker/kit/Raster.h"
#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
constexpr int Pixels = 2048;
constexpr float Margin = 100.0f; // metres shown beyond the town's area

// The y is negated because SVG counts it downwards, while north must be up. The style is pasted in
// as attributes, so it has to bring its own quotes.
std::string Path(const Outline& points, std::string_view style, bool closed = true)
{
    std::string path = "<path d='";
    for (const Vector2& point : points)
        path += fmt::format("{}{:.1f} {:.1f}", &point == points.data() ? 'M' : 'L', point.x, -point.y);
    return fmt::format("{}{}' {}/>", path, closed ? "Z" : "", style);
}

// An open path would still be filled by default, hence the explicit lack of a fill. The width is
// in metres, like the points.
std::string Stroke(const Outline& points, std::string_view colour, float width)
{
    return Path(points, fmt::format("fill='none' stroke='{}' stroke-width='{}' stroke-linejoin='round'", colour, width), false);
}
}

void WriteMap(const Town& town, Bakery& bakery)
{
    const Plan& plan = town.Layout;
    const Rect shown = Rect::FromMinMax(plan.Area.Min() - Margin, plan.Area.Max() + Margin);
    // The view box is in metres, so everything below is drawn in the town's own coordinates. Its
    // top edge is the negated greatest y, to match the flip in `Path`.
    std::string svg = fmt::format("<svg xmlns='http://www.w3.org/2000/svg' width='{0}' height='{0}' viewBox='{1} {2} {3} {4}'>",
                                  Pixels, shown.X, -shown.YMax(), shown.Width, shown.Height);
    // Later shapes cover earlier ones, so the order from here on matters: water first, then land,
    // blocks, buildings and streets.
    svg += Path(Rectangle(shown), "fill='#5fb7d4'");
    for (size_t i = 0; i < plan.Borders.size(); i++)
    {
        const Vector2 from = plan.Borders[i].From, to = plan.Borders[(i + 1) % plan.Borders.size()].From,
                      along = Normalized(to - from);
        if (plan.Borders[i].Kind == "beach")
            svg += Path({from, to, to + RightOf(along) * BeachWidth, from + RightOf(along) * BeachWidth}, "fill='#f3dfa8'");
        if (plan.Borders[i].Kind == "hills")
        {
            // The size is added before one is taken off, as the unsigned index would otherwise
            // wrap round at the first border.
            const bool afterHills = plan.Borders[(i + plan.Borders.size() - 1) % plan.Borders.size()].Kind == "hills";
            // Where one stretch of hills follows another, it starts 101 m early, to fill the wedge
            // that would stay open between the two at an outward corner. The extra metre takes the
            // strip just past the picture's edge.
            const Vector2 start = from - along * (afterHills ? Margin + 1.0f : 0.0f), out = RightOf(along) * (Margin + 1.0f);
            // The strip also reaches a metre inwards, so that no sliver of water shows at the
            // seam; the land drawn next covers that part.
            svg += Path({start - RightOf(along), to - RightOf(along), to + out, start + out}, "fill='#7fae72'");
        }
    }
    svg += Path(plan.Land(), "fill='#a9cf8c'");
    // Only kerbs that run round in the positive direction enclose a block to fill; the others are
    // skipped.
    for (const Outline& kerb : town.Streets.Kerbs())
        if (SignedArea(kerb) > 0.0f)
        {
            // The middle of the block's bounds decides for the whole block, so a block across two
            // districts gets a single colour.
            const std::string& buildings = plan.DistrictAt(Extent(kerb).Center()).Buildings;
            svg += Path(kerb, buildings.empty()          ? "fill='#8cc67a'"
                              : buildings == "house"     ? "fill='#b7d79a'"
                              : buildings == "warehouse" ? "fill='#c5c8c0'"
                                                         : "fill='#e3d3b4'");
        }
    for (const Footpath& path : plan.Footpaths)
        svg += Stroke(path.Line.Points(), "#eadfc2", path.Width);
    for (const Site& site : plan.Sites)
        svg += Path(Rectangle(site.Area),
                    site.Entrances.empty() ? "fill='#f0e4c8'" : "fill='#aab2bd' stroke='#8993a1' stroke-width='1'");
    // The size is multiplied by a little under a half to give the radii: a pond 30 m across gets
    // 14.1 m, just inside its footprint.
    for (const Prop& prop : plan.Props)
        if (prop.Model == "pond")
            svg += Path(Ellipse(prop.Position, Extent(town.Footprint(prop)).Size() * 0.47f, 32), "fill='#5fb7d4'");
    for (const Outline& building : town.Buildings)
        svg += Path(building, "fill='#c4906f' fill-opacity='0.62'");
    // All streets are drawn once in the dark, wider form and then again in the light one.
    // Finishing the dark pass first keeps outlines from crossing the junctions and the mouths of
    // driveways.
    for (const auto& [colour, extra] : {std::pair{"#7c8696", 2.5f}, {"#fdfbf4", 0.0f}})
    {
        // A radius takes half of the extra, as a stroke's width spreads it over both sides: 1.25 m
        // each.
        for (const Junction& junction : town.Streets.Junctions())
            svg += Path(Ellipse(junction.Position, Vector2(6.5f + extra * 0.5f), 16), fmt::format("fill='{}'", colour));
        // Streets are drawn 15% wider than they are, to be easier to read: a half width of 4 m
        // gives 9.2 m, and 11.7 m with the outline.
        for (const Road& road : town.Streets.Roads())
            svg += Stroke(road.Line.Points(), colour, road.Owner->HalfWidth() * 2.3f + extra);
        for (const Site& site : plan.Sites)
            for (const Entrance& entrance : site.Entrances)
            {
                // A driveway is drawn straight from the nearest point of a street to the entrance.
                const RoadPoint foot = town.Streets.Nearest(entrance.Position);
                svg +=
                    Stroke({town.Streets.Roads()[foot.RoadIndex].Open.At(foot.Along), entrance.Position}, colour, 5.0f + extra);
            }
    }
    // Opaque, and of flat colours that 5, 6 and 5 bits show as well as a byte each, and better than blocks show its lettering.
    DrawSvg(svg + "</svg>").Write(bakery, "textures/town_map.ktx", {.Format = TextureFormat::Rgb565});
}
}
