// The buildings that line the streets. Each is modelled with its front wall on z = 0, looking towards +z.

#include "baker/town/Town.h"
#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
constexpr float Storey = 2.9f;
constexpr float Foundation = 1.2f; // walls reach this far down, for slopes

/// One building in the making.
class Builder
{
public:
    // Members are initialised in the order of their declaration, so wall, roof and accent are
    // picked in that order, before any choice about the building itself. Moving the fields would
    // reorder the picks.
    Builder(Town& town, const District& district, const Vector2& size)
        : _town(town), _district(district), _width(size.x), _depth(size.y), _wall(town.Kit.GetPaint(town.Pick(district.Walls))),
          _roof(town.Kit.GetPaint(town.Pick(district.Roofs))), _accent(town.Kit.GetPaint(town.Pick(town.Layout.Tints)))
    {
    }

    // Two storeys give a height of 6.1 to 6.6. The ground floor's front is left out of the first
    // row of windows because either the shop or a row with a door in its middle fills it.
    Model Townhouse()
    {
        const int storeys = _town.Chance(0.4f) ? 3 : 2;
        const float height = Storey * static_cast<float>(storeys) + _town.Dice.Range(0.3f, 0.8f);
        const bool hasShop = _town.Chance(0.6f);
        Walls(height);
        Windows(Front(), _width, 1, storeys, _town.Chance(0.6f) ? "window_shutters" : "window_sill",
                _town.Chance(0.4f) ? "balcony" : "");
        Windows(Back(), _width, 0, storeys, "window_plain");
        for (const float side : {-1.0f, 1.0f})
            Windows(Side(side), _depth, 1, storeys, "window", {}, 5.0f);
        if (hasShop)
            Shop();
        else
            Windows(Front(), _width, 0, 1, "window_sill", "door");
        if (_town.Chance(0.28f))
            FlatRoof(height, {"aircon", "skylight", "water_tank", "roof_terrace", "solar_panel", "roof_door"});
        else
            PitchedRoof(height, _town.Dice.Range(2.0f, 2.7f), _town.Chance(0.3f) ? 3.0f : 0.0f, 0.1f);
        return _model;
    }

    Model Hotel()
    {
        const int storeys = _town.Chance(0.6f) ? 3 : 2;
        const float height = Storey * static_cast<float>(storeys) + 0.5f;
        Walls(height);
        // Starts at storey 1, as Shop fills the front's ground floor.
        Windows(Front(), _width, 1, storeys, "balcony_glass");
        Windows(Back(), _width, 0, storeys, "window_plain");
        for (const float side : {-1.0f, 1.0f})
            Windows(Side(side), _depth, 0, storeys, "window_sill");
        Shop();
        if (_town.Chance(0.3f))
            PitchedRoof(height, 2.2f, 5.0f, 0.6f);
        else
            FlatRoof(height, {"roof_terrace", "roof_pool", "roof_terrace", "aircon", "roof_door", "solar_panel"});
        return _model;
    }

    Model House()
    {
        const int storeys = _town.Chance(0.45f) ? 2 : 1;
        const float height = Storey * static_cast<float>(storeys) + 0.2f;
        const char* window = _town.Chance(0.6f) ? "window_shutters" : "window_sill";
        Walls(height);
        // The ground floor has its own call so that the porch isn't repeated above. LayOutGarden
        // works out the middle bay again to lead the path to it. With a single storey the next
        // call covers an empty range.
        Windows(Front(), _width, 0, 1, window, "porch");
        Windows(Front(), _width, 1, storeys, window);
        Windows(Back(), _width, 0, storeys, "window_plain");
        for (const float side : {-1.0f, 1.0f})
            Windows(Side(side), _depth, 0, storeys, "window");
        PitchedRoof(height, _town.Dice.Range(2.0f, 2.8f), _town.Chance(0.55f) ? 3.2f : 0.0f, 0.5f);
        return _model;
    }

    // The doors' spacing of 7 metres is matched in BuildOn, which puts goods between them.
    Model Warehouse()
    {
        const float height = _town.Dice.Range(5.0f, 6.5f), rise = 1.6f;
        Walls(height);
        Windows(Front(), _width, 0, 1, "roller_door", "", 7.0f);
        for (const auto& [wall, length] : {std::pair{Back(), _width}, {Side(1.0f), _depth}, {Side(-1.0f), _depth}})
            Windows(wall, length, 1, 2, "window_strip", "", 5.0f);
        Sign(height - 0.9f);

        // Ribbed sheets, some of them glazed.
        const int sheets = RoundToInt(_width / 1.3f);
        for (const float side : {-1.0f, 1.0f})
        {
            // Here up runs from 0 at the eaves to 1 at the ridge, and side chooses the back or
            // front slope. The eaves stand 0.3 out from the walls.
            const auto at = [&](int sheet, float up, float lift = 0.0f) {
                return Vector3((_width + 0.6f) * (static_cast<float>(sheet) / static_cast<float>(sheets) - 0.5f),
                               height + rise * up + lift, -_depth * 0.5f + side * (_depth * 0.5f + 0.3f) * (1.0f - up));
            };
            for (int i = 0; i < sheets; i++)
            {
                _model.Body.AddFacing({at(i, 0), at(i + 1, 0), at(i + 1, 1), at(i, 1)}, Axis::Up,
                                      _roof.Shaded(i % 2 == 0 ? 1.0f : 0.92f));
                // Glazes sheets 2, 6, 10 and so on, but not the last one. The lift of 0.04 keeps
                // the glass from lying in the same plane as the sheet below it.
                if (i % 4 == 2 && i + 1 < sheets)
                    _model.Trim.AddFacing(
                        {at(i, 0.3f, 0.04f), at(i + 1, 0.3f, 0.04f), at(i + 1, 0.8f, 0.04f), at(i, 0.8f, 0.04f)}, Axis::Up,
                        _town.Kit.GetPaint("rooflight"));
            }
            // The triangle closes the end wall between the top of the walls and the ridge.
            const float x = side * _width * 0.5f;
            _model.Body.AddFacing({{x, height, 0.0f}, {x, height, -_depth}, {x, height + rise, -_depth * 0.5f}},
                                  Axis::Right * side, _wall);
            Add("roof_vent", Placed({x * 0.5f, height + rise - 0.15f, -_depth * 0.5f}));
        }
        _model.AddSolid("Concrete", {0.0f, height, -_depth * 0.5f}, {_width + 0.6f, rise, _depth + 0.6f});
        return _model;
    }

private:
    // These three put a part at the foot of a wall's middle and turn it outwards, so parts can be
    // modelled facing +z like the building.
    Matrix4 Front() const { return Placed({}); }
    Matrix4 Back() const { return Placed({0.0f, 0.0f, -_depth}, 180.0f); }
    Matrix4 Side(float side) const { return Placed({side * _width * 0.5f, 0.0f, -_depth * 0.5f}, side * 90.0f); }

    /// A part of the library in the accent colour. Its windows are lit at night, or not, by chance.
    void Add(std::string_view name, const Matrix4& matrix, float litShare = 0.55f)
    {
        Model part = _town.Kit.GetModel(name).Tinted(_accent);
        // One draw serves the whole part, so its panes are all equally bright or all dark. The
        // glow travels in the alpha of window vertices.
        const float glow = _town.Chance(litShare) ? _town.Dice.Range(0.6f, 1.0f) : 0.0f;
        for (Mesh* mesh : {&part.Body, &part.Trim})
            for (Vertex& vertex : mesh->Vertices)
                if (vertex.Surface.Material == Finish::Window)
                    vertex.Surface.Alpha = glow;
        _model.Append(part, matrix);
    }

    // The outline of the walls at height y, moved outwards by `out` on each side, or inwards when
    // it is negative.
    Ring Outside(float y, float out) const
    {
        return Lifted(Rectangle({0.0f, -_depth * 0.5f}, Vector2(_width, _depth) + 2.0f * out), y);
    }

    // Painted wall starts at 0.5 above a stone base that goes down to the foundation. It is shaded
    // as a mesh of its own, so that Ground doesn't touch the stone. The solid covers both.
    void Walls(float height)
    {
        Mesh walls;
        walls.AddLoft({Outside(0.5f, 0.0f), Outside(height, 0.0f)}, _wall, false);
        walls.Ground(height, 0.84f);
        _model.Body.Append(walls);
        _model.Body.AddLoft({Outside(-Foundation, 0.0f), Outside(0.5f, 0.0f)}, _town.Kit.GetPaint("stone*0.8"), false);
        _model.AddSolid("Concrete", {0.0f, -Foundation, -_depth * 0.5f}, {_width, height + Foundation, _depth});
    }

    /// Storeys `from` up to but excluding `to`. The middle bay gets `middle` if there is one.
    void Windows(const Matrix4& wall, float length, int from, int to, std::string_view part, std::string_view middle = {},
                 float spacing = 3.0f)
    {
        // A wall of 10.5 at a spacing of 3 has three bays, centred at -3.5, 0 and 3.5. A wall
        // shorter than the spacing still gets one. With an even number the middle bay is the one
        // just past the centre.
        const int bays = std::max(FloorToInt(length / spacing), 1);
        for (int storey = from; storey < to; storey++)
            for (int bay = 0; bay < bays; bay++)
                Add(bay == bays / 2 && !middle.empty() ? middle : part,
                    wall * Placed({length * ((static_cast<float>(bay) + 0.5f) / static_cast<float>(bays) - 0.5f),
                                   Storey * static_cast<float>(storey), 0.0f}));
    }

    // The board grows with the name's length in bytes: six give 0.55 * 6 + 0.7 = 4 metres. The
    // lettering sits 0.02 in front of the board's face, so the two don't share a plane.
    void Sign(float y)
    {
        const std::string& name = _town.Pick(_district.Shops);
        _model.Trim.AddBox({0.0f, y - 0.4f, 0.1f}, {0.55f * static_cast<float>(name.size()) + 0.7f, 0.8f, 0.2f},
                           _accent.Shaded(0.7f));
        _model.Trim.Append(_town.Kit.Lettering(name, 0.58f, _town.Kit.GetPaint("sign_light")), Placed({0.0f, y, 0.22f}));
    }

    void Shop()
    {
        // A front of 12 metres has four bays, 2.9 apart, centred at -4.35, -1.45, 1.45 and 4.35. A
        // front under 3 metres would have none, but the kinds with a shop are at least 9 wide.
        const int bays = FloorToInt(_width / 3.0f);
        const bool isStriped = _town.Chance(0.5f);
        for (int bay = 0; bay < bays; bay++)
        {
            const Matrix4 place = Placed({(static_cast<float>(bay) - static_cast<float>(bays - 1) * 0.5f) * 2.9f, 0.0f, 0.0f});
            // The lit share of 1 overrides the usual chance, so that shop fronts glow at night.
            Add(bay == bays / 2 ? "shop_door" : "shop_window", place, 1.0f);
            Add(isStriped ? "awning_striped" : "awning", place);
        }
        // The camera looks down, so a plain awning carries the name; a striped one leaves it to a board above.
        if (isStriped)
            Sign(3.15f);
        else
            _model.Trim.Append(_town.Kit.Lettering(_town.Pick(_district.Shops), 0.85f, _town.Kit.GetPaint("sign_light")),
                               Compose({0.0f, 2.48f, 0.66f}, FromEuler(-69.0f, 0.0f, 0.0f)));
    }

    void FlatRoof(float height, const std::vector<std::string>& clutter)
    {
        // The parapet rises 0.35 above the deck. The loft below follows its profile: out to the
        // cornice, up, inwards over the top and down to the deck.
        const float top = height + 0.45f, deck = height + 0.1f;
        _model.Body.AddLoft({Outside(height - 0.1f, 0.0f), Outside(height, 0.15f), Outside(top, 0.15f), Outside(top, -0.3f),
                             Outside(deck, -0.3f)},
                            _town.Kit.GetPaint("trim"), false);
        const Paint felt = _town.Kit.GetPaint(_town.Chance(0.5f) ? "roof_deck" : "roof_felt");
        // A darker strip of felt, 0.3 wide, runs along the foot of the parapet.
        _model.Body.AddLoft({Outside(deck, -0.3f), Outside(deck, -0.6f)}, felt.Shaded(0.86f), false);
        _model.Body.AddFacing(Outside(deck, -0.6f), Axis::Up, felt);
        _model.AddSolid("Concrete", {0.0f, height, -_depth * 0.5f}, {_width + 0.3f, top - height, _depth + 0.3f});
        // Divides the deck into cells of at least 4.2 metres: a width of 13 gives two columns,
        // centred at -3.05 and 3.05. A side under 5 metres gives zero, and then the loops place
        // nothing and don't reach the division.
        const float columns = std::floor((_width - 0.8f) / 4.2f), rows = std::floor((_depth - 0.8f) / 4.2f);
        for (float column = 0.0f; column < columns; column++)
            for (float row = 0.0f; row < rows; row++)
                if (_town.Chance(0.65f))
                {
                    const std::string& thing = _town.Pick(clutter);
                    Add(thing, Placed({(_width - 0.8f) * ((column + 0.5f) / columns - 0.5f), deck,
                                       -0.4f - (_depth - 0.8f) * (row + 0.5f) / rows},
                                      90.0f * static_cast<float>(_town.Dice.Next(4))));
                }
    }

    /// The ridge runs along the front. With `hip` its ends slope too, over that many metres; without, they are gables.
    void PitchedRoof(float height, float rise, float hip, float verge)
    {
        const int courses = 7;
        // A hipped roof overhangs its ends by at least 0.25, as its eaves run all the way round.
        // The hip has to stay below halfWidth, or the ridge would have no length.
        const float eaves = 0.5f, halfDepth = _depth * 0.5f + eaves,
                    halfWidth = _width * 0.5f + (hip > 0.0f ? std::max(verge, 0.25f) : verge);
        // The roof's outline at a share of its rise. Depth shrinks to nothing at the ridge, while
        // each end draws in by the hip: a half width of 6.25 with a hip of 3 leaves a ridge from
        // -3.25 to 3.25.
        const auto ring = [&](float up, float lift = 0.0f) {
            return Lifted(Rectangle({0.0f, -_depth * 0.5f}, Vector2(halfWidth - hip * up, halfDepth * (1.0f - up)) * 2.0f),
                          height + rise * up + lift);
        };
        _model.Body.AddLoft({Outside(height - 0.3f, 0.0f), ring(0.0f, -0.16f), ring(0.0f)}, _town.Kit.GetPaint("trim"), false);
        // Only the driving camera reaches a roof: as a box up to the ridge, over the eaves, it keeps in front of it.
        _model.AddSolid("Concrete", {0.0f, height - 0.16f, -_depth * 0.5f}, {halfWidth * 2.0f, rise + 0.16f, halfDepth * 2.0f});
        for (int course = 0; course < courses; course++)
        {
            // Each course of tiles darkens towards the one that overlaps it.
            const Ring low = ring(static_cast<float>(course) / courses), high = ring(static_cast<float>(course + 1) / courses);
            const Paint tiles = _roof.Shaded(_town.Dice.Range(0.98f, 1.04f));
            for (size_t side = 0; side < 4; side++)
            {
                // Sides 0 and 2 are the long slopes, 1 and 3 the ends. Without a hip the ends are
                // upright and get the wall's paint, unshaded.
                const bool isGable = hip == 0.0f && side % 2 == 1;
                Mesh face;
                face.AddPolygon({low[side], high[side], high[(side + 1) % 4], low[(side + 1) % 4]}, isGable ? _wall : tiles);
                // The ring gives its four corners the same height, so an exact comparison finds
                // the upper edge, provided that AddPolygon leaves positions as they are.
                for (Vertex& vertex : face.Vertices)
                    if (!isGable && vertex.Position.y == high[0].y)
                        vertex.Surface.Rgb *= 0.87f;
                _model.Body.Append(face);
            }
        }
        // At the top the ring has collapsed to a line, so corners 0 and 1 are the two ends of the
        // ridge.
        const Ring ridge = ring(1.0f), foot = ring(0.0f);
        _model.Trim.AddBeam(ridge[0], ridge[1], 0.24f, _roof.Shaded(1.12f));
        // With a hip these beams cap the sloping edges in the roof's colour; without one they edge
        // the gables in trim.
        for (size_t corner = 0; corner < 4; corner++)
            _model.Trim.AddBeam(foot[corner], ridge[corner], 0.2f, hip > 0.0f ? _roof.Shaded(1.12f) : _town.Kit.GetPaint("trim"));

        // How far from the middle things may stand, 1 metre short of the ridge's end. It must stay
        // positive: a townhouse 9 wide with a hip of 3 has 4.75 - 3 - 1 = 0.75.
        const float span = halfWidth - hip - 1.0f;
        const auto onSlope = [&](float x, float up, float side) {
            return Vector3(x, height + rise * up, -_depth * 0.5f + side * halfDepth * (1.0f - up));
        };
        Add("chimney", Placed(onSlope(_town.Dice.Range(-span, span), 0.72f, -1.0f)));
        const char* opening = _town.Chance(0.5f) ? "dormer" : "roof_window";
        // A roof window is tilted to lie along the slope, about 23.5 degrees for a rise of 2.5
        // over 5.75, while a dormer stays upright.
        const float pitch = std::atan2(rise, halfDepth) * RadiansToDegrees;
        if (_town.Chance(0.75f))
            for (const float x : span > 2.5f ? std::vector{-span * 0.55f, span * 0.55f} : std::vector{0.0f})
            {
                Model part = _town.Kit.GetModel(opening).Tinted(_roof);
                _model.Append(part, Compose(onSlope(x, 0.36f, 1.0f),
                                            FromEuler(opening == std::string_view("dormer") ? 0.0f : pitch, 0.0f, 0.0f)));
            }
    }

    Town& _town;
    const District& _district;
    float _width;
    float _depth;
    Paint _wall;
    Paint _roof;
    Paint _accent;
    // Grows with each call and is returned as a copy, so a builder serves for a single building.
    Model _model;
};

struct Kind
{
    Vector2 Widths; // of the plot along the street: least and most
    float Depth;
    // Zero also means that neighbours stand wall to wall, for which LineWithBuildings demands a
    // straighter street.
    float Gap;     // between neighbouring plots
    float Setback; // from the pavement to the building
    // Called to make the model, and compared in BuildOn to tell which extras the plot gets.
    Model (Builder::*Build)();
};

// The keys are the values allowed in a district's Buildings. Another name stops the bake, while an
// empty one leaves the land free.
const std::map<std::string, Kind> Kinds = {
    {"townhouse", {{9.0f, 13.0f}, 10.5f, 0.0f, 0.0f, &Builder::Townhouse}},
    {"hotel", {{14.0f, 20.0f}, 14.0f, 2.0f, 1.6f, &Builder::Hotel}},
    {"house", {{19.0f, 23.0f}, 20.0f, 1.0f, 3.4f, &Builder::House}},
    {"warehouse", {{20.0f, 30.0f}, 19.0f, 3.0f, 2.2f, &Builder::Warehouse}},
};

/// A piece of land whose front edge is on a pavement. Its own x runs along the street and its z towards it.
struct Plot
{
    // The middle of the front edge. The land lies behind it, at negative z.
    Vector2 Front;
    float Heading;
    Vector2 Size;

    Vector2 At(float x, float z) const { return Front + RightOf(DirectionOf(Heading)) * x + DirectionOf(Heading) * z; }
    Outline Area(float x, float z, const Vector2& size) const { return Rectangle(At(x, z), size, Heading); }
};

void LayOutGarden(Town& town, const Plot& plot, const Vector2& house, float houseX, float setback)
{
    // The drive goes on the side away from the house: with houseX = 2.6 on a plot 22 wide, side is
    // -1 and driveX is -8.2.
    const float half = plot.Size.x * 0.5f, side = -SignOrOne(houseX), driveX = side * (half - 2.8f);
    // Finds the porch as Windows places it. A house 12.5 wide has four bays, so its middle bay
    // lies half a bay, 1.56, off the centre; an odd number needs no shift. The 3 here must match
    // the default spacing there.
    const float doorX = houseX + (FloorToInt(house.x / 3.0f) % 2 == 0 ? house.x / std::floor(house.x / 3.0f) * 0.5f : 0.0f);
    town.LayPolygon(plot.Area(0.0f, -plot.Size.y * 0.5f, plot.Size), KerbHeight - 0.004f,
                    town.Kit.GetPaint("garden").Shaded(town.Dice.Range(0.92f, 1.05f)));
    // The drive and the path lie 14 millimetres above the lawn, so that they cover it without
    // flickering.
    town.LayPolygon(plot.Area(driveX, -2.4f, {3.4f, 5.6f}), KerbHeight + 0.01f, town.Kit.GetPaint("drive"));
    town.LayPolygon(plot.Area(doorX, -setback * 0.5f + 0.2f, {1.3f, setback + 0.4f}), KerbHeight + 0.01f,
                    town.Kit.GetPaint("drive"));
    town.Place({"carport", plot.At(driveX, -7.6f), plot.Heading});

    const std::string fence = town.Pick(std::vector<std::string>{"hedge", "picket_fence", "garden_wall"});
    // The front fence leaves 1.8 metres open for the path and ends 1.9 short of the drive's
    // middle, which keeps the way from there to the plot's edge open.
    town.Fence(fence, plot.At(-side * half, -0.5f), plot.At(doorX - side * 0.9f, -0.5f));
    town.Fence(fence, plot.At(doorX + side * 0.9f, -0.5f), plot.At(driveX - side * 1.9f, -0.5f));
    town.Fence("hedge_long", plot.At(half, -0.5f), plot.At(half, -plot.Size.y));
    town.Fence("hedge_long", plot.At(half, -plot.Size.y), plot.At(-half, -plot.Size.y));

    town.Place({town.Pick(std::vector<std::string>{"tree_small", "tree_blossom", "bush", "tree_cypress"}),
                plot.At(-side * (half - 1.6f), -2.0f)});
    town.Place({"flowers", plot.At(doorX + side * 2.2f, -2.1f), plot.Heading});
    const Vector2 yard = plot.At(houseX, -plot.Size.y + 4.2f);
    // A pool, patio or vegetable bed needs level ground, so a sloping yard gets a tree.
    town.Place({town.Layout.IsFlat(yard, 4.0f)
                    ? town.Pick(std::vector<std::string>{"pool", "patio", "vegetable_bed", "tree_round"})
                    : "tree_round",
                yard, plot.Heading});
    town.Place({town.Chance(0.5f) ? "shed" : "tree_small", plot.At(driveX, -plot.Size.y + 3.0f), plot.Heading});
}

void BuildOn(Town& town, const Plot& plot, const District& district, const Kind& kind)
{
    const bool hasGarden = kind.Build == &Builder::House;
    // A house leaves 9.5 metres of its plot's width free. On a plot of 21 it is 11.5 wide and,
    // shifted by 2.6, leaves 7.35 for the drive and 2.15 on the other side. Other kinds fill the
    // width.
    const Vector2 size =
        hasGarden ? Vector2{plot.Size.x - 9.5f, town.Dice.Range(7.5f, 9.0f)} : Vector2(plot.Size.x, plot.Size.y - kind.Setback);
    const float x = !hasGarden ? 0.0f : town.Chance(0.5f) ? 2.6f : -2.6f;
    Builder builder(town, district, size);
    town.Stand((builder.*kind.Build)(), Placed(town.Layout.OnGround(plot.At(x, -kind.Setback), KerbHeight), plot.Heading));

    const Outline walls = plot.Area(x, -kind.Setback - size.y * 0.5f, size);
    town.Buildings.push_back(walls);
    if (hasGarden)
        LayOutGarden(town, plot, size, x, kind.Setback);
    else
        town.LayPolygon(plot.Area(0.0f, -kind.Setback * 0.5f, {plot.Size.x, kind.Setback + 1.0f}), KerbHeight - 0.005f,
                        town.Kit.GetPaint("drive"));
    if (kind.Build == &Builder::Warehouse)
        for (float bay = 1.0f, bays = std::floor(plot.Size.x / 7.0f); bay < bays; bay++)
            town.Place({town.Pick(std::vector<std::string>{"crates", "barrels", "pallets", "skip", "forklift"}),
                        plot.At(plot.Size.x * (bay / bays - 0.5f), -1.2f), plot.Heading});
    if (kind.Build == &Builder::Hotel)
        for (const float side : {-1.0f, 1.0f})
            town.Place({town.Chance(0.5f) ? "menu_board" : "planter", plot.At(side * plot.Size.x * 0.36f, -0.2f), plot.Heading});
    // Claims the whole plot, garden included, so that the IsFree test in LineWithBuildings turns
    // down later plots that would overlap it.
    town.Plots.Claim(plot.Area(0.0f, -plot.Size.y * 0.5f, plot.Size));
}

/// Builds on the left of the line wherever there is room.
void LineWithBuildings(Town& town, const Polyline& frontage)
{
    for (float along = 0.0f; along < frontage.Length(); along += 0.5f)
    {
        const District& district = town.Layout.DistrictAt(frontage.At(along));
        if (district.Buildings.empty())
            continue;
        if (!Kinds.contains(district.Buildings))
            Fail("Unknown kind of building \"{}\"", district.Buildings);
        const Kind& kind = Kinds.at(district.Buildings);
        // A random width is tried first, then the kind's smallest, which may still fit where the
        // first didn't. If neither does, the search moves on by half a metre.
        for (const float width : {town.Dice.Range(kind.Widths.x, kind.Widths.y), kind.Widths.x})
        {
            const Vector2 from = frontage.At(along), to = frontage.At(along + width);
            // The plot stands on the chord between the two points and faces right of the line,
            // towards the street.
            const Plot plot{(from + to) * 0.5f, HeadingOf(RightOf(to - from)), {width, kind.Depth}};
            // Compares the directions at both ends as a cosine: detached kinds accept a bend of
            // about 18 degrees, wall-to-wall ones less than 2, since a bend would open wedges
            // between them.
            const bool isStraight =
                Dot(frontage.DirectionAt(along), frontage.DirectionAt(along + width)) > (kind.Gap > 0.0f ? 0.95f : 0.9995f);
            // The tested area is 0.6 smaller each way and set back by 0.5, so plots that merely
            // touch don't block one another.
            if (isStraight && town.Plots.IsFree(plot.Area(0.0f, -kind.Depth * 0.5f - 0.5f, plot.Size - 0.6f)))
            {
                BuildOn(town, plot, district, kind);
                // The loop adds the missing 0.5 itself, so the next plot starts exactly one width
                // and gap further on.
                along += width + kind.Gap - 0.5f;
                break;
            }
        }
    }
}
}

void BuildHouses(Town& town)
{
    for (const Outline& kerb : town.Streets.Kerbs())
    {
        // The frontage lies just behind the pavement. Kerbs must run with the block's inside on
        // their left, as that is where buildings go.
        Outline frontage = Inset(kerb, PavementWidth + 0.1f);
        // Repeats the first point so that the line also covers the last side of the block.
        frontage.push_back(frontage.front());
        LineWithBuildings(town, Polyline(frontage));
    }
}
}
