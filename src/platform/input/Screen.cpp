/*
 * Keeps the window's size and a render scale, and derives the drawing surface from them at each
 * call, so a change to either shows at once.
 */
#include "platform/input/Screen.h"

#include "platform/base/Global.h"

namespace Autoryn::Screen
{
namespace
{
constexpr float PhoneHeightInches = 2.3f; // Of a phone held sideways

struct State
{
    int Width = 1280;
    int Height = 720;
    float Scale = 1.0f;
    bool KeepAwake = false;
};
Global<State> state;

int Scaled(int pixels)
{
    // 1280 at a scale of 0.5 gives 640. The floor of 1 keeps Aspect from dividing by zero.
    return std::max(1, ToInt(static_cast<float>(pixels) * state->Scale));
}
}

int Width()
{
    return Scaled(state->Width);
}
int Height()
{
    return Scaled(state->Height);
}
Vector2 Size()
{
    return Vector2(Width(), Height());
}
float Aspect()
{
    return static_cast<float>(Width()) / static_cast<float>(Height());
}
float Dpi()
{
    // The shorter side counts, whichever way the window is turned, and the render scale does not:
    // 720 / 2.3 is about 313.
    return static_cast<float>(std::min(state->Width, state->Height)) / PhoneHeightInches;
}
int WindowWidth()
{
    return state->Width;
}
int WindowHeight()
{
    return state->Height;
}

void SetWindowSize(int width, int height)
{
    state->Width = std::max(width, 1);
    state->Height = std::max(height, 1);
}

float RenderScale()
{
    return state->Scale;
}
void SetRenderScale(float scale)
{
    state->Scale = Clamp(scale, 0.1f, 1.0f);
}
bool KeepsAwake()
{
    return state->KeepAwake;
}
void SetKeepAwake(bool keepAwake)
{
    state->KeepAwake = keepAwake;
}
}
