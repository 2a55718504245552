#include "app/QuitSignals.h"

#include <csignal>
#include <signal.h>

namespace Autoryn::App
{
namespace
{
constexpr std::array<int, 2> Signals{SIGTERM, SIGINT};

// Written by the handler, which may do nothing else.
volatile std::sig_atomic_t caught = 0;

extern "C" void Catch(int signal)
{
    caught = signal;
}
}

QuitSignals::QuitSignals()
{
    for (std::size_t index = 0; index < Signals.size(); ++index)
    {
        struct sigaction current = {};
        if (sigaction(Signals[index], nullptr, &current) != 0 || current.sa_handler != SIG_DFL)
            continue;
        struct sigaction handler = {};
        handler.sa_handler = Catch;
        sigemptyset(&handler.sa_mask);
        // Without SA_RESTART a read that waits for input, such as a script's next line, ends, and the quit follows.
        handler.sa_flags = SA_RESETHAND;
        _isTaken[index] = sigaction(Signals[index], &handler, nullptr) == 0;
    }
}

QuitSignals::~QuitSignals()
{
    for (std::size_t index = 0; index < Signals.size(); ++index)
        if (_isTaken[index])
            std::signal(Signals[index], SIG_DFL);
}

int QuitSignals::Caught()
{
    return caught;
}

const char* QuitSignals::CaughtName()
{
    switch (caught)
    {
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "no signal";
    }
}
}
