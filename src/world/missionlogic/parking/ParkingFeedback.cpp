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
        GameEventSystem::Post<WarningMessageEvent>(PlayerKeyBuilder::ParkingWrongDirectionWarningMessageKey);
    }
}

void ParkingHint::Report(ParkingState state, ParkingObject& place, const IVehiclePhysics& vehicle, const Vector2& extents)
{
    const Transform& body = vehicle.GetTransform();
    const bool isMiddleOver = place.IsPointInside(vehicle, body.TransformPoint(vehicle.LocalBounds().Center), extents, false);
    const std::string_view key = isMiddleOver ? HintFor(place, vehicle, extents) : std::string_view();
    // A hint goes as soon as the car no longer stands so, also while it still moves: kept until it came to rest, "The back
    // is out of the box" stood over a car that had rolled on into the box.
    if (_shownPlace == &place && key != _shownKey)
        Withdraw();
    const bool isOver = state == ParkingState::NotInside && isMiddleOver;
    if (!isOver)
    {
        if (_place == &place)
        {
            _place.Reset();
            _lastTime.reset();
        }
        return;
    }
    const double now = FrameTime::UnscaledNow();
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
    _shown = hint->Message;
    _shownKey = key;
    _shownPlace = &place;
    GameEventSystem::Instance().AddEvent(hint);
}

/// What the car's stand over the place would be told: that it stands askew where it would fit if it were straight, or else
/// which side of it is still outside, or that it is inside.
std::string_view ParkingHint::HintFor(ParkingObject& place, const IVehiclePhysics& vehicle, const Vector2& extents)
{
    // Turned straight about its middle, it would fit if that middle is no further off than the room to spare.
    const Transform& body = vehicle.GetTransform();
    const float turn = Angle(WithY(body.Forward(), 0.0f), WithY(place.GetTransform().Forward(), 0.0f));
    const Vector3 offset = place.GetTransform().InverseTransformPoint(body.TransformPoint(vehicle.LocalBounds().Center));
    const bool isAskew =
        std::min(turn, 180.0f - turn) > Askew && std::abs(offset.x) <= extents.x * 0.5f && std::abs(offset.z) <= extents.y * 0.5f;
    return isAskew ? PlayerKeyBuilder::ParkingAskewWarningMessageKey : OutsideKey(place, vehicle, extents);
}

/// The side of the car that lies farthest out of the box, named as the driver sees the car: told only to get the whole car
/// in, a player whose car stood with one side on a line did not see which, and moved it the wrong way.
const char* ParkingHint::OutsideKey(ParkingObject& place, const IVehiclePhysics& vehicle, const Vector2& extents)
{
    const Transform& body = vehicle.GetTransform();
    const Transform& box = place.GetTransform();
    const Vector3 half = 0.5f * place.UpdateSize(vehicle, extents, false);
    Vector3 beyondLow(0.0f);
    Vector3 beyondHigh(0.0f);
    for (const Vector3& corner : HelperFunctions::VerticesFromBounds(vehicle.LocalBounds()))
    {
        const Vector3 point = box.InverseTransformPoint(body.TransformPoint(corner));
        beyondLow = glm::max(beyondLow, -half - point);
        beyondHigh = glm::max(beyondHigh, point - half);
    }
    // The box's side that the car reaches farthest past, across or along.
    Vector3 side(0.0f);
    float farthest = 0.0f;
    for (const auto& [beyond, axis] : {std::pair(beyondHigh.x, Axis::Right), std::pair(beyondLow.x, -Axis::Right),
                                       std::pair(beyondHigh.z, Axis::Forward), std::pair(beyondLow.z, -Axis::Forward)})
        if (beyond > farthest)
        {
            farthest = beyond;
            side = axis;
        }
    if (farthest <= 0.0f)
        return PlayerKeyBuilder::ParkingNotInsideWarningMessageKey;
    const Vector3 outward = box.TransformDirection(side);
    const float ahead = Dot(WithY(body.Forward(), 0.0f), outward);
    const float right = Dot(WithY(body.Right(), 0.0f), outward);
    if (std::abs(ahead) >= std::abs(right))
        return ahead > 0.0f ? PlayerKeyBuilder::ParkingFrontOutWarningMessageKey
                            : PlayerKeyBuilder::ParkingBackOutWarningMessageKey;
    return right > 0.0f ? PlayerKeyBuilder::ParkingRightOutWarningMessageKey : PlayerKeyBuilder::ParkingLeftOutWarningMessageKey;
}

void ParkingHint::Taken()
{
    Withdraw();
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
