#include "world/missionlogic/parking/ParkingFeedback.h"

#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/settings/texts/KeyBuilders.h"
#include "platform/base/Math.h"
#include "platform/scene/FrameTime.h"
#include "platform/scene/Transform.h"
#include "world/engine/HelperFunctions.h"
#include "world/vehicles/physics/IVehiclePhysics.h"

namespace Autoryn::World
{
using namespace Economy;

void WrongDirectionWarning::Report(ParkingState state)
{
    if (state != ParkingState::WrongDirection)
        _lastTime.reset();
    else if (!_lastTime || FrameTime::UnscaledNow() - *_lastTime > Delay)
    {
        _lastTime = FrameTime::UnscaledNow();
        const auto warning = MakeRef<WarningMessageEvent>(PlayerKeyBuilder::ParkingWrongDirectionWarningMessageKey);
        warning->IsOfTheDrive = true;
        GameEventSystem::Instance().AddEvent(warning);
    }
}

void ParkingHint::Report(ParkingState state, ParkingObject& place, const IVehiclePhysics& vehicle, const Vector2& extents)
{
    Report(state == ParkingState::NotInside, place.GetTransform(), place.UpdateSize(vehicle, extents, false),
           vehicle.GetTransform(), vehicle.LocalBounds());
}

void ParkingHint::Report(bool isOut, Transform& place, const Vector3& boxSize, const Transform& body, const Bounds& bounds)
{
    const double now = FrameTime::UnscaledNow();
    // A car over two places at once is told about the one that it came to first, for as long as it stays over that one.
    if (_place && _place != &place && now - _placeSeen < Delay)
        return;
    const std::string_view told = _shownPlace == &place && !_shownKey.empty() ? std::string_view(_shownKey)
                                  : _place == &place                          ? std::string_view(_pendingKey)
                                                                              : std::string_view();
    const std::string_view key = HintFor(place, boxSize, body, bounds, told);
    // A hint goes as soon as the car no longer stands so, also while it still moves: kept until it came to rest, "The back
    // is out of the box" stood over a car that had rolled on into the box.
    if (_shownPlace == &place && key != _shownKey)
        Withdraw();
    if (!isOut || key.empty())
    {
        if (_place == &place)
        {
            _place.Reset();
            _lastTime.reset();
            _pendingKey.clear();
        }
        return;
    }
    _placeSeen = now;
    if (_place != &place)
    {
        _place = &place;
        _since = now;
        _lastTime.reset();
    }
    if (now - _since < Delay)
        return;
    if (key != _pendingKey)
    {
        _pendingKey = key;
        _pendingSince = now;
    }
    // Another hint is shown once what the car does has held for a moment, rather than only when the last one is due again:
    // a car moved out of one fault into another kept being told the old one for up to four seconds.
    const bool isNew = key != _shownKey;
    if (_lastTime && (isNew ? now - _pendingSince < Delay : now - *_lastTime < Repeat))
        return;
    _lastTime = now;
    if (isNew)
        Withdraw();
    const auto hint = MakeRef<WarningMessageEvent>(std::string(key));
    // It stays until the next one, so that a player who looks up from the keys still finds it there.
    hint->SetDuration(static_cast<float>(Repeat));
    hint->IsOfTheDrive = true;
    _shown = hint->Message;
    _shownKey = key;
    _shownPlace = &place;
    GameEventSystem::Instance().AddEvent(hint);
}

namespace
{
constexpr float SideTolerance = 0.1f; // Metres off the box's middle across within which a car counts as in the middle
constexpr float LeastRoom = 0.3f;     // Metres to a line ahead or behind, below which the car is sent the other way

/// The box's side that a car's corner reaches past, seen from the box: across (x) or along (z), outwards.
struct Side
{
    Vector3 Axis;
    float Beyond; // Metres, 0 or less when nothing of the car is past it
};

/// That side as the driver sees the car.
const char* KeyOf(const Transform& place, const Transform& body, const Vector3& side)
{
    const Vector3 outward = place.TransformDirection(side);
    const float ahead = Dot(WithY(body.Forward(), 0.0f), outward);
    const float right = Dot(WithY(body.Right(), 0.0f), outward);
    if (std::abs(ahead) >= std::abs(right))
        return ahead > 0.0f ? PlayerKeyBuilder::ParkingFrontOutWarningMessageKey
                            : PlayerKeyBuilder::ParkingBackOutWarningMessageKey;
    return right > 0.0f ? PlayerKeyBuilder::ParkingRightOutWarningMessageKey : PlayerKeyBuilder::ParkingLeftOutWarningMessageKey;
}

bool IsStraighten(std::string_view key)
{
    using namespace PlayerKeyBuilder;
    return key == ParkingAskewForwardLeftWarningMessageKey || key == ParkingAskewForwardRightWarningMessageKey ||
           key == ParkingAskewBackLeftWarningMessageKey || key == ParkingAskewBackRightWarningMessageKey;
}

bool IsStraightenForward(std::string_view key)
{
    return key == PlayerKeyBuilder::ParkingAskewForwardLeftWarningMessageKey ||
           key == PlayerKeyBuilder::ParkingAskewForwardRightWarningMessageKey;
}

/// How to straighten up: "Straighten up in the box" alone left a newcomer to find by trying that backing with the wheel
/// turned one way swung the nose from the line, and he spent the rest of the clock on it. Driving forward, the car is steered
/// away from the side that its nose points to; backing, towards it. It goes the way that carries its middle back towards the
/// box's, or where it stands about in the middle across, the way that has more room along; and once told one way it is told
/// the same way while it straightens, so that a car shuffled past the middle is not sent back again.
const char* StraightenKey(const Transform& place, const Transform& body, const Bounds& bounds, const Vector3& half,
                          const Vector3& middle, std::string_view told)
{
    using namespace PlayerKeyBuilder;
    const Vector3 forward = WithY(body.Forward(), 0.0f);
    // The box's own way that the car faces nearer to, and whether its nose points right of it.
    const float facing = Dot(forward, place.Forward()) >= 0.0f ? 1.0f : -1.0f;
    const bool noseRight = Dot(forward, place.Right()) * facing > 0.0f;
    bool goForward = false;
    if (IsStraighten(told))
        goForward = IsStraightenForward(told);
    else
    {
        // The middle's offset from the box's, as the car sees it: to its right, and ahead of it.
        const Vector3 offset = place.TransformDirection(WithY(middle, 0.0f));
        const float aside = Dot(offset, WithY(body.Right(), 0.0f));
        const float ahead = Dot(offset, forward);
        goForward = std::abs(aside) > SideTolerance ? (aside > 0.0f) != noseRight : ahead <= 0.0f;
        // Not towards a line that it is already at, while there is more room the other way.
        float front = -Infinity, back = Infinity;
        for (const Vector3& corner : HelperFunctions::VerticesFromBounds(bounds))
        {
            const float reach = facing * place.InverseTransformPoint(body.TransformPoint(corner)).z;
            front = std::max(front, reach);
            back = std::min(back, reach);
        }
        const float roomAhead = half.z - front, roomBehind = half.z + back;
        if ((goForward ? roomAhead : roomBehind) < LeastRoom && (goForward ? roomBehind : roomAhead) > LeastRoom)
            goForward = !goForward;
    }
    if (goForward)
        return noseRight ? ParkingAskewForwardLeftWarningMessageKey : ParkingAskewForwardRightWarningMessageKey;
    return noseRight ? ParkingAskewBackRightWarningMessageKey : ParkingAskewBackLeftWarningMessageKey;
}
}

/// That it stands askew where it would fit if it were straight, or else which side of it is still outside, as the driver
/// sees the car: told only to get the whole car in, a player whose car stood with one side on a line did not see which, and
/// moved it the wrong way. While what it was told still holds it is told that again: a car a little askew with a side over
/// the line, which either would mend, was told "Straighten up" and "The right side is over the line" by turns as it
/// shuffled, and a car that stood on the border between two such hints was told neither.
std::string_view ParkingHint::HintFor(const Transform& place, const Vector3& boxSize, const Transform& body, const Bounds& bounds,
                                      std::string_view told)
{
    const Vector3 half = 0.5f * boxSize;
    const Vector3 middle = place.InverseTransformPoint(body.TransformPoint(bounds.Center));
    // A car is told of a place once it is in it: at least half of it across, its middle no farther along than half its
    // width past an end. A box is wider than the car by its room, so by the kerb it reaches out past the parked cars into the
    // lane, and a car beside a gap there, its side in line with theirs and a third of its width over the box, was told "The
    // back is out of the box" of a gap that it had only pulled up beside.
    const float outAcross = std::abs(middle.x) - half.x;
    const float outAlong = std::abs(middle.z) - half.z;
    if (outAcross > 0.0f || outAlong > 0.5f * bounds.Size().x || std::abs(middle.y) > half.y)
        return {};

    std::array<Side, 4> sides{Side{Axis::Right, 0.0f}, Side{-Axis::Right, 0.0f}, Side{Axis::Forward, 0.0f},
                              Side{-Axis::Forward, 0.0f}};
    for (const Vector3& corner : HelperFunctions::VerticesFromBounds(bounds))
    {
        const Vector3 point = place.InverseTransformPoint(body.TransformPoint(corner));
        sides[0].Beyond = std::max(sides[0].Beyond, point.x - half.x);
        sides[1].Beyond = std::max(sides[1].Beyond, -half.x - point.x);
        sides[2].Beyond = std::max(sides[2].Beyond, point.z - half.z);
        sides[3].Beyond = std::max(sides[3].Beyond, -half.z - point.z);
    }
    // Turned straight about its middle, it would fit if that middle is no further off than the room to spare.
    const Vector3 room = 0.5f * (boxSize - bounds.Size());
    const float turn = Angle(WithY(body.Forward(), 0.0f), WithY(place.Forward(), 0.0f));
    const float askew = std::min(turn, 180.0f - turn);
    const bool fitsIfStraight = std::abs(middle.x) <= room.x && std::abs(middle.z) <= room.z;

    const char* const straighten = StraightenKey(place, body, bounds, half, middle, told);
    if (IsStraighten(told) && fitsIfStraight && askew > Straight)
        return straighten;
    // A side told of is told again only while it is about as far out as the farthest: a car driven on into the box on a turn,
    // told that its back was out, stood with its front corner well over the side line and the back only a few centimetres
    // over, and was still told "The back is out of the box".
    const Side& farthest = *std::ranges::max_element(sides, {}, &Side::Beyond);
    for (const Side& side : sides)
        if (const char* key = KeyOf(place, body, side.Axis);
            side.Beyond > 0.0f && side.Beyond >= farthest.Beyond - StillAsFar && told == key)
            return key;
    if (askew > Askew && fitsIfStraight)
        return straighten;
    return farthest.Beyond > 0.0f ? KeyOf(place, body, farthest.Axis) : PlayerKeyBuilder::ParkingNotInsideWarningMessageKey;
}

void ParkingHint::Taken()
{
    Withdraw();
}

void ParkingHint::Forget()
{
    Withdraw();
    *this = ParkingHint();
}

void ParkingHint::Withdraw()
{
    _shownKey.clear();
    if (!_shown.empty())
        GameEventSystem::Instance().AddEvent(MakeRef<WithdrawWarningMessageEvent>(std::exchange(_shown, {})));
}

void ParkingProgress::Show(const Vector3& worldPoint, IconEnum icon)
{
    const Handle<IParkingIndicator> indicator = IParkingIndicator::Current();
    if (!indicator || (_showed && indicator->IsVisible()))
        return;
    _showed = true;
    indicator->Show(worldPoint, icon);
}

void ParkingProgress::Hide()
{
    if (const auto indicator = IParkingIndicator::Current(); std::exchange(_showed, false) && indicator)
        indicator->Hide();
}

void ParkingProgress::SetFill(float amount)
{
    if (const auto indicator = IParkingIndicator::Current())
        indicator->SetFillAmount(amount);
}
}
