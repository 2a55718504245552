#include "presentation/world/BackgroundSaver.h"

#include "core/KestrovLogger.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/events/GameEventSystem.h"
#include "economy/core/events/MessageEvents.h"
#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/PersistanceService.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerMetaInfo.h"
#include "platform/base/Error.h"
#include "platform/base/MainThread.h"
#include "platform/base/Reflection.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn::Presentation
{
using namespace Economy;
using Core::KestrovLogger;

namespace
{
/// `isQuiet` for a save made again after a failure, which was logged when it came.
bool Attempt(FunctionRef<void()> part, bool isQuiet)
{
    try
    {
        part();
        return true;
    }
    catch (const std::exception& error)
    {
        if (!isQuiet)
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

std::string_view SavedKeyOf(const std::type_info& type, std::string_view name)
{
    if (const TypeInfo* info = TypeInfo::Find(type))
        for (const FieldInfo& field : info->Saved)
            if (field.Name == name)
                return field.Key;
    return {};
}

Json* FindSaved(Json* record, const std::type_info& type, std::string_view name)
{
    return record && record->IsObject() ? record->Find(SavedKeyOf(type, name)) : nullptr;
}
}

/// The records less the time that they were made at, which each record has anew, and with the places of the cars apart.
BackgroundSaver::Record::Record(Json records) : Rest(std::move(records)), Places(Json::MakeArray())
{
    const auto drop = [](Json* record, const std::type_info& type, std::string_view name) {
        if (record && record->IsObject())
            record->Remove(SavedKeyOf(type, name));
    };
    Json* player = nullptr;
    if (const Ref<PersistanceService>& service = EntityContainer::Instance().GetPersistanceService())
        player = Rest.Find(PlayerManager::PlayerID + service->JsonKey());
    drop(player, typeid(Player), "LastSaveTime");
    drop(Rest.Find(KeysHolder::PlayerMetaInfoKey), typeid(PlayerMetaInfo), "SaveTime");

    Json* vehicles = FindSaved(FindSaved(player, typeid(Player), "Garage"), typeid(Garage), "VehiclesSaleInfos");
    if (!vehicles || !vehicles->IsArray())
        return;
    for (Json& vehicle : vehicles->Items())
        for (const std::string_view name : {"Position", "Angle"})
            if (Json* value = FindSaved(&vehicle, typeid(VehicleSaleInfo), name))
            {
                Places.Add(std::move(*value));
                vehicle.Remove(SavedKeyOf(typeid(VehicleSaleInfo), name));
            }
}

namespace
{
/// Records the game; the player keeps the time of its last save, which only a save moves on. A record made only to look for
/// changes fails quietly, as it is made again and again: the save that is asked for tells.
std::optional<Json> RecordGame(Player& player, bool isQuiet)
{
    const std::optional<DateTime> lastSave = player.LastSaveTime();
    std::optional<Json> records;
    const auto record = [&] {
        if (!(records = PlayerManager::MakeSaveRecords()))
            Fail("The game could not be recorded");
    };
    bool recorded = false;
    try
    {
        record();
        recorded = true;
    }
    catch (const std::exception& error)
    {
        if (!isQuiet)
            KestrovLogger::Exception("Exception when save player", error);
    }
    player.SetLastSaveTime(lastSave);
    return recorded ? records : std::nullopt;
}
}

void BackgroundSaver::TakeLoaded(bool isNew)
{
    // They are of the player that this one replaces.
    _heldRecords.reset();
    if (isNew)
    {
        _savePlayerRequired = true;
        return;
    }
    // A later player, such as a copy from the cloud, is compared with this one.
    if (_saved)
        return;
    if (const Ref<Player> player = LoadedPlayer())
        if (const std::optional<Json> records = RecordGame(*player, true))
            _saved = Record(*records);
}

void BackgroundSaver::Update(bool isTimeDue, FunctionRef<void()> stepTime)
{
    std::optional<Json> records;
    if (const double now = FrameTime::UnscaledNow(); isTimeDue || now >= _nextCheck)
    {
        _nextCheck = now + CheckInterval;
        records = Look(false);
    }
    if (!isTimeDue)
        return StartPending(std::move(records));

    stepTime();
    // What time alone changed is no change to save.
    if (const Ref<Player> player = LoadedPlayer())
        if ((records = RecordGame(*player, true)))
            Adopt(Record(*records));
    StartPending(std::move(records));
}

std::optional<Json> BackgroundSaver::Look(bool isLeaving)
{
    if (_hasFailed)
        _savePlayerRequired = true;
    const Ref<Player> player = LoadedPlayer();
    std::optional<Json> records = player ? RecordGame(*player, true) : std::nullopt;
    // A game that cannot be recorded cannot be compared either: the save that is then asked for tells the player, once.
    if (!records)
    {
        if (player && !std::exchange(_isUnrecordable, true))
            _savePlayerRequired = true;
        return std::nullopt;
    }
    _isUnrecordable = false;
    Record record(*records);
    if (_saved && (_saved->Rest != record.Rest || (isLeaving && _saved->Places != record.Places)))
        _savePlayerRequired = true;
    Adopt(std::move(record));
    return records;
}

void BackgroundSaver::Adopt(Record record)
{
    // The places are those of the last save until a save takes them along.
    if (_saved && !_savePlayerRequired)
        record.Places = std::move(_saved->Places);
    _saved = std::move(record);
}

void BackgroundSaver::SaveBeforeTutorial()
{
    std::optional<Json> records = Look(false);
    if (!_isRunning)
        return StartPending(std::move(records));
    if (_savePlayerRequired && records)
    {
        _heldRecords = std::move(records);
        _savePlayerRequired = false;
    }
}

void BackgroundSaver::StartPending()
{
    StartPending(std::nullopt);
}

void BackgroundSaver::StartPending(std::optional<Json> records)
{
    if (_isRunning || !_savePlayerRequired)
        return;
    const Ref<Player> player = LoadedPlayer();
    if (!player || player->IsInTutorial())
        return;

    _savePlayerRequired = false;
    if (!records && !(records = RecordGame(*player, _hasFailed)))
        return NoteFailure();
    Start(*player, *std::move(records));
}

void BackgroundSaver::Start(Player& player, Json records)
{
    const bool isQuiet = _hasFailed;
    const DateTime start = DateTime::UtcNow();
    if (!Attempt(
            [&] {
                PlayerManager::InstallSaveRecords(records);
                player.SetLastSaveTime(start);
            },
            isQuiet))
        return NoteFailure();
    _saved = Record(std::move(records));
    KestrovLogger::LogFormat("SaveAllEntities time: {0} ms", (DateTime::UtcNow() - start).TotalMilliseconds());
    _isRunning = true;
    Workers::Run([service = EntityContainer::Instance().GetPersistanceService(),
                  isQuiet] { return Attempt([&] { service->CommitChanges(); }, isQuiet); },
                 [self = RefOf(this), service = EntityContainer::Instance().GetPersistanceService(),
                  startTime = FrameTime::UnscaledNow()](bool committed) {
                     self->Complete(committed, committed && service->PersistanceStorage().IsWriteRefused(), startTime);
                 });
}

void BackgroundSaver::Complete(bool committed, bool isRefused, double startTime)
{
    _isRunning = false;
    const Ref<Player> player = LoadedPlayer();
    if (!committed)
        NoteFailure();
    // The storage has told the player of the write that the disk refused; it is made again like any failed save.
    else if (isRefused)
        _hasFailed = true;
    else if (player)
    {
        if (std::exchange(_hasFailed, false))
            KestrovLogger::Log("The save that had failed has been made");
        PlayerManager::AfterPlayerSaved().Raise(player);
        KestrovLogger::LogFormat("Player and Settings Saved : Done in {0} ms",
                                 static_cast<float>((FrameTime::UnscaledNow() - startTime) * 1000.0));
    }
    // What was recorded before a tutorial started is saved during it.
    if (std::optional<Json> held = std::exchange(_heldRecords, std::nullopt); held && player)
        Start(*player, *std::move(held));
}

void BackgroundSaver::NoteFailure()
{
    if (!std::exchange(_hasFailed, true))
        TellFailure();
}

void BackgroundSaver::Finish()
{
    const auto finishRunning = [this] {
        // A save held for a tutorial starts as the running one completes. Each round completes one.
        for (int round = 0; _isRunning && round < 3; ++round)
        {
            Workers::WaitUntilIdle();
            MainThread::RunPending();
        }
    };
    finishRunning();
    StartPending(Look(true));
    finishRunning();
}
}
