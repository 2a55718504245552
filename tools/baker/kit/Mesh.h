#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Geometry.h"

#include <span>
#include <vector>

namespace Autoryn::Baker
{
/// The material that draws a surface. Plain, Window and Glass surfaces take the one that their mesh is written with:
/// a window then glows at night, and glass mirrors the sky on a vehicle.
AUTORYN_ENUM(Finish, Plain, Window, Glass, Town, TownGround, CarPaint, Lamp, Asphalt, Paving, Cobbles, Grass, Water, Unlit,
             UnlitTransparent, LightBeam);

struct Paint
{
    Vector3 Rgb{1.0f};
    float Alpha = 1.0f; // opacity; for a window, how brightly it shines at night
    Finish Material = Finish::Plain;
    bool IsCoat = false; // takes a vehicle's paint, or the tint that a prop is placed with

    Paint Faded(float alpha) const { return {Rgb, alpha, Material, IsCoat}; }
    Paint Shaded(float factor) const;
};

struct Vertex
{
    Vector3 Position;
    Vector3 Normal;
    Paint Surface;
    Vector2 Uv;
    uint8_t Bone = 0; // the one joint that moves it, in a skinned mesh
};

using Ring = std::vector<Vector3>;

/// A list of flat-shaded triangles, three vertices each, whose front is the side of Cross(b - a, c - a).
struct Mesh
{
    std::vector<Vertex> Vertices;

    bool IsEmpty() const { return Vertices.empty(); }
    size_t TriangleCount() const { return Vertices.size() / 3; }
    std::span<const Vertex, 3> Triangle(size_t index) const { return std::span<const Vertex, 3>(&Vertices[index * 3], 3); }
    Bounds GetBounds() const;

    /// A convex polygon. Triangles without area are left out.
    void AddPolygon(const Ring& corners, const Paint& paint);
    /// A convex polygon in either order, turned to look towards `outward`.
    void AddFacing(Ring corners, const Vector3& outward, const Paint& paint);
    /// The walls between rings of equal size that run from +x towards +z and are stacked upwards, with both lids.
    void AddLoft(const std::vector<Ring>& rings, const Paint& paint, bool lids = true);
    /// `base` is the middle of the bottom face.
    void AddBox(const Vector3& base, const Vector3& size, const Paint& paint);
    /// An upright rectangle that looks towards +z.
    void AddPanel(const Vector3& centre, float width, float height, const Paint& paint);
    /// Turns a profile of (radius, height) pairs about the y axis.
    void AddLathe(std::span<const Vector2> profile, int sides, const Paint& paint);
    /// A faceted ball of 20 faces, or 80 when fine, darker underneath. Roughness moves its corners in and out.
    void AddBall(const Vector3& radii, bool fine, float roughness, const Paint& paint);
    void AddBeam(const Vector3& from, const Vector3& to, float thickness, const Paint& paint);
    /// Stretches an outline of (z, y) pairs, which need not be convex, along x.
    void AddPrism(std::span<const Vector2> outline, float width, const Paint& paint);

    void Append(const Mesh& other);
    /// Keeps faces outward under a mirroring matrix too.
    void Append(const Mesh& other, const Matrix4& matrix);
    /// Adds the mirror image in x.
    void Mirror();

    /// Gives the coat this paint, keeping its shading.
    void Tint(const Paint& paint);
    /// Shares normals between faces that meet at less than `angle` degrees.
    void Smooth(float angle);
    /// Darkens what is near y = 0, as the ground's nearness would, and drops the faces that lie on it.
    void Ground(float reach, float darkest);
};

Matrix4 Placed(const Vector3& position, float yaw = 0.0f, const Vector3& scale = Vector3(1.0f));
}
