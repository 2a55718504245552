/*
 * Turns the lines of the shapes files into a palette, glyphs and models. The constructor feeds the
 * files to Load in sorted order; Load parses each line into a Statement and either stores a colour
 * or glyph, opens a model, or lets Build make a part, which it appends to the open model once for
 * each placement. Names are looked up among what has been loaded so far, so a definition must come
 * before its use, in an earlier line or an earlier file. After construction the public methods
 * only read.
 */
#include "baker/kit/Library.h"

#include "baker/Bakery.h"
#include "platform/base/Color.h"
#include "platform/base/Error.h"

#include <charconv>
#include <sstream>

namespace Autoryn::Baker
{
namespace
{
// The whole text has to be a number: "2.5" parses, while "2.5m" and an empty text give nothing.
std::optional<float> ParseNumber(std::string_view text)
{
    float value = 0.0f;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size() ? std::optional(value) : std::nullopt;
}

/// A block whose top may be smaller than its bottom and moved aside, with its upper and upright edges cut by `bevel`.
Mesh Block(const Vector3& size, const Vector2& taper, const Vector2& shift, float bevel, const Paint& paint)
{
    // Makes the outline at height y, drawn in by `inset` on all sides. Since t runs from 0 at the
    // bottom to 1 at the top, taper and shift take effect gradually: a block 2 wide with a taper
    // of 0.5 has a half width of 1 below and 0.5 above. The height must not be 0, as it divides y.
    const auto ring = [&](float y, float inset) {
        const float t = y / size.y;
        const Vector2 half = ToXZ(size) * Lerp(Vector2(1.0f), taper, t) * 0.5f - inset;
        if (bevel <= 0.0f)
            return Lifted(Rectangle(shift * t, half * 2.0f), y);
        // The top ring has already lost the bevel through `inset`, so its corners are cut by only
        // 0.4 of it. With a half width of 1 and a bevel of 0.1, the lower rings cut at 0.9, and
        // the top ring, whose half width is 0.9, at 0.86.
        const Vector2 cut = half - bevel * (inset > 0.0f ? 0.4f : 1.0f);
        Outline outline = {{-cut.x, -half.y}, {cut.x, -half.y}, {half.x, -cut.y}, {half.x, cut.y},
                           {cut.x, half.y},   {-cut.x, half.y}, {-half.x, cut.y}, {-half.x, -cut.y}};
        for (Vector2& point : outline)
            point += shift * t;
        return Lifted(outline, y);
    };
    Mesh mesh;
    // The middle ring ends the upright sides one bevel below the top, and the slope from there to
    // the last ring forms the cut upper edge. All rings have eight points, as AddLoft joins them
    // point by point.
    if (bevel > 0.0f)
        mesh.AddLoft({ring(0.0f, 0.0f), ring(size.y - bevel, 0.0f), ring(size.y, bevel)}, paint);
    else
        mesh.AddLoft({ring(0.0f, 0.0f), ring(size.y, 0.0f)}, paint);
    return mesh;
}
}

/// One line of a shapes file: a verb, a name, numbers, and options written as `key` or `key=a,b`.
struct Library::Statement
{
    std::string Verb;
    std::string Name;
    std::vector<float> Numbers;
    std::map<std::string, std::string> Options;

    explicit Statement(const std::string& line)
    {
        // An option missing from this list is rejected when its line is read, so a new one has to
        // be added here as well as where it is used.
        static const std::set<std::string> known = {"at",    "bevel",  "fine", "finish",  "mirror", "opacity", "paint", "repeat",
                                                    "ring",  "rough",  "rx",   "ry",      "rz",     "says",    "scale", "shift",
                                                    "sides", "smooth", "spin", "strokes", "taper",  "tint",    "top",   "trim"};
        std::istringstream words(line.substr(0, line.find('#')));
        // The name is taken before words are tested for being numbers, so a colour such as 808080
        // stays a name. "box red 0 0 0 2 3 4 at=1,0,0" gives the verb box, the name red, six
        // numbers and the option at with "1,0,0".
        words >> Verb >> Name;
        for (std::string word; words >> word;)
        {
            const size_t equals = word.find('=');
            if (const std::optional<float> number = ParseNumber(word))
                Numbers.push_back(*number);
            else if (known.contains(word.substr(0, equals)))
                Options[word.substr(0, equals)] = equals == std::string::npos ? "" : word.substr(equals + 1);
            else
                Fail("unknown option \"{}\"", word);
        }
    }

    bool Has(const std::string& key) const { return Options.contains(key); }

    Finish GetFinish(Finish fallback) const
    {
        const std::optional<Finish> finish = Has("finish") ? ParseEnum<Finish>(Options.at("finish")) : fallback;
        if (!finish)
            Fail("unknown finish \"{}\"", Options.at("finish"));
        return *finish;
    }

    float Number(size_t index) const
    {
        if (index >= Numbers.size())
            Fail("{} needs more numbers", Verb);
        return Numbers[index];
    }

    Vector3 Triple(size_t first) const { return {Number(first), Number(first + 1), Number(first + 2)}; }

    // With an odd count of numbers left, the last pair asks Number for one too many and fails.
    Outline PairsFrom(size_t first) const
    {
        Outline pairs;
        for (size_t i = first; i < Numbers.size(); i += 2)
            pairs.emplace_back(Number(i), Number(i + 1));
        return pairs;
    }

    /// One of an option's numbers; a short list repeats its last.
    float Option(const std::string& key, float fallback, size_t index = 0) const
    {
        if (!Has(key))
            return fallback;
        // Reading stops at the end of the list and leaves `item` at its last entry: "scale=1,2"
        // yields 1, 2, 2. A row along x therefore has to spell out its zeros, as in
        // "repeat=3,2,0,0"; "repeat=3,2" would step by 2 along all three axes. An option without a
        // value fails here.
        std::istringstream list(Options.at(key));
        std::string item;
        for (size_t i = 0; i <= index && list.good(); i++)
            std::getline(list, item, ',');
        const std::optional<float> number = ParseNumber(item);
        if (!number)
            Fail("option {} needs numbers", key);
        return *number;
    }

    Vector3 TripleOption(const std::string& key, float fallback, size_t first = 0) const
    {
        return {Option(key, fallback, first), Option(key, fallback, first + 1), Option(key, fallback, first + 2)};
    }

    /// Every place at which the statement's shape appears.
    std::vector<Matrix4> Placements() const
    {
        // The numbers of a beam or face are its own corner points, which BuildShape reads from
        // index 0. Every other shape starts with its position.
        const Vector3 origin = Verb == "beam" || Verb == "face" ? Vector3() : Triple(0);
        std::vector<Matrix4> places{
            Compose(origin, FromEuler(Option("rx", 0), Option("ry", 0), Option("rz", 0)), TripleOption("scale", 1))};
        // Adds count - 1 moved copies of all places so far, so the options multiply: a repeat of 3
        // with a mirror gives 6 places. The copy of the list is needed because `places` grows
        // inside the loop. A count of 1 or less adds nothing.
        const auto multiply = [&](float count, const std::function<Matrix4(float)>& step) {
            const std::vector<Matrix4> originals = places;
            for (int i = 1; i < RoundToInt(count); i++)
                for (const Matrix4& place : originals)
                    places.push_back(step(static_cast<float>(i)) * place);
        };
        // The order matters, as each step acts on the results of those before it. A repeated row
        // is turned as a whole around the model's upright axis by `ring`, then around z by `spin`,
        // then mirrored in x. A ring of 4 turns by 0, 90, 180 and 270 degrees, at the radius given
        // by the shape's own position. `at` comes last and so moves the centre of the ring too.
        multiply(Option("repeat", 1), [&](float i) { return Placed(TripleOption("repeat", 0, 1) * i); });
        multiply(Option("ring", 1), [&](float i) { return Placed({}, 360.0f * i / Option("ring", 1)); });
        multiply(Option("spin", 1), [&](float i) { return Compose({}, FromEuler(0.0f, 0.0f, 360.0f * i / Option("spin", 1))); });
        multiply(Has("mirror") ? 2 : 1, [](float) { return Placed({}, 0.0f, {-1.0f, 1.0f, 1.0f}); });
        for (Matrix4& place : places)
            place = Placed(TripleOption("at", 0)) * place;
        return places;
    }
};

void Model::AddSolid(std::string material, const Vector3& base, const Vector3& size)
{
    Solids.push_back({std::move(material), Placed(base, 0.0f, size)});
}

// The new matrix stands on the left, so a part's own placement applies first and the given one
// after it. `other` must be a different model, because the loops below add to the lists they would
// be reading.
void Model::Append(const Model& other, const Matrix4& matrix)
{
    Body.Append(other.Body, matrix);
    Trim.Append(other.Trim, matrix);
    for (const Solid& solid : other.Solids)
        Solids.push_back({solid.Material, matrix * solid.Box});
    for (const Vector3& lamp : other.Lamps)
        Lamps.push_back(TransformPoint(matrix, lamp));
    for (const Vector3& halo : other.Halos)
        Halos.push_back(TransformPoint(matrix, halo));
    for (const auto& [path, place] : other.Objects)
        Objects.emplace_back(path, matrix * place);
}

// Works on a copy, so that one library model can be used in many colours. Only surfaces painted as
// coat change.
Model Model::Tinted(const Paint& paint) const
{
    Model tinted = *this;
    tinted.Body.Tint(paint);
    tinted.Trim.Tint(paint);
    return tinted;
}

Mesh Model::Whole() const
{
    Mesh whole = Body;
    whole.Append(Trim);
    return whole;
}

Library::Library(const Bakery& bakery)
{
    for (const std::string& path : bakery.List("art/shapes", ".shapes"))
        Load(path, bakery.ReadText(path));
}

void Library::Load(const std::string& path, const std::string& text)
{
    std::istringstream lines(text);
    // The pointer stays valid while more models are added, because a std::map does not move its
    // elements. It starts empty for each file, so shapes cannot continue a model from the file
    // before.
    Model* model = nullptr;
    int number = 0;
    for (std::string line; std::getline(lines, line);)
    {
        number++;
        try
        {
            const Statement statement(line);
            if (statement.Verb.empty())
                continue;
            if (statement.Verb == "colour")
            {
                // A missing `paint` option makes at() throw, which the handler below reports with
                // the file and line. The paint may itself be an earlier colour or a shade of one,
                // and a repeated name replaces the earlier colour, whereas a repeated model is an
                // error.
                Paint paint = GetPaint(statement.Options.at("paint"));
                paint.Material = statement.GetFinish(paint.Material);
                _paints[statement.Name] = paint;
            }
            else if (statement.Verb == "glyph")
            {
                std::istringstream strokes(statement.Options.at("strokes"));
                for (std::string stroke; std::getline(strokes, stroke, ',');)
                {
                    // Every two digits are the x and y of one point: the stroke "0046" runs from
                    // (0, 0) to (4, 6). A comma begins a new stroke.
                    Outline& points = _glyphs[statement.Name.at(0)].emplace_back();
                    for (size_t i = 0; i + 1 < stroke.size(); i += 2)
                        points.emplace_back(stroke[i] - '0', stroke[i + 1] - '0');
                }
            }
            else if (statement.Verb == "model")
            {
                if (_models.contains(statement.Name))
                    Fail("a second model is named {}", statement.Name);
                model = &_models[statement.Name];
            }
            else if (!model)
                Fail("a shape must follow a model line");
            else
            {
                const Model part = Build(statement);
                for (const Matrix4& place : statement.Placements())
                    model->Append(part, place);
            }
        }
        catch (const std::exception& error)
        {
            Fail("{}:{}: {}", path, number, error.what());
        }
    }
}

// Makes the part at the origin, since Placements supplies its position later; this is why sizes
// are read from index 3 on. A used model is copied into the part with its trim, solids, lamps,
// halos and objects.
Model Library::Build(const Statement& statement) const
{
    Model part;
    if (statement.Verb == "use")
        part = statement.Has("tint") ? GetModel(statement.Name).Tinted(GetPaint(statement.Options.at("tint")))
                                     : GetModel(statement.Name);
    else if (statement.Verb == "solid")
        part.AddSolid(statement.Name, {}, statement.Triple(3));
    else if (statement.Verb == "light")
        part.Lamps.emplace_back();
    else if (statement.Verb == "halo")
        part.Halos.emplace_back();
    else if (statement.Verb == "object")
        part.Objects.emplace_back(statement.Name, Matrix4(1.0f));
    else
        part.Body = BuildShape(statement);

    // Smoothing has to come before the trim option, which empties the body it works on.
    if (statement.Has("smooth"))
        part.Body.Smooth(statement.Option("smooth", 0));
    if (statement.Has("trim"))
        part.Trim.Append(std::exchange(part.Body, {}));
    return part;
}

Mesh Library::BuildShape(const Statement& s) const
{
    Paint paint = GetPaint(s.Name);
    paint.Material = s.GetFinish(paint.Material);
    paint.Alpha = s.Option("opacity", 1);
    const int sides = RoundToInt(s.Option("sides", 8));

    Mesh mesh;
    // A single number for `taper` or `shift` counts for both x and z, because a short list repeats
    // its last.
    if (s.Verb == "box")
        mesh = Block(s.Triple(3), {s.Option("taper", 1), s.Option("taper", 1, 1)},
                     {s.Option("shift", 0), s.Option("shift", 0, 1)}, s.Option("bevel", 0), paint);
    else if (s.Verb == "cylinder")
        mesh.AddLathe(Outline{{s.Number(3), 0.0f}, {s.Option("top", s.Number(3)), s.Number(4)}}, sides, paint);
    else if (s.Verb == "lathe")
        mesh.AddLathe(s.PairsFrom(3), sides, paint);
    else if (s.Verb == "ball")
        mesh.AddBall(s.Triple(3), s.Has("fine"), s.Option("rough", 0), paint);
    else if (s.Verb == "beam")
        mesh.AddBeam(s.Triple(0), s.Triple(3), s.Number(6), paint);
    else if (s.Verb == "prism")
        mesh.AddPrism(s.PairsFrom(4), s.Number(3), paint);
    else if (s.Verb == "panel")
        mesh.AddPanel({}, s.Number(3), s.Number(4), paint);
    else if (s.Verb == "text")
        mesh = Lettering(s.Options.at("says"), s.Number(3), paint);
    else if (s.Verb == "disc")
    {
        Ring corners;
        for (const Vector2& point : Ellipse({}, Vector2(s.Number(3)), sides))
            corners.emplace_back(point, 0.0f);
        mesh.AddPolygon(corners, paint);
    }
    else if (s.Verb == "face")
    {
        Ring corners;
        for (size_t i = 0; i < s.Numbers.size(); i += 3)
            corners.push_back(s.Triple(i));
        mesh.AddPolygon(corners, paint);
        // The same corners in reverse order make a second polygon that faces the other way, so the
        // face has two sides.
        mesh.AddPolygon(Ring(corners.rbegin(), corners.rend()), paint);
    }
    else
        Fail("unknown shape \"{}\"", s.Verb);
    return mesh;
}

Paint Library::GetPaint(std::string_view name) const
{
    // "red*0.8" looks up red and shades it by 0.8. When the text after the star is not a number,
    // the whole name is looked up as it stands.
    if (const size_t star = name.find('*'); star != std::string_view::npos)
        if (const std::optional<float> shade = ParseNumber(name.substr(star + 1)))
            return GetPaint(name.substr(0, star)).Shaded(*shade);
    if (name == "coat")
        return {.IsCoat = true};
    if (const auto found = _paints.find(name); found != _paints.end())
        return found->second;
    // The palette has been searched by now, so a colour named "facade" wins over the same six
    // letters read as hexadecimal digits.
    const std::optional<Color> color = name.size() == 6 ? Color::Parse(name) : std::nullopt;
    if (!color)
        Fail("unknown colour \"{}\"", name);
    return {{color->R, color->G, color->B}};
}

const Model& Library::GetModel(std::string_view name) const
{
    const auto found = _models.find(name);
    if (found == _models.end())
        Fail("unknown model \"{}\"", name);
    return found->second;
}

Mesh Library::Lettering(std::string_view text, float height, const Paint& paint) const
{
    // Glyphs are strokes on a grid that is 4 wide and 6 high. An underscore is a space.
    const float unit = height / 7.0f, advance = 6.0f, halfStroke = 0.55f;
    Mesh mesh;
    // The last letter needs no gap after it, so n letters are 6n - 2 units wide. Two letters take
    // 10: the first starts at -5, the second at 1 and ends at 5.
    float left = -(advance * static_cast<float>(text.size()) - 2.0f) * 0.5f;
    for (const char letter : text)
    {
        if (letter != '_' && letter != ' ' && !_glyphs.contains(letter))
            Fail("no glyph for '{}'", letter);
        // Negating x makes the text run towards -x, which is rightwards for a reader at +z.
        // Subtracting 3 centres the grid's height of 6.
        const auto at = [&](const Vector2& point) { return Vector3(-(left + point.x), point.y - 3.0f, 0.0f) * unit; };
        for (Outline stroke : _glyphs.contains(letter) ? _glyphs.at(letter) : std::vector<Outline>())
        {
            // Both ends grow by half the stroke's width, so that strokes meeting at a corner
            // overlap instead of leaving a notch. A stroke needs at least two points for its
            // direction.
            stroke.front() += Normalized(stroke[0] - stroke[1]) * halfStroke;
            stroke.back() += Normalized(stroke.back() - stroke[stroke.size() - 2]) * halfStroke;
            // The two lines run along either side of the stroke, and each of its segments becomes
            // one four-cornered piece between them.
            const Outline a = Inset(stroke, halfStroke, false), b = Inset(stroke, -halfStroke, false);
            for (size_t i = 1; i < stroke.size(); i++)
                mesh.AddFacing({at(a[i - 1]), at(a[i]), at(b[i]), at(b[i - 1])}, Axis::Forward, paint);
        }
        left += advance;
    }
    return mesh;
}
}
