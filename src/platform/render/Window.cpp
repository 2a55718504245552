/*
 * Opens one SDL window with an OpenGL ES 3.0 context, and carries what SDL reports to Input,
 * Screen and the window's own events. Native holds the SDL handles: Open sets the hints, starts
 * SDL, and makes the context and then the Device, which the destructor takes down before the
 * context. PollEvents empties SDL's queue and then reads what is not taken from events, such as
 * the drawable size and the accelerometer. Present ends a frame.
 */
#include "platform/render/Window.h"

#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/render/Graphics.h"
#include "platform/render/detail/Device.h"

#include <SDL.h>

namespace Autoryn
{
namespace
{
constexpr Uint32 VibrationMilliseconds = 120;

Key KeyOf(SDL_Scancode code)
{
    // Needs Key to list these keys in SDL's order without gaps: SDL_SCANCODE_C is 2 past
    // SDL_SCANCODE_A, so it gives the key 2 past Key::A.
    const auto after = [code](Key first, SDL_Scancode firstCode) {
        return static_cast<Key>(static_cast<int>(first) + code - firstCode);
    };
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return after(Key::A, SDL_SCANCODE_A);
    // SDL puts 0 after 9, so Digit0 stands in the table below and not in this range.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return after(Key::Digit1, SDL_SCANCODE_1);
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return after(Key::F1, SDL_SCANCODE_F1);

    constexpr std::pair<SDL_Scancode, Key> Others[] = {
        {SDL_SCANCODE_0, Key::Digit0},        {SDL_SCANCODE_LEFT, Key::Left},        {SDL_SCANCODE_RIGHT, Key::Right},
        {SDL_SCANCODE_UP, Key::Up},           {SDL_SCANCODE_DOWN, Key::Down},        {SDL_SCANCODE_ESCAPE, Key::Escape},
        {SDL_SCANCODE_AC_BACK, Key::Escape},  {SDL_SCANCODE_SPACE, Key::Space},      {SDL_SCANCODE_RETURN, Key::Enter},
        {SDL_SCANCODE_KP_ENTER, Key::Enter},  {SDL_SCANCODE_TAB, Key::Tab},          {SDL_SCANCODE_BACKSPACE, Key::Backspace},
        {SDL_SCANCODE_DELETE, Key::Delete},   {SDL_SCANCODE_INSERT, Key::Insert},    {SDL_SCANCODE_HOME, Key::Home},
        {SDL_SCANCODE_END, Key::End},         {SDL_SCANCODE_PAGEUP, Key::PageUp},    {SDL_SCANCODE_PAGEDOWN, Key::PageDown},
        {SDL_SCANCODE_MINUS, Key::Minus},     {SDL_SCANCODE_KP_MINUS, Key::Minus},   {SDL_SCANCODE_EQUALS, Key::Plus},
        {SDL_SCANCODE_KP_PLUS, Key::Plus},    {SDL_SCANCODE_GRAVE, Key::Backquote},  {SDL_SCANCODE_LCTRL, Key::LeftCtrl},
        {SDL_SCANCODE_RCTRL, Key::RightCtrl}, {SDL_SCANCODE_LSHIFT, Key::LeftShift}, {SDL_SCANCODE_RSHIFT, Key::RightShift},
        {SDL_SCANCODE_LALT, Key::LeftAlt},    {SDL_SCANCODE_RALT, Key::RightAlt}};
    for (const auto& [known, key] : Others)
        if (known == code)
            return key;
    return Key::None;
}

Key KeyOfButton(Uint8 button)
{
    switch (button)
    {
    case SDL_BUTTON_LEFT: return Key::MouseLeft;
    case SDL_BUTTON_RIGHT: return Key::MouseRight;
    case SDL_BUTTON_MIDDLE: return Key::MouseMiddle;
    default: return Key::None;
    }
}

/// From shares of the window, counted from its top left.
Vector2 ToScreen(float x, float y)
{
    // In a window 800 high, y = 0.25 from the top becomes (1 - 0.25) * 800 = 600 from the bottom.
    return Vector2(x, 1.0f - y) * Screen::Size();
}
}

// The pointers start as null and the destructor allows for that, so an Open that failed halfway
// can still be taken down.
struct Window::Native
{
    ~Native();
    void Open(const WindowOptions& options);
    void OpenSensors();
    void ReadSize();
    void ReadAccelerometer() const;
    void PassOnFinger(const SDL_TouchFingerEvent& finger);
    void PassOnMouse(int x, int y) const;

    SDL_Window* Surface = nullptr;
    SDL_GLContext Context = nullptr;
    SDL_Sensor* Accelerometer = nullptr;
    SDL_Haptic* Vibrator = nullptr;
    std::optional<Device> Graphics;
    std::map<SDL_FingerID, int> Fingers;
    // Counts up from the mouse's id, so that no finger shares it.
    int LastTouchId = Input::MouseTouchId;
    bool Headless = false;
    bool Minimised = false;
};

Window::Native::~Native()
{
    // The device goes while the context that its GL objects belong to still exists.
    Graphics.reset();
    if (Context)
        SDL_GL_DeleteContext(Context);
    SDL_Quit();
}

void Window::Native::Open(const WindowOptions& options)
{
    Headless = options.Headless;
    // Must come before SDL_Init, which picks the driver. The override priority beats an
    // SDL_VIDEODRIVER set in the environment.
    if (Headless)
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    // Without SDL's handlers, Ctrl+C ends a headless process instead of arriving as SDL_QUIT.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, Headless ? "1" : "0");
    // With this and the next hint off, SDL makes no mouse events from touches and no touches from
    // the mouse, so a press is not injected twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        Fail("Cannot open a display: {}", SDL_GetError());
    // Left to itself with no display, the library would run the game where nobody can see it.
    if (!Headless && !SDL_getenv("SDL_VIDEODRIVER") && std::string_view(SDL_GetCurrentVideoDriver()) == "offscreen")
        Fail("Cannot open a display: none was found");

    // The attributes must be set before the window is created, as SDL chooses its pixel format by
    // them.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    for (SDL_GLattr channel : {SDL_GL_RED_SIZE, SDL_GL_GREEN_SIZE, SDL_GL_BLUE_SIZE, SDL_GL_STENCIL_SIZE})
        SDL_GL_SetAttribute(channel, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    const Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI |
                         (options.Fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    Surface = SDL_CreateWindow(options.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, options.Width,
                               options.Height, flags);
    // Null when either step failed, so one check covers both. SDL also makes the new context
    // current, for the Device made below.
    Context = Surface ? SDL_GL_CreateContext(Surface) : nullptr;
    if (!Context)
        Fail("Cannot start OpenGL ES 3.0: {}", SDL_GetError());
    SDL_GL_SetSwapInterval(Headless ? 0 : 1);
    Graphics.emplace();
    ReadSize();
    if (!Headless)
        OpenSensors();
}

void Window::Native::OpenSensors()
{
    if (SDL_InitSubSystem(SDL_INIT_SENSOR) == 0)
        for (int index = 0; index < SDL_NumSensors() && !Accelerometer; ++index)
            if (SDL_SensorGetDeviceType(index) == SDL_SENSOR_ACCEL)
                Accelerometer = SDL_SensorOpen(index);
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) == 0 && SDL_NumHaptics() > 0)
    {
        Vibrator = SDL_HapticOpen(0);
        // A device that cannot rumble counts as none, and PollEvents then skips it.
        if (Vibrator && SDL_HapticRumbleInit(Vibrator) != 0)
            Vibrator = nullptr;
    }
}

void Window::Native::ReadSize()
{
    // In pixels, not window units: on a display scaled by 2, a window of 800x600 gives 1600x1200.
    SDL_GL_GetDrawableSize(Surface, &Graphics->WindowWidth, &Graphics->WindowHeight);
    Screen::SetWindowSize(Graphics->WindowWidth, Graphics->WindowHeight);
}

void Window::Native::ReadAccelerometer() const
{
    Vector3 push;
    // SDL writes three floats from push.x on, so x, y and z must lie together. Without a reading,
    // Input is told nothing.
    if (!Accelerometer || SDL_SensorGetData(Accelerometer, &push.x, 3) != 0)
        return;
    // The sensor keeps the axes of the upright device, and measures what holds it up against gravity.
    constexpr std::pair<SDL_DisplayOrientation, float> Turns[] = {{SDL_ORIENTATION_LANDSCAPE, 90.0f},
                                                                  {SDL_ORIENTATION_PORTRAIT_FLIPPED, 180.0f},
                                                                  {SDL_ORIENTATION_LANDSCAPE_FLIPPED, 270.0f}};
    for (const auto& [orientation, degrees] : Turns)
        if (orientation == SDL_GetDisplayOrientation(0))
            push = AngleAxis(degrees, Axis::Forward) * push;
    // Turned round to point where gravity pulls, and scaled to g: at rest and upright, (0,
    // 9.80665, 0) becomes (0, -1, 0).
    Input::InjectAcceleration(-push / SDL_STANDARD_GRAVITY);
}

void Window::Native::PassOnFinger(const SDL_TouchFingerEvent& finger)
{
    // Each touch gets a new id, since SDL may use a finger's id again once it was lifted.
    if (finger.type == SDL_FINGERDOWN)
        Fingers[finger.fingerId] = ++LastTouchId;
    // A move or a lift whose start was not seen here is dropped.
    const auto known = Fingers.find(finger.fingerId);
    if (known == Fingers.end())
        return;
    const TouchPhase phase = finger.type == SDL_FINGERDOWN ? TouchPhase::Began
                             : finger.type == SDL_FINGERUP ? TouchPhase::Ended
                                                           : TouchPhase::Moved;
    Input::InjectTouch(known->second, phase, ToScreen(finger.x, finger.y));
    if (phase == TouchPhase::Ended)
        Fingers.erase(known);
}

void Window::Native::PassOnMouse(int x, int y) const
{
    glm::ivec2 size;
    // Mouse positions come in window units, so they are divided by the window's size and not by
    // the drawable size that ReadSize takes.
    SDL_GetWindowSize(Surface, &size.x, &size.y);
    // The half aims at the middle of the unit: x = 399 in a window 800 wide is a share of 399.5 /
    // 800, which is 799 on a drawable 1600 wide.
    const Vector2 share = (Vector2(x, y) + 0.5f) / Vector2(size);
    Input::InjectMouseMove(ToScreen(share.x, share.y));
}

Window::Window(const WindowOptions& options)
{
    if (Device::Current())
        Fail("A window is already open");
    // Stored in the member before Open, so that when Open throws, ~Native still runs and closes
    // what was started.
    _native = std::make_unique<Native>();
    _native->Open(options);
}

// Defined here, where Native is complete, as the unique_ptr must be able to delete it.
Window::~Window() = default;

void Window::OpenUrl(const std::string& url)
{
    const char* driver = SDL_GetCurrentVideoDriver();
    // The driver is null until SDL's video has started. Then, as with the offscreen driver,
    // nothing is opened and no warning is logged.
    if (driver && std::string_view(driver) != "offscreen" && SDL_OpenURL(url.c_str()) != 0)
        Log::Warning("Cannot open {}: {}", url, SDL_GetError());
}

void Window::ShowError(const std::string& title, const std::string& message)
{
    // The box has no parent window, and SDL allows this call before SDL_Init, so a failed start
    // can be shown too.
    if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), message.c_str(), nullptr) != 0)
        Log::Warning("Cannot show the message in a window: {}", SDL_GetError());
}

void Window::PollEvents()
{
    for (SDL_Event event; SDL_PollEvent(&event);)
    {
        switch (event.type)
        {
        case SDL_QUIT: QuitRequested.Raise(); break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: Input::InjectKey(KeyOf(event.key.keysym.scancode), event.type == SDL_KEYDOWN); break;
        case SDL_MOUSEMOTION: _native->PassOnMouse(event.motion.x, event.motion.y); break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // The pointer moves first, so that the press counts where it happened.
            _native->PassOnMouse(event.button.x, event.button.y);
            Input::InjectKey(KeyOfButton(event.button.button), event.type == SDL_MOUSEBUTTONDOWN);
            break;
        case SDL_MOUSEWHEEL: Input::InjectWheel(event.wheel.preciseY); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: _native->PassOnFinger(event.tfinger); break;
        case SDL_APP_WILLENTERBACKGROUND: PauseChanged.Raise(true); break;
        case SDL_APP_DIDENTERFOREGROUND: PauseChanged.Raise(false); break;
        case SDL_APP_LOWMEMORY: LowMemory.Raise(); break;
        case SDL_WINDOWEVENT:
            // Keys let go while another window has the focus send no release here, and would stay
            // down without this. It comes before FocusChanged, so that listeners find them
            // released.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
                Input::InjectReleaseAll();
            // The picture of a window that was covered, or that changed its size, may be gone.
            if (event.window.event == SDL_WINDOWEVENT_EXPOSED || event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                Graphics::Redraw();
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST || event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
                FocusChanged.Raise(event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
            break;
        default: break;
        }
    }

    // Read once the queue is empty, so a window minimised and restored within one poll raises
    // nothing.
    const bool minimised = (SDL_GetWindowFlags(_native->Surface) & SDL_WINDOW_MINIMIZED) != 0;
    if (std::exchange(_native->Minimised, minimised) != minimised)
        PauseChanged.Raise(minimised);

    _native->ReadSize();
    _native->ReadAccelerometer();
    Screen::KeepsAwake() ? SDL_DisableScreenSaver() : SDL_EnableScreenSaver();
    if (Input::TakeVibration() && _native->Vibrator)
        SDL_HapticRumblePlay(_native->Vibrator, 0.7f, VibrationMilliseconds);
}

// Outside headless mode the swap can wait for the display, by the interval set in Open.
void Window::Present()
{
    // With nothing to show, wait for the frame instead, so that it can be timed and read back.
    if (_native->Headless)
        glFinish();
    else
        SDL_GL_SwapWindow(_native->Surface);
}
}
