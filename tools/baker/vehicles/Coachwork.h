#pragma once

#include "baker/kit/Json.h"
#include "baker/kit/Library.h"

namespace Autoryn::Baker
{
/// A vehicle's body, lofted from its profile in art/vehicles/vehicles.json. It stands on y = 0 and looks towards +z.
class Coachwork
{
public:
    /// Whether it is seen close up in the garage, or only from the driving camera.
    enum class Detail
    {
        Near,
        Far
    };

    /// A cut across the body.
    struct Station
    {
        float Z = 0.0f;
        float HalfWidth = 0.0f;
        float Floor = 0.0f;
        float Belt = 0.0f; // where the windows begin
    };

    struct Cabin
    {
        Vector2 Base; // z of its rear and of its front
        Vector2 Roof; // likewise
        float Height = 0.0f;
        float RoofHalfWidth = 0.0f;
    };

    /// `faces` holds the sets of lamps and grilles that a profile names.
    Coachwork(const Library& library, const JsonValue& profile, const JsonValue& faces, Detail detail);

    Station At(float z) const;
    float Rear() const { return _stations.front().Z; }
    float Front() const { return _stations.back().Z; }
    float HalfWidth() const { return At(0.0f).HalfWidth; }
    /// Of the wheels at rest: front right, front left, rear right, rear left.
    std::array<Vector3, 4> WheelCentres() const;
    /// One of the library's wheels at this vehicle's size, centred, for its right (1) or left (-1) side.
    Mesh Wheel(std::string_view model, float side) const;
    Mesh WithWheels(std::string_view model) const;
    /// Lips over the four wheel arches.
    Mesh Flares(float reach, float thickness, const Paint& paint) const;
    /// Where a part goes that is modelled for the named place, on a vehicle 1.8 m wide.
    Matrix4 Mount(std::string_view place) const;

    Mesh Body;
    Mesh HeadLamps; // these three lie over the body's lamps, to be lit
    Mesh StopLamps;
    Mesh ReverseLamps;
    Cabin Greenhouse;
    std::optional<Vector3> Bed; // z of its rear and of its front, and the height of its floor
    float WheelRadius = 0.0f;
    float WheelWidth = 0.0f;
    Vector2 Axles; // z of the rear and of the front one

private:
    Ring Section(float z, bool inBed) const;
    Mesh BuildShell() const;
    Mesh BuildCabin(const JsonValue& cabin) const;
    void AddFace(const Mesh& shell, const JsonValue& patches, float end);
    void AddSideDetails(const Mesh& shell, const JsonValue& cabin);
    void MapSkin(Mesh& mesh, bool isCabin) const;

    const Library& _library;
    Detail _detail;
    std::string _stockWheel;        // the model that stands in for "wheels_stock"
    std::vector<Station> _stations; // from the rear
};
}
