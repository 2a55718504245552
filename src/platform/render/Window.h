#pragma once

#include "platform/base/Event.h"

#include <memory>
#include <string>

namespace Autoryn
{
struct WindowOptions
{
    std::string Title;
    int Width = 1280;
    int Height = 720;
    bool Fullscreen = false;
    bool Headless = false; // Draws off screen, with no display
};

/// The window and its graphics device. At most one is open; without one the game runs the same and draws nothing.
/// It may stay open across ResetGlobals.
class Window
{
public:
    /// Throws an Error of one line when there is no display or no OpenGL ES 3.
    explicit Window(const WindowOptions& options);
    ~Window();

    /// Passes what has happened on to Input and Screen and raises the events below. Call it before each frame.
    void PollEvents();
    /// Shows the frame that was drawn.
    void Present();

    /// Hands a link to the system. Does nothing without a display.
    static void OpenUrl(const std::string& url);
    /// Says why the program cannot go on, in a window of its own, and waits until it is closed. Needs no Window; does
    /// nothing without a display.
    static void ShowError(const std::string& title, const std::string& message);

    Event<> QuitRequested;
    Event<bool> FocusChanged;
    /// Minimised, or sent to the background.
    Event<bool> PauseChanged;
    /// The system is short of memory and asks the game to give some back.
    Event<> LowMemory;

private:
    struct Native;
    std::unique_ptr<Native> _native;
};
}
