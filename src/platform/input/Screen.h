#pragma once

#include "platform/base/Vector.h"

namespace Autoryn
{
/// The surface that the game draws on. Its pixels count from the bottom left corner. With no window it is 1280x720.
namespace Screen
{
/// The window's size times the render scale.
int Width();
int Height();
Vector2 Size();
float Aspect();

/// The density, in pixels of the window, that a phone would have if the window were its screen.
float Dpi();

int WindowWidth();
int WindowHeight();
void SetWindowSize(int width, int height);

/// Below 1, everything is drawn smaller and stretched over the window.
float RenderScale();
void SetRenderScale(float scale);

/// Whether the device is kept from dimming and locking.
bool KeepsAwake();
void SetKeepAwake(bool keepAwake);
}
}
