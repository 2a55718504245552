#pragma once

#include "platform/base/Ref.h"

namespace Autoryn::Presentation
{
/// Turns any number of requests into one save at a time. The main thread records the game, so that the save is of one frame;
/// a worker builds and compresses the text.
class BackgroundSaver final : public virtual Object
{
public:
    void Request() { _savePlayerRequired = true; }
    bool IsRunning() const { return _isRunning; }

    /// Starts the save that was asked for, unless one is running or the player is in a tutorial.
    void StartPending();
    /// Returns when what is running and what was asked for have been written.
    void Finish();

private:
    void Complete(bool committed, double startTime);

    bool _savePlayerRequired = false;
    bool _isRunning = false;
};
}
