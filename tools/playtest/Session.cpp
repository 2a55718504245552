#include "../tools/playtest/Session.h"

#include "app/QuitSignals.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/base/Random.h"
#include "platform/input/Screen.h"
#include "platform/io/Http.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "platform/services/ServiceSettings.h"
#include "platform/services/Services.h"
#include "playtest/CloudStandIn.h"
#include "playtest/Observer.h"
#include "playtest/StageLog.h"
#include <chrono>
#include <thread>

namespace Autoryn::Playtest
{
namespace
{
constexpr int FramesBetweenTextChecks = 30;
/// Five minutes of frames at 60 a second. The records are made room for once, so that a long run does not move them
/// about among the game's own memory, which is what they measure.
constexpr std::size_t ReservedFrameSamples = 18000;

/// Ids are random, so a launch with the seed of an earlier one would draw those of the save again.
int64_t CountLaunch(const std::filesystem::path& dataFolder)
{
    const std::filesystem::path file = dataFolder / "playtest-launches";
    const int64_t launches = std::filesystem::exists(file) ? std::stoll(ReadFile(file)) + 1 : 0;
    WriteFileAtomically(file, std::to_string(launches));
    return launches;
}
}

Session::Session(SessionOptions options) : _options(std::move(options))
{
    if (_options.Game.DataFolder.empty())
        _options.Game.DataFolder = _temporaryData.Path();
    _samples.reserve(ReservedFrameSamples);
    if (!_options.StageLog.empty())
        _stageLog = std::make_unique<StageLog>(_options.StageLog);
    OpenWindow();
    Start();
    _outerSink = Log::SetSink([this](LogLevel level, std::string_view text) {
        const std::scoped_lock lock(_errorsLock);
        if (level == LogLevel::Error && !_options.KeepGoing)
            _errors.emplace_back(text);
        else if (_options.Verbose || level == LogLevel::Error)
            fmt::print(stderr, "{:8.2f} {}\n", _seconds, text);
    });
}

Session::~Session()
{
    _game.reset();
    Log::SetSink(_outerSink);
}

void Session::OpenWindow()
{
    _window.reset();
    if (_options.Render)
        _window = std::make_unique<Window>(
            WindowOptions{.Title = "Playtest", .Width = _options.Width, .Height = _options.Height, .Headless = true});
}

void Session::Start()
{
    if (App::QuitSignals::Caught())
        Fail("The game was ended by {}", App::QuitSignals::CaughtName());
    Clock::Install(_clock);
    SeedSource::SetSeed(_options.Seed + CountLaunch(_options.Game.DataFolder));
    Screen::SetWindowSize(_options.Width, _options.Height);
    Graphics::SetDrawing(_drawing);
    // As the game in a window does.
    Graphics::SetSkipsStillFrames(_options.RealTime);
    if (_cloud)
        Services::Instance().ObjectStore = _cloud;
    _game = std::make_unique<App::Game>(_options.Game);
    // Signing in reads the user in a later frame. One from the data folder's settings stays.
    if (_cloud && ServiceSettings::Current().UserId.empty())
        ServiceSettings::Current().UserId = "playtest";
}

void Session::UseCloud()
{
    if (!_cloud)
        _cloud = MakeRef<CloudStandIn>();
}

void Session::ThrowLoggedErrors()
{
    const std::scoped_lock lock(_errorsLock);
    _hasLoggedErrors |= !_errors.empty();
    if (!_errors.empty())
        Fail("The game logged: {}", fmt::join(std::exchange(_errors, {}), "\n  and: "));
}

void Session::RunFrame()
{
    using Time = std::chrono::steady_clock;
    if (!_game && App::QuitSignals::Caught())
        Fail("The game was ended by {}", App::QuitSignals::CaughtName());
    if (!_game)
        Fail("The game has quit");

    if (_stageLog)
        _stageLog->BeginFrame();
    // Virtual time must not outrun the work that is done in real time.
    Workers::WaitUntilIdle();
    if (Http::IsBusy())
        std::this_thread::sleep_for(std::chrono::milliseconds(16));

    FrameLoop& loop = FrameLoop::Instance();
    const float seconds = 1.0f / static_cast<float>(loop.TargetFrameRate());
    _clock->AdvanceSeconds(seconds);
    _seconds += seconds;
    const Time::time_point start = Time::now();
    if (_stageLog)
        _stageLog->Run(loop);
    loop.RunFrame(seconds);
    if (_window && Graphics::IsDrawing() && (!_options.RealTime || Graphics::WasFrameShown()))
        _window->Present();
    if (_stageLog)
        _stageLog->EndFrame();
    const auto drawn = Graphics::Statistics();
    _samples.push_back({std::chrono::duration<float, std::milli>(Time::now() - start).count(), drawn.Draws, drawn.Triangles});
    if (_options.RealTime)
    {
        // A late frame is not made up for, as in the game.
        _nextFrame =
            std::max(_nextFrame + std::chrono::duration_cast<Time::duration>(std::chrono::duration<float>(seconds)), Time::now());
        std::this_thread::sleep_until(_nextFrame);
    }

    if (++_frames % FramesBetweenTextChecks == 0)
        CheckTexts();
    TraceTutorial();
    _limits.Update();
    if (AfterEachFrame)
        AfterEachFrame();
    if (loop.IsQuitRequested())
        Quit();
    ThrowLoggedErrors();
}

std::vector<FrameSample> Session::TakeFrameSamples()
{
    if (_stageLog)
        _stageLog->Note("stats");
    std::vector<FrameSample> taken(_samples);
    _samples.clear();
    return taken;
}

void Session::TraceTutorial()
{
    std::pair<std::string, std::string> focus = TutorialFocus();
    if (focus.first != _tutorialFocus.first)
    {
        if (_tutorialFocus.first != "None")
            Log::Info("Tutorial: {} has ended", _tutorialFocus.first);
        if (focus.first != "None")
            Log::Info("Tutorial: {} has started", focus.first);
    }
    if (!focus.second.empty() && focus != _tutorialFocus)
        Log::Info("Tutorial: {} points at {}", focus.first, focus.second);
    _tutorialFocus = std::move(focus);
}

void Session::Wait(float seconds)
{
    for (const double end = _seconds + seconds; _seconds < end && _game;)
        RunFrame();
}

bool Session::WaitUntil(const std::function<bool()>& condition, float seconds)
{
    for (const double end = _seconds + seconds; !condition(); RunFrame())
        if (_seconds >= end)
            return false;
    return true;
}

void Session::Press(Vector2 point)
{
    Input::InjectTouch(Input::MouseTouchId, TouchPhase::Began, _pointer = point);
    RunFrame();
}

void Session::Move(Vector2 point)
{
    Input::InjectTouch(Input::MouseTouchId, TouchPhase::Moved, _pointer = point);
    RunFrame();
}

void Session::Release()
{
    Input::InjectTouch(Input::MouseTouchId, TouchPhase::Ended, _pointer);
    RunFrame();
}

void Session::Wheel(Vector2 point, float notches)
{
    Input::InjectMouseMove(point);
    Input::InjectWheel(notches);
    RunFrame();
}

void Session::Tap(Vector2 point)
{
    Press(point);
    if (_game)
        Release();
}

void Session::SetKey(Key key, bool down)
{
    // A key pressed and let go of before a frame has run must not be left held once the press is applied.
    if (Input::IsHeldOnceApplied(key) != down)
        Input::InjectKey(key, down);
}

void Session::Away(double seconds)
{
    if (_game)
        FrameLoop::Instance().NotifyPause(true);
    _clock->AdvanceSeconds(seconds);
    if (!_game)
        return;
    FrameLoop::Instance().NotifyPause(false);
    RunFrame();
}

void Session::Quit()
{
    _limits.Leave();
    _game.reset();
    ThrowLoggedErrors();
}

void Session::Restart()
{
    Quit();
    // On a new window, as after a new launch: a software device keeps what its finished drawing used until it draws
    // again in the same place, which may never come, so the old one could go on holding the textures of the game that quit.
    OpenWindow();
    Start();
}

void Session::SetDrawing(bool drawing)
{
    Graphics::SetDrawing(_drawing = drawing);
}

void Session::SavePicture(const std::filesystem::path& file)
{
    if (!_window)
        Fail("Nothing is drawn with --no-render");
    Graphics::SetDrawing(true);
    // The first frame fills the textures that the second shows, such as the map's.
    RunFrame();
    FrameLoop::Instance().RunFrame(0.0f);
    Graphics::ReadScreen().SavePng(file);
    Graphics::SetDrawing(_drawing);
}
}
