#pragma once

#include "platform/scene/Component.h"
#include "platform/scene/Routine.h"

namespace Autoryn::Ui
{
/// Moves the game between the garage and the town. A move is a list of steps that runs across frames, between a
/// `UILoadStartEvent` and a `UILoadEndEvent`, and reports its progress with every frame. A step that throws is logged, and
/// the move goes on with the next.
class LoadManager final : public Component
{
public:
    /// The first load, into the garage.
    void StartGame();
    void LoadMenu();
    void LoadGame();
    void RestartGame(bool isNextMission);
    void StartUnloadUnusedAssets();

    /// Stops the sequence that is running, if any.
    void StartLoading(Routine sequence);
    bool IsLoading() const { return _currentLoadingCoroutine.IsRunning(); }

private:
    RoutineHandle _currentLoadingCoroutine;
};
}
