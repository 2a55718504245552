// What stands along the streets: job places, parked cars, lamps, signs, furniture and people.

#include "baker/town/Town.h"
#include "platform/base/Error.h"

namespace Autoryn::Baker
{
namespace
{
constexpr float SlotLength = 6.6f;
constexpr float FurnitureSpacing = 5.5f;
constexpr int PiecesPerLamp = 5;
constexpr float JobLampAhead = 6.5f; // metres ahead of a parking place
constexpr float JobWayOut = 30.0f;   // metres ahead of a parking place where nothing is parked
constexpr float ParkedShare = 0.34f;
constexpr float GarbageShare = 0.16f;
// A car turned at full lock from a stop beside a corner runs over the corner's pavement and the first metres of the streets
// on either side, so nothing stands there that it would knock, and the lamp by a corner stands at the back of the pavement,
// beyond where people walk. What each would have claimed is still claimed, so that the rest of the town comes out as it did.
constexpr float CornerClear = 9.0f;   // metres from the end of a street along which its pavements' furniture is left out
constexpr float CornerSetback = 2.2f; // from the kerb to the lamp by a corner
// A car that strays onto a pavement with its near wheels, or cuts in along the kerb to pass, runs along its front metre, so
// the lamps, signs and furniture stand back from the kerb, where such a car passes them and people still walk behind them;
// a piece is at most 0.6 m deep, so its near side stands 1.05 m or more from the kerb. What each claims, and the throws for
// where it goes, are still reckoned at the pavement's front (`FurnitureClaim`), so that the rest of the town comes out as
// it did.
constexpr float FurnitureSetback = 1.35f; // from the kerb to the middle of a piece
constexpr float FurnitureClaim = 0.95f;

/// A lamp that would stand on a clear way is left out, but the throw for its tint is still made, so that the rest of the
/// town comes out as it would with it.
void PlaceLamp(Town& town, const Vector2& position, float heading, const std::optional<Vector2>& claimedAt = {})
{
    if (town.Clearways.IsFree(Rectangle(position, Vector2(1.0f))))
        town.Place({town.Layout.DistrictAt(position).Lamp, position, heading}, 1.0f, claimedAt);
    else
        town.Pick(town.Layout.Tints);
}

void AddJobPlace(Town& town, std::string id, const Vector2& near, bool hasPlatform)
{
    const RoadPoint foot = town.Streets.Nearest(near, true);
    const Polyline& open = town.Streets.Roads()[foot.RoadIndex].Open;
    const Vector2 centre = open.At(foot.Along, foot.Side * (KerbsideOffset - 0.1f)),
                  forward = open.DirectionAt(foot.Along) * foot.Side;
    const float heading = HeadingOf(forward);
    if (!town.Layout.IsFlat(centre, 5.0f) || !town.Reserved.IsFree(Rectangle(centre, {2.0f, 8.0f}, heading)) ||
        foot.Along < 10.0f || foot.Along > open.Length() - 10.0f)
        Fail("The parking place {} is on a slope, at a junction or across a driveway", id);

    // Room to pull in and out, and for a passenger or the cargo on the pavement.
    town.Reserved.Claim(Rectangle(centre - forward * 2.0f, {2.0f, 24.0f}, heading));
    town.Reserved.Claim(Rectangle(centre + RightOf(forward) * 2.5f, {4.0f, 9.0f}, heading));
    // A job's vehicle starts here and pulls out ahead: a car parked in its way was hit at the first press of the throttle.
    town.Clearways.Claim(Rectangle(centre + forward * (JobWayOut * 0.5f), {2.0f, JobWayOut}, heading));
    if (hasPlatform)
        town.Stencil({"loading_bay", centre + RightOf(forward) * 2.6f, heading}, KerbHeight + 0.02f);

    // A lamp just ahead of it, so that it can be found at night; the pavement's own would have been left out beside it.
    const float halfWidth = town.Streets.Roads()[foot.RoadIndex].Owner->HalfWidth();
    const Vector2 claim = open.At(foot.Along + JobLampAhead * foot.Side, foot.Side * (halfWidth + FurnitureClaim));
    if (town.Reserved.IsFree(Rectangle(claim, {2.6f, 1.0f}, heading - 90.0f)))
    {
        town.Reserved.Claim(Rectangle(claim, {3.0f, 12.0f}, heading));
        PlaceLamp(town, open.At(foot.Along + JobLampAhead * foot.Side, foot.Side * (halfWidth + FurnitureSetback)),
                  heading - 90.0f, claim);
    }
    town.JobPlaces.push_back({std::move(id), {town.Layout.OnGround(centre), heading}, foot, hasPlatform});
}

/// Along the right-hand side of a line.
void FillParkingStrip(Town& town, const Polyline& line)
{
    const float slots = std::floor((line.Length() - 18.0f) / SlotLength), start = (line.Length() - slots * SlotLength) * 0.5f;
    for (float i = 0.0f; i < slots; i++)
    {
        const float along = start + (i + 0.5f) * SlotLength, heading = HeadingOf(line.DirectionAt(along));
        const Vector2 centre = line.At(along, KerbsideOffset + 0.1f);
        const Outline slot = Rectangle(centre, {2.0f, SlotLength - 1.0f}, heading);
        if (!town.Reserved.IsFree(slot))
            continue;
        // A slot on a clear way is left unmarked and its place is never filled, but its dice are still thrown and the
        // place is kept, so that the rest of the town, and what the game draws at random for its places, come out as they
        // would without it.
        const bool isOpen = town.Clearways.IsFree(slot);
        for (const float end : {-0.5f, 0.5f})
            if (isOpen)
                town.LayPolygon(Rectangle(line.At(along + end * SlotLength, KerbsideOffset), {2.2f, 0.12f}, heading), 0.02f,
                                town.Kit.GetPaint("marking"));
        if (town.Layout.IsFlat(centre, 4.0f) && town.Chance(ParkedShare))
        {
            if (!isOpen)
                town.EmptyParkedCars.insert(town.ParkedCars.size());
            town.ParkedCars.push_back({town.Layout.OnGround(centre), heading});
        }
        else if (town.Chance(GarbageShare))
        {
            const Pose point{town.Layout.OnGround(line.At(along, KerbsideOffset - 1.0f), 0.05f), town.Dice.Range(0.0f, 360.0f)};
            if (isOpen)
                town.GarbagePoints.push_back(point);
        }
    }
}

/// The lamps of a street's two sides are staggered by the turn at which each side begins.
void FurnishPavement(Town& town, const Polyline& line, float halfWidth, bool isForward)
{
    const int count = FloorToInt((line.Length() - 8.0f) / FurnitureSpacing);
    const float start = (line.Length() - static_cast<float>(count) * FurnitureSpacing) * 0.5f;
    int turn = town.Dice.Next(16);
    for (int i = 0; i <= count; i++)
    {
        const float along = start + static_cast<float>(i) * FurnitureSpacing,
                    towardsRoad = HeadingOf(line.DirectionAt(along)) - 90.0f;
        const Vector2 claim = line.At(along, halfWidth + FurnitureClaim), position = line.At(along, halfWidth + FurnitureSetback);
        if (!town.Reserved.IsFree(Rectangle(claim, {2.6f, 1.0f}, towardsRoad)))
            continue;
        const District& district = town.Layout.DistrictAt(position);
        const bool isLamp = (isForward ? i + 5 : count - i + 1) % PiecesPerLamp == 0;
        const std::string& model = isLamp ? district.Lamp : district.Furniture[turn++ % district.Furniture.size()];
        if (model.empty())
            continue;
        const bool isOpen = town.Clearways.IsFree(Rectangle(claim, {2.6f, 1.0f}, towardsRoad)) &&
                            town.Clearways.IsFree(Rectangle(position, {2.6f, 1.0f}, towardsRoad)) &&
                            town.Reserved.IsFree(Rectangle(position, {2.6f, 1.0f}, towardsRoad)) && along > CornerClear &&
                            along < line.Length() - CornerClear;
        if (isOpen)
            town.Place({model, position, towardsRoad}, 1.0f, claim);
        else
            town.Pick(town.Layout.Tints); // the throw for the tint that it would have had
        if (town.Chance(district.Crowd))
        {
            // One who would stand on a clear way waits further along the pavement instead.
            float ahead = 2.7f;
            while (!town.Clearways.IsFree(Rectangle(line.At(along + ahead, halfWidth + 1.8f), Vector2(1.0f))))
                ahead += 1.0f;
            town.Pedestrians.push_back(
                {town.Layout.OnGround(line.At(along + ahead, halfWidth + 1.8f), KerbHeight), town.Dice.Range(0.0f, 360.0f)});
        }
    }
}
}

void BuildKerbside(Town& town)
{
    for (size_t i = 0; i < town.Layout.ParkingPlaces.size(); i++)
        AddJobPlace(town, fmt::format("kerb_{}", i + 1), town.Layout.ParkingPlaces[i], false);
    for (size_t i = 0; i < town.Layout.Docks.size(); i++)
        AddJobPlace(town, fmt::format("dock_{}", i + 1), town.Layout.Docks[i], true);

    for (const Junction& junction : town.Streets.Junctions())
        for (const Arm& arm : junction.Arms)
        {
            const Vector2 sign = arm.Open.At(4.7f, -town.Streets.HalfWidth(arm) - 0.9f);
            town.Reserved.Claim(Rectangle(sign, Vector2(3.0f)));
            if (!junction.HasSignals)
                town.Place({town.Streets.Roads()[arm.RoadIndex].Owner->IsAvenue ? "sign_crossing" : "sign_give_way",
                            arm.Open.At(4.7f, -town.Streets.HalfWidth(arm) - FurnitureSetback),
                            HeadingOf(arm.Open.DirectionAt(4.7f))},
                           1.0f, sign);

            // A lamp by each corner, as the pavement's own lamps stop short of the junction, which would be dark at night. It
            // stands a few metres along the street, clear of the corner's bend that a turning car cuts.
            const Vector2 kerb = arm.Corner[arm.Corner.size() / 2], claim = kerb + Normalized(kerb - junction.Position) * 1.2f;
            if (town.Reserved.IsFree(Rectangle(claim, Vector2(1.2f))))
            {
                town.Reserved.Claim(Rectangle(claim, Vector2(10.0f))); // no second lamp beside it
                const float along = CornerClear - 1.5f;
                const Vector2 lamp = arm.Open.At(along, -town.Streets.HalfWidth(arm) - CornerSetback);
                PlaceLamp(town, lamp, HeadingOf(arm.Open.At(along) - lamp));
            }
        }

    for (const Road& road : town.Streets.Roads())
        for (const bool isForward : {true, false})
        {
            const Polyline line = isForward ? road.Open : road.Open.Reversed();
            if (road.Owner->IsAvenue)
                FillParkingStrip(town, line);
            FurnishPavement(town, line, road.Owner->HalfWidth(), isForward);
        }

    for (const Road& road : town.Streets.Roads())
        for (const float share : {0.3f, 0.7f})
        {
            const float along = road.Open.Length() * share;
            if (const std::string& model = town.Layout.DistrictAt(road.Open.At(along, 3.0f)).Overhead; !model.empty())
                town.Stand(town.Kit.GetModel(model),
                           Placed(town.Layout.OnGround(road.Open.At(along)), HeadingOf(road.Open.DirectionAt(along))));
        }
}
}
