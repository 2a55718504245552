// The light on the town's ground, seen from above: red is the sun, green the street lamps and blue the open sky. Each is
// rounded to the levels of 5, 6 and 5 bits, which the device's blocks of two such colours keep exactly where the light
// is even.

#include "baker/Bakery.h"
#include "baker/kit/Json.h"
#include "baker/kit/Raster.h"
#include "baker/town/Town.h"

namespace Autoryn::Baker
{
namespace
{
constexpr int Size = 4096;
constexpr float Margin = 40.0f;                // metres covered beyond the town's area
const Vector3 SunAngles(50.0f, -125.0f, 0.0f); // as the environment's static sun
constexpr float LowestCaster = 0.2f;
constexpr float LampReach = 15.0f;
constexpr float Floodlight = 0.25f;
// Fewer than a byte holds, which halves the file and cannot be seen. Lamps have the most, as their pools of light are
// gradients that cover whole streets.
constexpr std::array<int, 3> Levels{31, 63, 31};

/// One channel, in [0, 1].
struct Layer
{
    std::vector<float> Values = std::vector<float>(Size * Size);

    /// A box blur of that many pixels to each side.
    void Blur(int radius)
    {
        for (int pass = 0; pass < 2; pass++)
        {
            // Each pass blurs along the rows and turns them into columns.
            std::vector<float> turned(Values.size());
            ParallelFor(Size / 64, [&](size_t band) {
                for (int x = 0; x < Size; x++)
                    for (size_t y = band * 64; y < band * 64 + 64; y++)
                    {
                        float sum = 0.0f;
                        for (int i = -radius; i <= radius; i++)
                            sum += Values[y * Size + Clamp(x + i, 0, Size - 1)];
                        turned[x * Size + y] = sum / static_cast<float>(2 * radius + 1);
                    }
            });
            Values = std::move(turned);
        }
    }
};

class Lightmap
{
public:
    explicit Lightmap(const Town& town)
        : _town(town), _min(town.Layout.Area.Min() - Margin), _scale(Size / (town.Layout.Area.Width + 2.0f * Margin))
    {
    }

    /// Texture coordinates are xz * scale + offset.
    JsonValue ScaleAndOffset() const { return {_scale / Size, _scale / Size, -_min.x * _scale / Size, -_min.y * _scale / Size}; }

    Layer Shadows() const
    {
        const Vector3 light = FromEuler(SunAngles) * Axis::Forward;
        const Vector2 slant = ToXZ(light) / -light.y;
        // Four samples a pixel, for edges without steps.
        std::vector<bool> covered(Size * Size * 4);
        for (const auto& triangle : _town.Casters)
        {
            if (std::max({triangle[0].y, triangle[1].y, triangle[2].y}) < LowestCaster)
                continue;
            const auto at = [&](size_t i) { return ToPixel(ToXZ(triangle[i]) + slant * std::max(triangle[i].y, 0.0f)) * 2.0f; };
            ForEachPixel({at(0), at(1), at(2)}, Size * 2, Size * 2,
                         [&](int x, int y, const Vector3&) { covered[(y / 2 * Size + x / 2) * 4 + y % 2 * 2 + x % 2] = true; });
        }
        Layer layer;
        for (size_t i = 0; i < covered.size(); i++)
            layer.Values[i / 4] += covered[i] ? 0.25f : 0.0f;
        layer.Blur(1);
        return layer;
    }

    Layer Occlusion() const
    {
        Layer layer;
        for (const auto& triangle : _town.Casters)
        {
            const auto at = [&](size_t i) { return ToPixel(ToXZ(triangle[i])); };
            const float cover = InverseLerp(LowestCaster, 1.5f, std::max({triangle[0].y, triangle[1].y, triangle[2].y}));
            ForEachPixel({at(0), at(1), at(2)}, Size, Size, [&](int x, int y, const Vector3&) {
                layer.Values[y * Size + x] = std::max(layer.Values[y * Size + x], cover);
            });
        }
        layer.Blur(3);
        layer.Blur(3);
        return layer;
    }

    Layer Lamplight() const
    {
        Layer layer;
        for (const Site& site : _town.Layout.Sites)
        {
            // Sites are floodlit, so that they can be parked in at night.
            const Vector2 min = ToPixel(site.Area.Min()), max = ToPixel(site.Area.Max());
            const float fade = 5.0f * _scale;
            for (int y = FloorToInt(min.y - fade); y < CeilToInt(max.y + fade); y++)
                for (int x = FloorToInt(min.x - fade); x < CeilToInt(max.x + fade); x++)
                    layer.Values[y * Size + x] +=
                        Lerp(Floodlight, 0.0f, Distance(glm::clamp(Vector2(x, y), min, max), Vector2(x, y)) / fade);
        }
        const float reach = LampReach * _scale;
        for (const Vector3& lamp : _town.Lamps)
        {
            const Vector2 centre = ToPixel(ToXZ(lamp));
            for (int y = std::max(FloorToInt(centre.y - reach), 0); y < std::min(CeilToInt(centre.y + reach), Size); y++)
                for (int x = std::max(FloorToInt(centre.x - reach), 0); x < std::min(CeilToInt(centre.x + reach), Size); x++)
                    layer.Values[y * Size + x] +=
                        0.85f * Square(Clamp01(1.0f - SqrMagnitude(Vector2(x, y) - centre) / Square(reach)));
        }
        return layer;
    }

private:
    Vector2 ToPixel(const Vector2& point) const { return (point - _min) * _scale; }

    const Town& _town;
    Vector2 _min;
    float _scale;
};
}

void WriteLightmap(const Town& town, Bakery& bakery)
{
    const Lightmap lightmap(town);
    const Layer shadows = lightmap.Shadows(), occlusion = lightmap.Occlusion(), lamplight = lightmap.Lamplight();
    std::vector<uint8_t> pixels;
    pixels.reserve(Size * Size * 3);
    for (size_t i = 0; i < Size * Size; i++)
    {
        const std::array values{1.0f - shadows.Values[i], lamplight.Values[i],
                                1.0f - 0.3f * std::min(occlusion.Values[i] * 1.5f, 1.0f)};
        for (size_t channel = 0; channel < 3; channel++)
        {
            const int level = static_cast<int>(Clamp01(values[channel]) * static_cast<float>(Levels[channel]) + 0.5f);
            pixels.push_back(static_cast<uint8_t>((level * 255 + Levels[channel] / 2) / Levels[channel]));
        }
    }
    // The ground samples it at its full size only, in blocks of 4 bits a pixel, smooth as it is.
    bakery.WriteTexture("textures/town_light.ktx", Size, Size, 3, pixels, {.Format = TextureFormat::Bc1, .MipLevels = false});
    WriteJson(bakery, "materials/TownGround.json",
              {{"Base", "materials/Ground"},
               {"Values", {{"_Lightmap", "textures/town_light"}, {"_LightmapST", lightmap.ScaleAndOffset()}}}});
}
}
