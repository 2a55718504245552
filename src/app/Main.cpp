/*
 * Reads the command line, brings up the run and drives its frames. main opens the data folder
 * first, then the window, the sound and the game, and passes the first two of the latter to
 * RunFrames. That loop feeds window events to the frame loop and ends when a quit is requested. An
 * exception from any of these steps is logged, shown in a window and turned into exit code 1.
 */
#include "app/Game.h"
#include "platform/audio/AudioDevice.h"
#include "platform/base/Log.h"
#include "platform/base/Residency.h"
#include "platform/io/Files.h"
#include "platform/render/Graphics.h"
#include "platform/render/Window.h"
#include "platform/scene/FrameLoop.h"
#include "world/vehicles/environment/GraphicsQualityManager.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <thread>
#include <utility>

using namespace Autoryn;

namespace
{
/// Runs frames at the game's frame cap until it, or the window, asks to quit.
void RunFrames(Window& window, AudioDevice& audio)
{
    using Time = std::chrono::steady_clock;
    using Seconds = std::chrono::duration<float>;
    constexpr std::chrono::milliseconds PausedPollInterval(100);

    FrameLoop& loop = FrameLoop::Instance();
    bool isPaused = false;
    Connections connections;
    // These handlers refer to locals declared above, which therefore outlive the connections.
    connections += window.QuitRequested.Connect([&] { loop.RequestQuit(); });
    connections += window.FocusChanged.Connect([&](bool focused) { loop.NotifyFocus(focused); });
    connections += window.LowMemory.Connect([&] { loop.LowMemory.Raise(); });
    connections += window.PauseChanged.Connect([&](bool paused) {
        isPaused = paused;
        audio.SetPaused(paused);
        loop.NotifyPause(paused);
    });

    // A screen that nobody touches costs next to nothing: what it would draw is compared, and not drawn again.
    Graphics::SetSkipsStillFrames(true);
    World::GraphicsQualityManager::SetMeasuresFrames(true);
    Time::time_point lastFrame = Time::now();
    Time::time_point nextFrame = lastFrame;
    // Events are polled before each test, after a paused round as well, so a quit or a resume is
    // noticed within about 100 ms of a pause.
    for (window.PollEvents(); !loop.IsQuitRequested(); window.PollEvents())
    {
        const Time::time_point now = Time::now();
        // The clock moves on during a pause too. After five paused seconds the next frame is told
        // of the last poll interval, about 0.1 seconds, and not of five.
        const Seconds elapsed = now - std::exchange(lastFrame, now);
        if (isPaused)
        {
            std::this_thread::sleep_for(PausedPollInterval);
            continue;
        }
        loop.RunFrame(elapsed.count());
        if (Graphics::WasFrameShown())
            window.Present();

        // A late frame is not made up for.
        nextFrame =
            std::max(nextFrame + std::chrono::duration_cast<Time::duration>(Seconds(1.0f / loop.TargetFrameRate())), Time::now());
        // At 60 frames a second the step is about 16.7 ms: after 10 ms of work this sleeps for
        // 6.7, after 50 ms not at all, and the next step counts from now.
        std::this_thread::sleep_until(nextFrame);
    }
}
}

int main(int argc, char** argv)
{
    SetUpAllocator();
    App::GameOptions options{.DataFolder = DataFolder::Default()};
    std::pair<int, int> size{1280, 720};
    bool fullscreen = false;

    CLI::App parser("Autoryn, a driving and parking game.");
    parser.failure_message(
        [](const CLI::App*, const CLI::Error& error) { return fmt::format("error: {} (see --help)\n", error.what()); });
    parser.set_version_flag("--version", "Autoryn " AUTORYN_VERSION);
    parser.add_option("--data-dir", options.DataFolder, "Where the save and the settings are kept")->option_text("DIR");
    // The text 1920x1080 fills the pair with 1920 and 1080.
    parser.add_option("--size", size, "The window's size")->delimiter('x')->option_text("WxH")->check(CLI::Range(1, 16384));
    parser.add_flag("--fullscreen", fullscreen, "Fills the screen");
    parser.add_flag("--developer", options.Developer, "Switches the developer panel and keys on");
    parser.add_flag("--test-store", options.TestStore, "Hands out crystal packs without payment");
    // Returns from main for --help, --version and bad arguments, before the data folder is
    // touched.
    CLI11_PARSE(parser, argc, argv);

    // A player who started the game from a menu sees no terminal, so what stops it is also said in a window.
    bool started = false;
    try
    {
        App::DataFolderLock folder = App::OpenDataFolder(options.DataFolder);
        Window window({.Title = "Autoryn", .Width = size.first, .Height = size.second, .Fullscreen = fullscreen});
        AudioDevice audio;
        // Declared last and so destroyed first: its destructor still has the window and the sound
        // device while it quits and saves.
        const App::Game game(options, std::move(folder));
        started = true;
        RunFrames(window, audio);
        return 0;
    }
    catch (const std::exception& error)
    {
        Log::Exception(error);
        // By now the objects above are gone, so a game that had started has been through its
        // saving destructor.
        Window::ShowError(started ? "Autoryn has stopped" : "Autoryn cannot start", error.what());
        return 1;
    }
}
