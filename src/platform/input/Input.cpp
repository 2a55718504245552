/*
 * Holds touches, keys and mouse as they stand in one frame and feeds them from a queue. Touches,
 * keys, mouse moves and releases are appended to Pending; BeginFrame ages the last frame's state,
 * then applies the queue in order until an Apply refuses. What is left waits for the next frame
 * with its order kept. Wheel, acceleration and vibration go round the queue. The left mouse button
 * also drives a touch, so its changes must pass the touch's Apply as well.
 */
#include "platform/input/Input.h"

#include "platform/base/Global.h"
#include "platform/scene/FrameLoop.h"

#include <bitset>
#include <optional>
#include <variant>
#include <vector>

namespace Autoryn::Input
{
namespace
{
using KeySet = std::bitset<static_cast<std::size_t>(Key::MouseMiddle) + 1>;

struct KeyChange
{
    Key Which;
    bool Down;
};
struct MouseMove
{
    Vector2 Position;
};
struct ReleaseAll
{
};

struct State
{
    std::vector<std::variant<Touch, KeyChange, MouseMove, ReleaseAll>> Pending;
    std::vector<Touch> Touches;
    KeySet Held;
    KeySet HeldBefore;
    Vector2 Mouse;
    Vector2 MouseDelta;
    float Wheel = 0.0f;
    float PendingWheel = 0.0f;
    std::optional<Vector3> Acceleration;
    bool Vibration = false;
    Connection EachFrame = FrameLoop::Instance().Hook(FramePhase::Input, BeginFrame);
};
Global<State> state;

std::size_t Bit(Key key)
{
    return static_cast<std::size_t>(key);
}

// Each Apply returns false, changing nothing, when the change must wait for the next frame.

bool Apply(const Touch& change)
{
    const auto touch = std::ranges::find(state->Touches, change.Id, &Touch::Id);
    if (touch == state->Touches.end())
    {
        // A move or an end for an unknown touch is used up without effect; only Began adds one.
        if (change.Phase == TouchPhase::Began)
            state->Touches.push_back(change);
        return true;
    }
    // A beginning or an end must stand for a whole frame. A tap that arrives at once shows Began
    // in one frame and Ended in the next, and is removed in the third.
    if (touch->Phase == TouchPhase::Began || touch->IsOver())
        return false;
    // Moves within a frame add up: from 10 to 13 to 17 gives a delta of 7.
    touch->Delta += change.Position - touch->Position;
    touch->Position = change.Position;
    touch->Phase = change.IsOver() ? change.Phase : TouchPhase::Moved;
    return true;
}

bool Apply(const KeyChange& change)
{
    const std::size_t bit = Bit(change.Which);
    if (state->Held[bit] == change.Down)
        return true;
    // The key has already changed in this frame, and a second change would hide the first from
    // WasPressed or WasReleased.
    if (state->Held[bit] != state->HeldBefore[bit])
        return false;
    // The touch goes first because it may refuse; with Held set before it, a refusal would leave
    // the key changed.
    if (change.Which == Key::MouseLeft &&
        !Apply(Touch{MouseTouchId, state->Mouse, {}, change.Down ? TouchPhase::Began : TouchPhase::Ended}))
        return false;
    state->Held[bit] = change.Down;
    return true;
}

bool Apply(const MouseMove& move)
{
    if (IsHeld(Key::MouseLeft) && !Apply(Touch{MouseTouchId, move.Position, {}, TouchPhase::Moved}))
        return false;
    state->MouseDelta += move.Position - state->Mouse;
    state->Mouse = move.Position;
    return true;
}

bool Apply(ReleaseAll)
{
    for (Touch& touch : state->Touches)
        if (!touch.IsOver())
            touch.Phase = TouchPhase::Canceled;
    // HeldBefore stays as it is, so keys held since the frame before report WasReleased.
    state->Held.reset();
    return true;
}
}

std::span<const Touch> Touches()
{
    // The span points into the state's own vector, so take it anew after each BeginFrame.
    return state->Touches;
}
int TouchCount()
{
    return static_cast<int>(state->Touches.size());
}
bool IsHeld(Key key)
{
    return state->Held[Bit(key)];
}
bool WasPressed(Key key)
{
    return IsHeld(key) && !state->HeldBefore[Bit(key)];
}
bool WasReleased(Key key)
{
    return !IsHeld(key) && state->HeldBefore[Bit(key)];
}
bool IsAnyKeyHeld()
{
    return state->Held.any();
}
float KeyAxis(Key negative, Key positive)
{
    return static_cast<float>(IsHeld(positive) - IsHeld(negative));
}
Vector2 MousePosition()
{
    return state->Mouse;
}
Vector2 MouseDelta()
{
    return state->MouseDelta;
}
float WheelDelta()
{
    return state->Wheel;
}
bool HasAccelerometer()
{
    return state->Acceleration.has_value();
}
Vector3 Acceleration()
{
    return state->Acceleration.value_or(Vector3());
}
void Vibrate()
{
    state->Vibration = true;
}
bool TakeVibration()
{
    return std::exchange(state->Vibration, false);
}

void InjectTouch(int id, TouchPhase phase, const Vector2& position)
{
    state->Pending.emplace_back(Touch{id, position, {}, phase});
}

void InjectKey(Key key, bool down)
{
    if (key != Key::None)
        state->Pending.emplace_back(KeyChange{key, down});
}

void InjectMouseMove(const Vector2& position)
{
    state->Pending.emplace_back(MouseMove{position});
}
void InjectWheel(float notches)
{
    state->PendingWheel += notches;
}
void InjectAcceleration(const Vector3& acceleration)
{
    state->Acceleration = acceleration;
}
void InjectReleaseAll()
{
    state->Pending.emplace_back(ReleaseAll{});
}

bool IsHeldOnceApplied(Key key)
{
    // The newest change decides, so the search runs backwards: a pending up followed by a down
    // gives true.
    for (auto change = state->Pending.rbegin(); change != state->Pending.rend(); ++change)
    {
        if (std::holds_alternative<ReleaseAll>(*change))
            return false;
        if (const auto* keyChange = std::get_if<KeyChange>(&*change); keyChange && keyChange->Which == key)
            return keyChange->Down;
    }
    return IsHeld(key);
}

void BeginFrame()
{
    std::erase_if(state->Touches, [](const Touch& touch) { return touch.IsOver(); });
    for (Touch& touch : state->Touches)
    {
        touch.Phase = TouchPhase::Stationary;
        touch.Delta = {};
    }
    // Taken before the queue is applied, so that the two sets differ by just what this frame
    // changes.
    state->HeldBefore = state->Held;
    state->MouseDelta = {};
    state->Wheel = std::exchange(state->PendingWheel, 0.0f);

    auto next = state->Pending.begin();
    while (next != state->Pending.end() && std::visit([](const auto& change) { return Apply(change); }, *next))
        ++next;
    state->Pending.erase(state->Pending.begin(), next);
}
}
