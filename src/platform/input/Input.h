#pragma once

#include "platform/base/Enum.h"
#include "platform/base/Vector.h"

#include <span>

namespace Autoryn
{
// Escape is also a phone's back key. The mouse buttons count as keys; the left one is a finger as well.
// clang-format off
AUTORYN_ENUM(Key, None,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Left, Right, Up, Down, Escape, Space, Enter, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    Minus, Plus, Backquote, LeftCtrl, RightCtrl, LeftShift, RightShift, LeftAlt, RightAlt,
    MouseLeft, MouseRight, MouseMiddle);
// clang-format on

enum class TouchPhase
{
    Began,
    Moved,
    Stationary,
    Ended,
    Canceled
};

struct Touch
{
    int Id = 0;
    Vector2 Position; // Screen pixels, y up
    Vector2 Delta;    // Since the frame before
    TouchPhase Phase = TouchPhase::Began;

    bool IsOver() const { return Phase == TouchPhase::Ended || Phase == TouchPhase::Canceled; }
};

/// Pointers, keys and sensors as they stand in this frame.
///
/// The window, tests and tools all feed it through the Inject functions, which take effect in the next frame. A press and
/// a release that arrive together are spread over two frames, so that neither is missed.
namespace Input
{
/// The id of the finger that the mouse stands for.
inline constexpr int MouseTouchId = 0;

/// Includes those that ended in this frame.
std::span<const Touch> Touches();
int TouchCount();

bool IsHeld(Key key);
bool WasPressed(Key key);
bool WasReleased(Key key);
bool IsAnyKeyHeld();
/// -1, 0 or 1.
float KeyAxis(Key negative, Key positive);

Vector2 MousePosition();
Vector2 MouseDelta();
/// Notches turned in this frame, positive away from the user.
float WheelDelta();

bool HasAccelerometer();
/// The pull of gravity in g, in screen axes: x is positive when the right edge is lower. Zero with no sensor.
Vector3 Acceleration();

/// One short buzz, on a device that can.
void Vibrate();
/// Whether a buzz was asked for since the last call.
bool TakeVibration();

void InjectTouch(int id, TouchPhase phase, const Vector2& position);
void InjectKey(Key key, bool down);
void InjectMouseMove(const Vector2& position);
void InjectWheel(float notches);
void InjectAcceleration(const Vector3& acceleration);
/// Cancels every touch and lets go of every key, as when the focus is lost.
void InjectReleaseAll();
/// Whether the key will be held once what was injected so far is applied.
bool IsHeldOnceApplied(Key key);

/// Applies what was injected. The frame loop calls it first in each frame.
void BeginFrame();
}
}
