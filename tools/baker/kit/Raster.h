#pragma once

#include "baker/kit/Mesh.h"
#include "baker/textures/DeviceTexture.h"

#include <array>
#include <string_view>

namespace Autoryn::Baker
{
class Bakery;

/// Calls visit(x, y, weights) for each pixel of a width x height picture whose centre lies in the triangle.
template <class Visit>
void ForEachPixel(const std::array<Vector2, 3>& corners, int width, int height, Visit&& visit)
{
    const auto& [a, b, c] = corners;
    const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
    if (std::abs(area) < 1e-6f)
        return;
    const Vector2 min = glm::min(a, glm::min(b, c)), max = glm::max(a, glm::max(b, c));
    const int left = std::max(FloorToInt(min.x), 0), right = std::min(CeilToInt(max.x), width);
    const int top = std::max(FloorToInt(min.y), 0), bottom = std::min(CeilToInt(max.y), height);
    for (int y = top; y < bottom; y++)
        for (int x = left; x < right; x++)
        {
            const Vector2 p = Vector2(x, y) + 0.5f - a;
            const float v = (p.x * (c.y - a.y) - p.y * (c.x - a.x)) / area, w = ((b.x - a.x) * p.y - (b.y - a.y) * p.x) / area;
            if (v >= -1e-5f && w >= -1e-5f && v + w <= 1.0f + 1e-5f)
                visit(x, y, Vector3(1.0f - v - w, v, w));
        }
}

/// RGBA with straight alpha, rows from the top.
struct Picture
{
    int Width = 0;
    int Height = 0;
    std::vector<uint8_t> Pixels;

    Vector4 Sample(const Vector2& uv) const;
    /// As a texture ready for the device, at a path that ends in ".ktx".
    void Write(Bakery& bakery, std::string_view path, const TextureOptions& options = {}) const;
};

/// At the size in pixels that the drawing states.
Picture DrawSvg(std::string_view svg);

/// How a mesh is posed and painted for its icon.
struct Portrait
{
    int Width = 256;
    int Height = 256;
    float Yaw = 215.0f; // of the camera; 180 looks at the front
    float Pitch = 17.0f;
    Vector3 FirstColor{1.0f};
    Vector3 SecondColor{1.0f};
    const Picture* Mask = nullptr; // red: the first colour, green: the second
};

/// The mesh in studio light on a clear background, filling the picture.
Picture DrawPortrait(const Mesh& mesh, const Portrait& portrait);
}
