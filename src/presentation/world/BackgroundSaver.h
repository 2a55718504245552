#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/base/Ref.h"
#include "platform/serial/Json.h"

#include <optional>

namespace Autoryn::Presentation
{
/// Turns any number of requests into one save at a time. The main thread records the game, so that the save is of one frame;
/// a worker builds and compresses the text.
///
/// Nothing has to ask for a save: the saver records the game every little while and saves whenever the record differs from
/// the last one saved. The first record of a run is taken for the saved one; a player that replaces another, such as a cloud
/// copy or a new game, differs from it and is written. The passing of time is no change, because the next start catches up
/// with it from the time of the save: the record made after each step of time is taken for the saved one.
class BackgroundSaver final : public virtual Object
{
public:
    /// How often, in real seconds, the game is recorded to look for changes. A kill a second after a change keeps it, and a
    /// record takes about 2 ms.
    static constexpr double CheckInterval = 0.5;

    /// Asks for a save even of a game that has not changed.
    void Request() { _savePlayerRequired = true; }
    bool IsRequested() const { return _savePlayerRequired; }
    bool IsRunning() const { return _isRunning; }

    /// One frame's work, outside a fade: looks for changes when it is time to, or before time steps; runs `stepTime`, which
    /// moves the player's time on; and starts the save that is due.
    void Update(bool isTimeDue, FunctionRef<void()> stepTime);
    /// Starts the save that was asked for, unless one is running or the player is in a tutorial.
    void StartPending();
    /// Looks for changes at once, and returns when what is running and what is due have been written.
    void Finish();
    /// Looks for changes at once and starts their save, as a tutorial that is about to start would hold it until its end.
    void SaveBeforeTutorial() { StartPending(Look(false)); }

private:
    /// The records of a save as they are compared: without the time of the save, and with the places where the cars stand
    /// apart. A car that is driven moves all the time, and takes its place along with the next save of anything else, or
    /// with the one that is written when the game ends or leaves the screen.
    struct Record
    {
        explicit Record(Json records);

        Json Rest;
        Json Places;
    };

    /// Records the game, and asks for a save when the record differs from the saved one. `isLeaving` counts where the cars
    /// stand too.
    std::optional<Json> Look(bool isLeaving);
    /// Takes the record for the saved one, which it is but for time and places.
    void Adopt(Record record);
    void StartPending(std::optional<Json> records);
    void Complete(bool committed, double startTime);

    bool _savePlayerRequired = false;
    bool _isRunning = false;
    std::optional<Record> _saved; // The last record saved or due to be
    double _nextCheck = 0.0;
    bool _isUnrecordable = false; // The last look could not record the game
};
}
