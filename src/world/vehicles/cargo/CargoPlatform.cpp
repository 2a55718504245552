/*
 * Stacks cargo on a bed in levels, packing each level as a flat bin and standing it on the tallest
 * cargo of the level below. Calls that find nothing or no room here go on to the next trailer's
 * platform, which does the same in turn. AddPhysicsCargo builds on AddCargo: the cargo is first
 * seated as a kinematic body, then freed and attached to the platform that took it. Removal
 * detaches the cargo and gives its slot back to the packer, while the levels themselves stay.
 */
#include "world/vehicles/cargo/CargoPlatform.h"

#include "economy/city/GameSounds.h"
#include "economy/core/GameInfo.h"
#include "platform/base/Describe.h"
#include "platform/base/Random.h"
#include "world/vehicles/PlayerVehicle.h"
#include "world/vehicles/Vehicle.h"

namespace Autoryn::World
{
using namespace Economy;

namespace
{
constexpr float MinSlotSize = 0.001f;
constexpr int LoadingSounds = 4;
}

AUTORYN_DESCRIBE(CargoPlatform, Component)
{
    type.Field("Length", &CargoPlatform::Length).Field("Width", &CargoPlatform::Width).Field("Shift", &CargoPlatform::Shift);
}

bool CargoPlatform::AddPhysicsCargo(const Handle<Cargo>& cargo, bool droppable, float force)
{
    if (!cargo)
        return false;
    // Cargo that is already held gets no second slot: it goes back to its seat, and the new force
    // and breakability are not applied.
    if (Contains(cargo))
    {
        cargo->Undrop();
        UpdateCargoPositions(false);
        return true;
    }

    const Handle<CargoPlatform> platform = AddCargo(cargo);
    if (!platform)
        return false;
    // AddCargo leaves the body kinematic, and the physics step of kinematic cargo does nothing.
    // The body starts at the platform's speed so that a moving vehicle doesn't leave it behind.
    // Attach comes last because it takes the pose just set as the seat.
    cargo->Rigidbody()->SetKinematic(false);
    cargo->Rigidbody()->SetVelocity(platform->Velocity());
    cargo->Attach(droppable, force, platform);
    if (IsHeard())
        GameSounds::Play(fmt::format("Cardbox{}", Random::Shared().Range(1, LoadingSounds + 1)));
    return true;
}

Handle<CargoPlatform> CargoPlatform::AddCargo(const Handle<Cargo>& cargo)
{
    const Handle<CargoPlatform> trailer = TrailerPlatform();
    for (int level = 0; level < std::ssize(_levels); ++level)
    {
        // The level is made on the trailer first, as cargo is handed on only to a trailer that has
        // it.
        if (trailer && std::ssize(trailer->_levels) <= level)
            trailer->AddLevel();
        if (Handle<CargoPlatform> taker = AddCargo(cargo, level))
            return taker;
    }
    AddLevel();
    return AddCargo(cargo, static_cast<int>(_levels.size()) - 1);
}

Handle<CargoPlatform> CargoPlatform::AddCargo(const Handle<Cargo>& cargo, int level)
{
    LevelData& data = _levels.at(level);
    const Rect slot = data.Packer.Insert(cargo->Width, cargo->Length, MaxRectsBinPack::FreeRectChoiceHeuristic::RectBestAreaFit);
    if (slot.Width < MinSlotSize || slot.Height < MinSlotSize)
    {
        const Handle<CargoPlatform> trailer = TrailerPlatform();
        return trailer && level < std::ssize(trailer->_levels) ? trailer->AddCargo(cargo, level) : nullptr;
    }

    data.Cargos.push_back({cargo, slot});
    cargo->Rigidbody()->SetKinematic(true);
    cargo->Undrop();
    // The other cargo is seated again too, because a taller newcomer lifts the levels above: if
    // this one grows from 0.5 to 0.8 m, the next rises by 0.3 m.
    UpdateCargoPositions(false);
    return this;
}

// The handle comes by value because a caller may pass one stored in _levels, which the erasing
// destroys. This raises no Dropped; Cargo::Remove does that.
bool CargoPlatform::RemoveCargo(Handle<Cargo> cargo, bool keepVelocity)
{
    const Handle<CargoPlatform> holder = Contains(cargo);
    if (!holder)
        return false;
    if (IsHeard() && GameInfo::IsInGame())
        GameSounds::Play("Lost");
    if (holder != this)
        return holder->RemoveCargo(cargo, keepVelocity);

    cargo->Detach();
    for (LevelData& level : _levels)
        std::erase_if(level.Cargos, [&](const CargoData& seated) {
            if (seated.Item == cargo)
                level.Packer.Remove(seated.Slot);
            return seated.Item == cargo;
        });
    if (!keepVelocity)
        cargo->Rigidbody()->Stop();
    return true;
}

void CargoPlatform::UpdateCargoPositions(bool includeBroken)
{
    // A copy, since the cargo's listeners may load or unload.
    float baseHeight = 0.0f;
    for (const LevelData& level : std::vector(_levels))
    {
        for (const auto& [cargo, slot] : level.Cargos)
        {
            if (!cargo || (cargo->IsDropped() && !includeBroken))
                continue;
            cargo->Undrop();
            PutCargoAtPosition(*cargo, slot, baseHeight);
        }
        baseHeight += level.Height();
    }
    if (const Handle<CargoPlatform> trailer = TrailerPlatform())
        trailer->UpdateCargoPositions(includeBroken);
}

Handle<CargoPlatform> CargoPlatform::Contains(const Handle<Cargo>& cargo)
{
    for (const LevelData& level : _levels)
        if (cargo && std::ranges::any_of(level.Cargos, [&](const CargoData& seated) { return seated.Item == cargo; }))
            return this;
    const Handle<CargoPlatform> trailer = TrailerPlatform();
    return trailer ? trailer->Contains(cargo) : nullptr;
}

std::vector<Handle<Cargo>> CargoPlatform::CargoList() const
{
    std::vector<Handle<Cargo>> list;
    for (const LevelData& level : _levels)
        for (const CargoData& seated : level.Cargos)
            if (seated.Item)
                list.push_back(seated.Item);
    return list;
}

Handle<Vehicle> CargoPlatform::GetVehicle() const
{
    return GetComponent<Vehicle>();
}

float CargoPlatform::LevelData::Height() const
{
    float height = 0.0f;
    for (const CargoData& seated : Cargos)
        if (seated.Item)
            height = std::max(height, seated.Item->Height);
    return height;
}

void CargoPlatform::AddLevel()
{
    _levels.push_back({MaxRectsBinPack(Width, Length, true)});
}

void CargoPlatform::PutCargoAtPosition(Cargo& cargo, const Rect& slot, float baseHeight) const
{
    // The slot is measured from the front left corner, the seat from the middle with z forwards.
    // On a bed 2 m wide and 4 m long, a 1 m square slot in that corner has its centre at (0.5,
    // 0.5), which gives x = -0.5 and z = 1.5 before the shifts.
    const Vector3 seat =
        Shift + Vector3(slot.Center().x - Width * 0.5f, baseHeight, Length * 0.5f - slot.Center().y) + cargo.Shift;
    // The packer swaps the sides of cargo that it turns: cargo 1 m wide and 2 m long in a slot of
    // 2 by 1 m is turned, as the slot's 1 m is less than its length.
    const bool turned = slot.Width < cargo.Width || slot.Height < cargo.Length;
    cargo.GetTransform().SetPose(GetTransform().TransformPoint(seat),
                                 GetTransform().Rotation() * AngleAxis(turned ? 90.0f : 0.0f, Axis::Up));
    cargo.Rigidbody()->SetVelocity(Velocity());
    cargo.Rigidbody()->SetAngularVelocity({});
    cargo.UpdatePosition(true);
}

Vector3 CargoPlatform::Velocity() const
{
    const Handle<Vehicle> vehicle = GetVehicle();
    return vehicle ? vehicle->GetSpeed() : Vector3();
}

Handle<CargoPlatform> CargoPlatform::TrailerPlatform() const
{
    const Handle<Vehicle> vehicle = GetVehicle();
    // Trailers without a bed are skipped; beds further back are reached through the platform
    // found.
    for (auto trailer = vehicle ? vehicle->VehiclePhysics()->AttachedTrailer() : nullptr; trailer;
         trailer = trailer->AttachedTrailer())
        if (Handle<CargoPlatform> platform = trailer->GetComponent<CargoPlatform>())
            return platform;
    return nullptr;
}

bool CargoPlatform::IsHeard() const
{
    // RemoveCargo asks here too, so the flag also silences the sound of losing cargo.
    return !IgnorePlaySoundOnAddCargo && IsVehiclePlatform() && GetVehicle() == CurrentPlayerVehicle();
}
}
