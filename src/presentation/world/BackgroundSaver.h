#pragma once

#include "platform/base/FunctionRef.h"
#include "platform/base/Ref.h"
#include "platform/serial/Json.h"

#include <optional>

namespace Autoryn::Economy
{
class Player;
}

namespace Autoryn::Presentation
{
/// Turns any number of requests into one save at a time. The main thread records the game, so that the save is of one frame;
/// a worker builds and compresses the text.
///
/// Nothing has to ask for a save: the saver records the game every little while and saves whenever the record differs from
/// the last one saved. The record of the first player loaded from the save is taken for the saved one, or else the first
/// record of a run; a player that replaces another, such as a cloud copy or a new game, differs from it and is written. The
/// passing of time is no change, because the next start catches up with it from the time of the save: the record made after
/// each step of time is taken for the saved one.
///
/// A save that fails is made again at each check, and when the game ends or leaves the screen, until one is written; the
/// player hears of the failure once.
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

    /// A player has been loaded. One read from the save is what the save holds, unless the run already has a record to
    /// compare with; one made anew is in no save, and is written. What was held for a tutorial of the player that it
    /// replaces is dropped.
    void TakeLoaded(bool isNew);
    /// One frame's work, outside a fade: looks for changes when it is time to, or before time steps; runs `stepTime`, which
    /// moves the player's time on; and starts the save that is due.
    void Update(bool isTimeDue, FunctionRef<void()> stepTime);
    /// Starts the save that was asked for, unless one is running or the player is in a tutorial.
    void StartPending();
    /// Looks for changes at once, and returns when what is running and what is due have been written.
    void Finish();
    /// Looks for changes at once and starts their save, as a tutorial that is about to start would hold it until its end.
    /// While another save runs, the record is kept and saved as soon as that one ends, tutorial or not.
    void SaveBeforeTutorial();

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

    /// Records the game, and asks for a save when the record differs from the saved one, or when the last save failed.
    /// `isLeaving` counts where the cars stand too.
    std::optional<Json> Look(bool isLeaving);
    /// Takes the record for the saved one, which it is but for time and places.
    void Adopt(Record record);
    void StartPending(std::optional<Json> records);
    /// Hands the records to the storage, and its write to a worker.
    void Start(Economy::Player& player, Json records);
    /// `isRefused` when the storage took the records but the disk refused them.
    void Complete(bool committed, bool isRefused, double startTime);
    /// Tells the player of a failed save, unless the failure goes on from the last save.
    void NoteFailure();

    bool _savePlayerRequired = false;
    bool _isRunning = false;
    std::optional<Record> _saved;     // The last record saved or due to be
    std::optional<Json> _heldRecords; // Made before a tutorial while another save ran
    double _nextCheck = 0.0;
    bool _isUnrecordable = false; // The last look could not record the game
    bool _hasFailed = false;      // The last save was not written, and nothing since has been
};
}
