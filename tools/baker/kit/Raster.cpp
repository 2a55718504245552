/*
 * Makes pictures in memory from two sources: SVG drawings, which librsvg and cairo render, and
 * meshes, which a small software rasteriser draws. DrawPortrait moves the mesh into the camera's
 * space, fits its outline to the picture and fills an oversized buffer of samples, keeping the
 * nearest surface at each. Albedo and Lit colour a sample, and Reduced averages the buffer down to
 * the final size. Both ways end in the same straight-alpha bytes, so a drawn SVG can serve as the
 * mask of a portrait through Sample.
 */
#include "baker/kit/Raster.h"

#include "baker/Bakery.h"
#include "platform/base/Error.h"

#include <librsvg/rsvg.h>

namespace Autoryn::Baker
{
namespace
{
// Counted along each axis, so a pixel averages 9 samples and a portrait of 256 x 256 is rasterised
// at 768 x 768.
constexpr int Oversampling = 3;

Vector3 Albedo(const Paint& paint, const Vector2& uv, const Portrait& portrait)
{
    if (!paint.IsCoat)
        return paint.Rgb;
    // Without a mask the whole coat takes the first colour. The second colour is laid over the
    // first: a mask of (1, 0.25) gives a quarter of the second and three quarters of the first,
    // and (0, 0) leaves the paint as it is.
    const Vector2 coats = portrait.Mask ? Vector2(portrait.Mask->Sample(uv)) : Vector2(1.0f, 0.0f);
    return paint.Rgb * Lerp(Lerp(Vector3(1.0f), portrait.FirstColor, coats.x), portrait.SecondColor, coats.y);
}

/// The normal and the direction of sight are in the camera's space.
Vector3 Lit(const Vector3& albedo, float gloss, const Vector3& normal, const Vector3& sight)
{
    const Vector3 light = Normalized(Vector3(-0.35f, 0.75f, -0.55f)), mirrored = Reflect(sight, normal);
    const float diffuse = 0.6f + 0.48f * std::max(Dot(normal, light), 0.0f);
    // The sky shows only where the mirrored sight points upwards, and fully once its y reaches
    // about 0.13.
    const float sky = SmoothStep(0.0f, 0.2f, mirrored.y * 1.5f), glint = std::pow(std::max(Dot(mirrored, light), 0.0f), 18.0f);
    return glm::min(albedo * diffuse + Vector3(0.8f, 0.9f, 1.0f) * gloss * (sky + 0.5f * glint), 1.0f);
}

/// Averages each square of samples, weighting colours by their coverage.
Picture Reduced(const std::vector<Vector4>& samples, int width, int height)
{
    Picture picture{width, height};
    for (int y = 0; y < height; y++)
        for (int x = 0; x < width; x++)
        {
            Vector4 sum;
            // Here i / 3 is the row and i % 3 the column within the square. For pixel (2, 1) of a
            // picture 4 wide, i = 5 reads row 4, column 8, which is index 56.
            for (int i = 0; i < Oversampling * Oversampling; i++)
                sum +=
                    samples[(y * Oversampling + i / Oversampling) * width * Oversampling + x * Oversampling + i % Oversampling];
            // A sample's alpha is 0 or 1, so sum.a counts the covered ones. With 3 of 9 covered,
            // the colour is divided by 3 and alpha becomes a third, which keeps edges from
            // darkening. The floor of 1 avoids dividing by zero in an empty pixel.
            const Vector4 pixel(Vector3(sum) / std::max(sum.a, 1.0f), sum.a / (Oversampling * Oversampling));
            for (int channel = 0; channel < 4; channel++)
                picture.Pixels.push_back(static_cast<uint8_t>(pixel[channel] * 255.0f + 0.5f));
        }
    return picture;
}
}

Vector4 Picture::Sample(const Vector2& uv) const
{
    // Takes the nearest pixel without blending. A coordinate of exactly 1 would land one past the
    // end, so the clamp brings it back to the last column or row.
    const int x = Clamp(FloorToInt(uv.x * Width), 0, Width - 1), y = Clamp(FloorToInt(uv.y * Height), 0, Height - 1);
    const uint8_t* pixel = &Pixels[(y * Width + x) * 4];
    return Vector4(pixel[0], pixel[1], pixel[2], pixel[3]) / 255.0f;
}

void Picture::Write(Bakery& bakery, std::string_view path, const TextureOptions& options) const
{
    bakery.WriteTexture(path, Width, Height, 4, Pixels, options);
}

Picture DrawSvg(std::string_view svg)
{
    const std::unique_ptr<RsvgHandle, void (*)(void*)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), nullptr), g_object_unref);
    RsvgRectangle viewport{};
    // A drawing whose size cannot be told in pixels, such as one sized in percent, is refused here
    // too.
    if (!handle || !rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &viewport.width, &viewport.height))
        Fail("Cannot read the SVG that begins {}", svg.substr(0, 160));
    const int width = RoundToInt(viewport.width), height = RoundToInt(viewport.height);
    const std::unique_ptr<cairo_surface_t, void (*)(cairo_surface_t*)> surface(
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height), cairo_surface_destroy);
    const std::unique_ptr<cairo_t, void (*)(cairo_t*)> cairo(cairo_create(surface.get()), cairo_destroy);
    if (!rsvg_handle_render_document(handle.get(), cairo.get(), &viewport, nullptr))
        Fail("Cannot draw the SVG that begins {}", svg.substr(0, 160));
    // Cairo may hold back drawing until it is flushed, so this must come before the pixels are
    // read.
    cairo_surface_flush(surface.get());

    Picture picture{width, height};
    const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface.get()));
    for (const uint32_t pixel : std::span(pixels, static_cast<size_t>(width) * height))
    {
        // Cairo keeps alpha in the top byte of a native 32-bit number and colours already
        // multiplied by it. Dividing undoes that: red 64 at alpha 128 becomes 127. Clear pixels
        // are set to zero, as they would divide by zero.
        const uint32_t alpha = pixel >> 24;
        for (const int shift : {16, 8, 0})
            picture.Pixels.push_back(static_cast<uint8_t>(alpha == 0 ? 0 : (pixel >> shift & 255) * 255 / alpha));
        picture.Pixels.push_back(static_cast<uint8_t>(alpha));
    }
    return picture;
}

Picture DrawPortrait(const Mesh& mesh, const Portrait& portrait)
{
    const Bounds bounds = mesh.GetBounds();
    const Quaternion turn = FromEuler(portrait.Pitch, portrait.Yaw, 0.0f);
    Mesh seen;
    // Puts the camera at the origin, looking along positive z. Its distance grows with the mesh's
    // bounds, so large and small meshes get the same perspective.
    seen.Append(mesh, Inverse(Compose(bounds.Center + turn * Axis::Back * Magnitude(bounds.Extents) * 4.5f, turn)));

    const auto project = [](const Vector3& point) { return Vector2(point.x, -point.y) / point.z; };
    Vector2 min(Infinity), max(-Infinity);
    for (const Vertex& vertex : seen.Vertices)
    {
        min = glm::min(min, project(vertex.Position));
        max = glm::max(max, project(vertex.Position));
    }
    const int width = portrait.Width * Oversampling, height = portrait.Height * Oversampling;
    // The smaller of the two scales is used for both axes, which keeps proportions. An outline of
    // 0.4 x 0.2 in 768 x 768 gives 1824 and 3648, so it is drawn 729.6 wide and 364.8 high.
    const Vector2 size(width, height), fit = size * 0.95f / (max - min);
    const auto toPixel = [&](const Vertex& vertex) {
        return (project(vertex.Position) - (min + max) * 0.5f) * std::min(fit.x, fit.y) + size * 0.5f;
    };

    std::vector<Vector4> samples(static_cast<size_t>(width) * height);
    // Holds 1 / depth, so the initial zero means infinitely far and any surface in front of the
    // camera beats it.
    std::vector<float> nearness(samples.size());
    for (size_t i = 0; i < seen.TriangleCount(); i++)
    {
        const Vertex &a = seen.Triangle(i)[0], &b = seen.Triangle(i)[1], &c = seen.Triangle(i)[2];
        // With the camera at the origin, a corner's position is also the line of sight to it.
        // Triangles that face away or lie edge-on are dropped here, because ForEachPixel accepts
        // either winding.
        if (Dot(Cross(b.Position - a.Position, c.Position - a.Position), a.Position) >= 0.0f)
            continue;
        ForEachPixel({toPixel(a), toPixel(b), toPixel(c)}, width, height, [&](int x, int y, Vector3 weights) {
            // Weights are linear on the screen but not in depth, so each is divided by its
            // corner's depth. Midway between depths 1 and 3 the sum is 2/3, a depth of 1.5, and
            // blend takes three quarters from the nearer corner.
            weights /= Vector3(a.Position.z, b.Position.z, c.Position.z);
            const float near = weights.x + weights.y + weights.z;
            if (near <= nearness[y * width + x])
                return;
            nearness[y * width + x] = near;
            const auto blend = [&](const auto& first, const auto& second, const auto& third) {
                return (first * weights.x + second * weights.y + third * weights.z) / near;
            };
            // Material and coat cannot be blended, so the first corner decides them for the whole
            // triangle.
            Paint paint = a.Surface;
            paint.Rgb = blend(a.Surface.Rgb, b.Surface.Rgb, c.Surface.Rgb);
            const float gloss = paint.Material == Finish::Glass ? 0.9f : paint.IsCoat ? 0.5f : 0.0f;
            const Vector3 color =
                Lit(Albedo(paint, blend(a.Uv, b.Uv, c.Uv), portrait), gloss, Normalized(blend(a.Normal, b.Normal, c.Normal)),
                    Normalized(blend(a.Position, b.Position, c.Position)));
            samples[y * width + x] = Vector4(color, 1.0f);
        });
    }
    return Reduced(samples, portrait.Width, portrait.Height);
}
}
