#pragma once

#include <array>

namespace Autoryn::App
{
/// Turns SIGTERM and SIGINT into a request to quit, so that the game ends in good order and writes what it has not saved yet.
/// It takes only signals that nothing else handles: a window's library turns them into its own quit event, and a run without
/// a window would otherwise be killed outright. A second signal of the same kind ends the process at once.
class QuitSignals
{
public:
    QuitSignals();
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    /// Gives the signals that it took back to their default handling.
    ~QuitSignals();

    /// The signal that asked to quit, or 0. It stays caught until the process ends, which it was asked to.
    static int Caught();
    /// "SIGTERM" or "SIGINT", for a signal that was caught.
    static const char* CaughtName();

private:
    std::array<bool, 2> _isTaken{}; // Of SIGTERM and SIGINT
};
}
