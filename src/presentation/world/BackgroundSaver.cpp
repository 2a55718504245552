#include "presentation/world/BackgroundSaver.h"

#include "core/KestrovLogger.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/Player.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::Presentation
{
using namespace Economy;
using Core::KestrovLogger;

namespace
{
bool Attempt(FunctionRef<void()> part)
{
    try
    {
        part();
        return true;
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception("Exception when save player", error);
        return false;
    }
}

/// The player hears of a save that could not be made; one that the disk refuses is told of where the file is written.
void TellFailure()
{
    GameEventSystem::Post<WarningMessageEvent>("&message.saveNotRecorded&");
}

Ref<Player> LoadedPlayer()
{
    return PlayerManager::IsInited() ? PlayerManager::Instance().GetPlayer() : nullptr;
}

void RecordGame()
{
    const DateTime start = DateTime::UtcNow();
    if (!PlayerManager::WriteSaveRecords())
        Fail("The game could not be recorded");
    KestrovLogger::LogFormat("SaveAllEntities time: {0} ms", (DateTime::UtcNow() - start).TotalMilliseconds());
}
}

void BackgroundSaver::StartPending()
{
    if (_isRunning || !_savePlayerRequired)
        return;
    const Ref<Player> player = LoadedPlayer();
    if (!player || player->IsInTutorial())
        return;

    _savePlayerRequired = false;
    if (!Attempt([] { RecordGame(); }))
        return TellFailure();
    _isRunning = true;
    Workers::Run(
        [service = EntityContainer::Instance().GetPersistanceService()] { return Attempt([&] { service->CommitChanges(); }); },
        [self = RefOf(this), startTime = FrameTime::UnscaledNow()](bool committed) { self->Complete(committed, startTime); });
}

void BackgroundSaver::Complete(bool committed, double startTime)
{
    _isRunning = false;
    if (!committed)
        return TellFailure();
    const Ref<Player> player = LoadedPlayer();
    if (!player)
        return;
    PlayerManager::AfterPlayerSaved().Raise(player);
    KestrovLogger::LogFormat("Player and Settings Saved : Done in {0} ms",
                             static_cast<float>((FrameTime::UnscaledNow() - startTime) * 1000.0));
}

void BackgroundSaver::Finish()
{
    const auto finishRunning = [this] {
        if (!_isRunning)
            return;
        Workers::WaitUntilIdle();
        MainThread::RunPending();
    };
    finishRunning();
    StartPending();
    finishRunning();
}
}
