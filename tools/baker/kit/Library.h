#pragma once

#include "baker/kit/Mesh.h"
#include "baker/kit/Outline.h"

#include <map>
#include <string>

namespace Autoryn::Baker
{
class Bakery;

/// A box that vehicles collide with.
struct Solid
{
    std::string Material;
    Matrix4 Box; // of the unit cube that stands on the origin
};

struct Model
{
    Mesh Body;
    Mesh Trim; // small things that are only drawn from near by
    std::vector<Solid> Solids;
    std::vector<Vector3> Lamps;                           // the heads of street lamps
    std::vector<Vector3> Halos;                           // the bulbs of street lamps, which glow at night
    std::vector<std::pair<std::string, Matrix4>> Objects; // templates that the game makes where the model stands

    void AddSolid(std::string material, const Vector3& base, const Vector3& size);
    void Append(const Model& other, const Matrix4& matrix);
    Model Tinted(const Paint& paint) const;
    /// Body and trim together.
    Mesh Whole() const;
};

/// The palette, the lettering and every model of art/shapes. docs/art.md describes their language.
class Library
{
public:
    explicit Library(const Bakery& bakery);

    /// By its name in the palette, or as six hexadecimal digits. "name*0.8" is a shade of it.
    Paint GetPaint(std::string_view name) const;
    const Model& GetModel(std::string_view name) const;
    const auto& Models() const { return _models; }
    /// Capitals centred on the origin, to be read from +z.
    Mesh Lettering(std::string_view text, float height, const Paint& paint) const;

private:
    struct Statement;

    void Load(const std::string& path, const std::string& text);
    Model Build(const Statement& statement) const;
    Mesh BuildShape(const Statement& statement) const;

    std::map<std::string, Paint, std::less<>> _paints;
    std::map<std::string, Model, std::less<>> _models;
    std::map<char, std::vector<Outline>> _glyphs;
};
}
