#include "baker/sprites/AtlasPage.h"

#include "baker/Bakery.h"
#include "platform/base/Error.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <numeric>

namespace Autoryn::Baker
{
namespace
{
// Packing counts in steps of the margin: every cell is a whole number of them.
constexpr int GridStep = AtlasPage::Margin;
constexpr int MaxSteps = AtlasPage::MaxSide / GridStep;
// The sides of a page are whole blocks of the smallest mipmap that the margin keeps clean, so that each mipmap down to that
// one halves the one before exactly.
constexpr int MipmapBlock = 2 * AtlasPage::Margin;
// Narrower pages tried for the last one, which is seldom full.
constexpr int NarrowingSteps = 16;

struct Box
{
    int X = 0;
    int Y = 0;
    int W = 0;
    int H = 0;

    int Right() const { return X + W; }
    int Bottom() const { return Y + H; }
    bool Overlaps(const Box& other) const
    {
        return X < other.Right() && other.X < Right() && Y < other.Bottom() && other.Y < Bottom();
    }
    bool Contains(const Box& other) const
    {
        return X <= other.X && Y <= other.Y && other.Right() <= Right() && other.Bottom() <= Bottom();
    }
};

int CellSteps(int pixels)
{
    return (pixels + GridStep - 1) / GridStep + 2;
}

Box Cell(const PageSprite& sprite)
{
    return {0, 0, CellSteps(sprite.PixelWidth), CellSteps(sprite.PixelHeight)};
}

/// The free room of a page as the largest boxes that fit in it, which may overlap.
class FreeRoom
{
public:
    FreeRoom(int width, int height) : _free{{0, 0, width, height}} {}

    /// Where the cell leaves the least room along its shorter side, then the longer one, then the top left.
    std::optional<Box> Take(int width, int height)
    {
        std::optional<Box> best;
        std::array<int, 4> bestScore{};
        for (const Box& room : _free)
            if (room.W >= width && room.H >= height)
            {
                const int left = room.W - width, below = room.H - height;
                const std::array score{std::min(left, below), std::max(left, below), room.Y, room.X};
                if (!best || score < bestScore)
                {
                    best = Box{room.X, room.Y, width, height};
                    bestScore = score;
                }
            }
        if (best)
            Split(*best);
        return best;
    }

private:
    void Split(const Box& used)
    {
        std::vector<Box> next;
        next.reserve(_free.size() + 4);
        for (const Box& room : _free)
        {
            if (!room.Overlaps(used))
            {
                next.push_back(room);
                continue;
            }
            if (used.X > room.X)
                next.push_back({room.X, room.Y, used.X - room.X, room.H});
            if (used.Right() < room.Right())
                next.push_back({used.Right(), room.Y, room.Right() - used.Right(), room.H});
            if (used.Y > room.Y)
                next.push_back({room.X, room.Y, room.W, used.Y - room.Y});
            if (used.Bottom() < room.Bottom())
                next.push_back({room.X, used.Bottom(), room.W, room.Bottom() - used.Bottom()});
        }
        // A box inside another adds nothing; of two equal ones, the first stays.
        _free.clear();
        for (std::size_t i = 0; i < next.size(); ++i)
        {
            bool inside = false;
            for (std::size_t j = 0; j < next.size() && !inside; ++j)
                inside = i != j && next[j].Contains(next[i]) && (next[i].W != next[j].W || next[i].H != next[j].H || j < i);
            if (!inside)
                _free.push_back(next[i]);
        }
    }

    std::vector<Box> _free;
};

/// The cells placed within the width and height, in the order of `cells`; none if they do not all fit.
/// The tallest are placed first, as the small ones fill the gaps that they leave best.
std::optional<std::vector<Box>> Place(const std::vector<Box>& cells, int width, int height)
{
    std::vector<std::size_t> order(cells.size());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](std::size_t a, std::size_t b) {
        return std::pair(cells[a].H, cells[a].W) > std::pair(cells[b].H, cells[b].W);
    });
    FreeRoom room(width, height);
    std::vector<Box> placed(cells.size());
    for (const std::size_t index : order)
    {
        const std::optional<Box> box = room.Take(cells[index].W, cells[index].H);
        if (!box)
            return std::nullopt;
        placed[index] = *box;
    }
    return placed;
}

Box Bounds(const std::vector<Box>& placed)
{
    Box bounds;
    for (const Box& box : placed)
        bounds = {0, 0, std::max(bounds.W, box.Right()), std::max(bounds.H, box.Bottom())};
    return bounds;
}

/// Gives the clear pixels near a shape its colour, or filtering would draw a dark fringe around it.
void BleedColors(std::vector<uint8_t>& pixels, int width)
{
    const int count = int(pixels.size() / 4);
    std::vector<uint8_t> distance(pixels.size() / 4);
    for (int i = 0; i < count; ++i)
        distance[i] = pixels[4 * i + 3] > 0 ? 0 : 255;
    for (int pass = 1; pass <= AtlasPage::Margin + 2; ++pass)
        for (int i = width; i < count - width; ++i)
        {
            const int x = i % width;
            for (const int neighbour : std::array{x > 0 ? i - 1 : i, x + 1 < width ? i + 1 : i, i - width, i + width})
                if (distance[i] == 255 && distance[neighbour] < pass)
                {
                    std::copy_n(&pixels[4 * neighbour], 3, &pixels[4 * i]);
                    distance[i] = uint8_t(pass);
                }
        }
}
}

std::vector<AtlasPage> AtlasPage::Pack(const std::vector<PageSprite>& sprites)
{
    std::vector<Box> cells;
    for (const PageSprite& sprite : sprites)
    {
        cells.push_back(Cell(sprite));
        if (cells.back().W > MaxSteps || cells.back().H > MaxSteps)
            Fail("The sprite \"{}\" is larger than a page", sprite.Names.empty() ? "" : sprite.Names.front().Sprite);
    }

    std::vector<AtlasPage> pages;
    for (std::size_t first = 0; first < cells.size();)
    {
        // The longest run of the sprites that still fits on a page; a page always takes at least one.
        const auto run = [&](std::size_t count) {
            return std::vector<Box>(cells.begin() + std::ptrdiff_t(first), cells.begin() + std::ptrdiff_t(first + count));
        };
        std::size_t fits = 1, fails = cells.size() - first + 1;
        if (Place(run(fails - 1), MaxSteps, MaxSteps))
            fits = fails - 1;
        while (fails - fits > 1)
        {
            const std::size_t middle = (fits + fails) / 2;
            (Place(run(middle), MaxSteps, MaxSteps) ? fits : fails) = middle;
        }

        // The smallest page that holds them, of those as wide as a page or a little narrower.
        const std::vector<Box> held = run(fits);
        std::vector<Box> best = *Place(held, MaxSteps, MaxSteps);
        const int widest = std::ranges::max(held, {}, &Box::W).W;
        for (int width = Bounds(best).W - NarrowingSteps; width >= widest; width -= NarrowingSteps)
        {
            const std::optional<std::vector<Box>> narrower = Place(held, width, MaxSteps);
            if (!narrower)
                break;
            const Box a = Bounds(*narrower), b = Bounds(best);
            if (a.W * a.H < b.W * b.H)
                best = *narrower;
        }

        AtlasPage& page = pages.emplace_back();
        const auto side = [](int steps) { return (steps * GridStep + MipmapBlock - 1) / MipmapBlock * MipmapBlock; };
        page._width = side(Bounds(best).W);
        page._height = side(Bounds(best).H);
        for (std::size_t i = 0; i < held.size(); ++i)
        {
            PageSprite& sprite = page._sprites.emplace_back(sprites[first + i]);
            sprite.X = best[i].X * GridStep + Margin;
            sprite.Y = best[i].Y * GridStep + Margin;
        }
        first += fits;
    }
    return pages;
}

void AtlasPage::Write(Bakery& bakery, const std::string& name, std::vector<uint8_t> pixels) const
{
    BleedColors(pixels, _width);
    bakery.WriteTexture("ui/atlases/" + name + ".ktx", _width, _height, 4, pixels);

    std::vector<std::string> entries;
    for (const PageSprite& sprite : _sprites)
    {
        std::vector<std::string> points;
        for (const PageSprite::Point& point : sprite.Points)
            points.push_back(fmt::format(R"("{}": [{}, {}])", point.Key, point.X, point.Y));
        for (const PageSprite::Name& alias : sprite.Names)
            entries.push_back(fmt::format(
                R"(  "{}": {{"Atlas": "{}", "Pixels": [{}, {}, {}, {}], "Size": [{}, {}], "Border": "{}", "Points": {{{}}}}})",
                alias.Sprite, alias.Atlas, sprite.X, sprite.Y, sprite.PixelWidth, sprite.PixelHeight, sprite.Width, sprite.Height,
                sprite.Border.empty() ? "0" : sprite.Border, fmt::join(points, ", ")));
    }
    bakery.Write("ui/atlases/" + name + ".json",
                 fmt::format("{{\"Size\": [{}, {}], \"Sprites\": {{\n{}\n}}}}\n", _width, _height, fmt::join(entries, ",\n")));
}
}
