#pragma once

#include "app/Game.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/Ref.h"
#include "platform/base/Vector.h"
#include "platform/input/Input.h"
#include "platform/io/Files.h"
#include "playtest/Observer.h"
#include <chrono>
#include <functional>
#include <mutex>

namespace Autoryn
{
class Window;
}

namespace Autoryn::Playtest
{
class CloudStandIn;
class StageLog;

struct SessionOptions
{
    App::GameOptions Game; // Without a data folder, a temporary one is used
    int Width = 1280;
    int Height = 720;
    int64_t Seed = 1;
    bool Render = true;
    bool Verbose = false;
    bool KeepGoing = false;         // Logged errors are only printed
    std::filesystem::path StageLog; // Where each frame's stages are timed, if given
    bool RealTime = false;          // Frames keep the game's frame cap on the wall clock, and still ones are not drawn
};

struct FrameSample
{
    float Milliseconds;
    int Draws;
    int Triangles;
};

/// The real game without a display, on a virtual clock. With the same seed and input, a session repeats.
class Session
{
public:
    explicit Session(SessionOptions options);
    ~Session();

    /// Throws if the game has logged an error since the last frame.
    void RunFrame();
    void Wait(float seconds);
    /// False if the condition still does not hold after that many seconds.
    bool WaitUntil(const std::function<bool()>& condition, float seconds);
    /// Seconds of play so far.
    double Now() const { return _seconds; }
    /// Runs after every frame, also those that a command runs, for a test that watches the game all the while.
    std::function<void()> AfterEachFrame;

    /// Screen pixels count from the bottom left corner.
    void Press(Vector2 point);
    void Move(Vector2 point);
    void Release();
    void Tap(Vector2 point);
    /// Turns the mouse wheel over that point by so many notches, positive away from the user.
    void Wheel(Vector2 point, float notches);
    void SetKey(Key key, bool down);

    /// Sends the game to the background for that long.
    void Away(double seconds);
    /// Quits in good order. The game may also have asked to.
    void Quit();
    /// Quits, and starts again on a new window, as a new launch would.
    void Restart();
    bool HasLoggedErrors() const { return _hasLoggedErrors; }
    /// How much of its limits the running mission has used, and the last one that ended.
    const LimitsWatch& Limits() const { return _limits; }
    bool IsRunning() const { return _game != nullptr; }

    /// From the next start on, the game signs in and its cloud copy is kept by the session.
    void UseCloud();
    /// Empty until UseCloud.
    CloudStandIn* Cloud() const { return _cloud.Get(); }

    /// While off, frames are drawn only for pictures.
    void SetDrawing(bool drawing);
    void SavePicture(const std::filesystem::path& file);
    /// The frames since the last call.
    std::vector<FrameSample> TakeFrameSamples();

private:
    /// A new one, when drawing, in place of any that is open.
    void OpenWindow();
    void Start();
    void ThrowLoggedErrors();
    /// Logs each tutorial that starts or ends, and each control that it points at.
    void TraceTutorial();

    SessionOptions _options;
    TemporaryFolder _temporaryData;
    std::unique_ptr<Window> _window;
    std::shared_ptr<VirtualClock> _clock = std::make_shared<VirtualClock>();
    std::unique_ptr<App::Game> _game;
    Ref<CloudStandIn> _cloud;
    std::unique_ptr<StageLog> _stageLog;
    std::chrono::steady_clock::time_point _nextFrame; // With RealTime
    int _frames = 0;
    double _seconds = 0.0;
    bool _hasLoggedErrors = false;
    bool _drawing = true;
    Vector2 _pointer;
    std::vector<FrameSample> _samples;
    std::pair<std::string, std::string> _tutorialFocus{"None", ""};
    LimitsWatch _limits;

    Log::Sink _outerSink;
    std::mutex _errorsLock;
    std::vector<std::string> _errors;
};
}
