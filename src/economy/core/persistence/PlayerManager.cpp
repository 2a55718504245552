/*
 * Brings the current player and settings out of the saved records, holds them in one file-local
 * state, and turns them back into records for a save. Init is the centre of loading: it gathers
 * the damage found so far, loads and migrates the player, applies the configuration and raises
 * PlayerLoaded. A failure there ends in ShowReport, whose sheet answers through CompleteCallback,
 * which runs Init again, or in an immediate retry once the stored configuration was discarded.
 * LoadSettings has to run before the first player load if damaged settings are to be told with
 * that load. Saving goes the other way in two halves, MakeSaveRecords and InstallSaveRecords.
 */
#include "economy/core/persistence/PlayerManager.h"

#include "economy/config/Config.h"
#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/Ports.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/DataContainers.h"
#include "economy/core/persistence/EntitySaver.h"
#include "economy/core/persistence/KeysHolder.h"
#include "economy/core/persistence/MigrationManager.h"
#include "economy/garage/Garage.h"
#include "economy/player/Player.h"
#include "economy/player/PlayerMetaInfo.h"
#include "economy/player/items/ItemManager.h"
#include "economy/settings/ProjectSettings.h"
#include "economy/settings/texts/TextParameters.h"
#include "platform/base/Global.h"
#include "platform/base/Log.h"
#include "platform/base/Strings.h"
#include "platform/io/DeviceInfo.h"
#include "platform/io/Files.h"
#include "platform/services/Reporting.h"
#include "platform/services/Services.h"

namespace Autoryn::Economy
{
namespace
{
constexpr char NewerSaveMessage[] =
    "player local data has higher save version, please update application, or make clean installation";
constexpr char CorruptedConfigMessage[] = "config data corrupted, please make clean installation";
constexpr char FailedConfigMessage[] = "config apply failed, please make clean installation";

constexpr std::pair<std::string_view, LanguageCode> LanguageCodes[] = {
    {"be", LanguageCode::RU}, {"ru", LanguageCode::RU}, {"uk", LanguageCode::RU}, {"fr", LanguageCode::FR},
    {"it", LanguageCode::IT}, {"de", LanguageCode::DE}, {"es", LanguageCode::ES}, {"pt", LanguageCode::PT},
};

// The events live here and not in the manager, so subscriptions outlast Destroy and serve the next
// manager too.
struct State
{
    Event<Ref<Player>, bool> PlayerLoaded;
    Event<Ref<Player>> PlayerBeforeUnloaded;
    Event<Ref<GameSettings>, Ref<GameSettings>> SettingsLoaded;
    Event<> SaveRequested;
    Event<Ref<Player>> AfterPlayerSaved;

    Ref<PlayerManager> Instance;
    Ref<GameSettings> Settings;
    bool ShowReport = false;                    // The bug-report sheet is open, and its closing will try again
    std::optional<DamagedSave> DamagedSettings; // Settings in the slot that did not read, until the player's load says it
};

Global<State> state;

/// Logs the error and empties the registry, which may hold half a player.
void ClearAfter(const std::exception& error)
{
    KestrovLogger::Exception(error);
    // Each failure is rethrown in a Guarded call of its own, so that one does not keep the others
    // from being handled.
    for (const std::exception_ptr& failure : EntityContainer::Instance().SafeUnregisterAllModels())
        Guarded([&] { std::rethrow_exception(failure); });
    JsonSerializer::Reset();
}

// For steps of LoadSettings that may fail without stopping it: a std::exception ends here as a log
// entry.
void LogFailure(std::string_view message, FunctionRef<void()> action)
{
    try
    {
        action();
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(message, error);
    }
}

// Settings that lack one of the three parts count as none at all: LoadSettings then takes a full
// copy of the defaults and does not fill the gap.
bool IsComplete(const Ref<GameSettings>& settings)
{
    return settings && settings->GetControlVehicleSettings() && settings->GetCameraSettings() && settings->GetShaderSettings();
}

/// Some records are lost, but not the player's: the game goes on with the rest.
bool IsPartlyDamaged(const std::optional<DamagedSave>& copy)
{
    // The underscore belongs to the test: "Player_x" is the player's record, while a key such as
    // "PlayerX" is not.
    const auto isPlayers = [](const std::string& key) { return key.starts_with(std::string(PlayerManager::PlayerID) + "_"); };
    // An empty list means that the whole save is lost, not that nothing is, so it does not count
    // as partly damaged.
    return copy && !copy->Lost.empty() && std::ranges::none_of(copy->Lost, isPlayers);
}

/// In the player's language: what was lost, and where the damaged save was kept, or else the data folder.
std::string DamagedSaveMessage(const std::optional<DamagedSave>& copy)
{
    const bool isPartly = IsPartlyDamaged(copy);
    // Without a copy the message uses the "kept" wording and names the data folder.
    const bool isKept = !copy || copy->IsKept;
    const char* key = isPartly ? (isKept ? "&message.savePartlyDamaged&" : "&message.savePartlyDamagedNotKept&")
                               : (isKept ? "&message.saveDamaged&" : "&message.saveDamagedNotKept&");
    return Replace(TextParameters::LocalizeString(key), TextParameters::Text1, copy ? copy->Where : DataFolder::Path().string());
}

/// The damaged save that the storage found, once. The storage is read first.
std::optional<DamagedSave> TakeDamagedCopy()
{
    const auto& service = EntityContainer::Instance().GetPersistanceService();
    if (!service)
        return std::nullopt;
    // The answer is dropped on purpose. The question makes PrefsPersistanceStorage read its slot,
    // and only that read finds a damaged copy to take.
    service->PersistanceStorage().HasString(std::string(PlayerManager::PlayerID) + service->TypeKey());
    return service->PersistanceStorage().TakeDamagedCopy();
}
}

PlayerManager& PlayerManager::Instance()
{
    CreateInstance(nullptr);
    return *state->Instance;
}

bool PlayerManager::IsInited()
{
    return static_cast<bool>(state->Instance);
}

void PlayerManager::CreateInstance(Ref<Player> newPlayer)
{
    if (IsInited())
        return;
    // Published first: applying the configuration asks for it.
    const Ref<PlayerManager> manager = state->Instance = MakeRef<PlayerManager>();
    // The local reference keeps the manager alive during Init, which can call Destroy and so drop
    // the shared one.
    manager->Init(!newPlayer, newPlayer);
}

// The arguments give three starts: (true, null) loads the saved player, (false, player) installs
// the given one, and (false, null) makes a new one, as after a save that could not be read.
void PlayerManager::Init(bool loadPlayer, Ref<Player> newPlayer)
{
    // While the sheet is open, further calls do nothing; CompleteCallback clears the flag and then
    // starts the retry.
    if (state->ShowReport)
        return;

    // Told once, before the player is loaded, so that a partly damaged save is said before the game goes on with the rest.
    std::optional<DamagedSave> damaged = TakeDamagedCopy();
    // Settings damage stands alone when the storage found none. Otherwise its key joins the list
    // of lost records, but only when that list has entries: adding it to an empty list would turn
    // the loss of the whole save into a partial one.
    if (std::optional<DamagedSave> settings = std::exchange(state->DamagedSettings, std::nullopt); settings && !damaged)
        damaged = std::move(settings);
    else if (settings && !damaged->Lost.empty())
        damaged->Lost.insert(damaged->Lost.end(), settings->Lost.begin(), settings->Lost.end());
    // The sheet comes first and loading waits for the retry. By then the damage has been taken, so
    // the second Init passes this point and loads what is left.
    if (loadPlayer && IsPartlyDamaged(damaged))
    {
        Log::Warning("Parts of the save could not be read and start anew: {}", Join(damaged->Lost, ", "));
        return ShowReport(DamagedSaveMessage(damaged), true);
    }
    try
    {
        if (loadPlayer)
            newPlayer = LoadSavedPlayer();
    }
    catch (const std::exception& error)
    {
        ClearAfter(error);
        // A newer save is neither backed up nor given up: the retry loads it again, and no new
        // player takes its place.
        if (Is<MigrationHigherSaveVersionException>(&error))
            return ShowReport(NewerSaveMessage, true);
        // The copy found while reading is the fallback for when there is no service or the backup
        // throws.
        std::optional<DamagedSave> copy = damaged;
        if (const auto& service = EntityContainer::Instance().GetPersistanceService())
            Guarded([&] { copy = service->PersistanceStorage().BackUp(); });
        if (copy)
            copy->Lost.clear(); // The player is lost with it
        // The retry must not load, or it would fail on the same record again; it makes a new
        // player instead.
        return ShowReport(DamagedSaveMessage(copy), false);
    }
    // A save that could not be read at all gives no player, as a first start does: the player must hear the difference.
    if (damaged && loadPlayer && !newPlayer)
        return ShowReport(DamagedSaveMessage(damaged), false);

    Ref<Config> config;
    try
    {
        // Fetched before _player is set, so a failure here has only the registry to clear.
        config = ConfigManager::ConfigContainer()->GetData();
        if (!config)
            Fail("There is no readable configuration");
    }
    catch (const std::exception& error)
    {
        ClearAfter(error);
        return ShowReport(CorruptedConfigMessage, true);
    }

    // Set before the steps that can throw, because Destroy in the handler does nothing for a
    // manager without a player.
    _player = newPlayer;
    try
    {
        // A new player's inventory is built from the items.
        ItemManager items;
        config->Update(items);
        if (!newPlayer)
        {
            _player = MakeRef<Player>();
            // The same id that LoadSavedPlayer asks for, so the next start finds this player.
            _player->SetId(PlayerID);
            _player->SetCreationTime(DateTime::UtcNow());
        }
        _player->Register(EntityContainer::Instance());
        ConfigHelper::Apply(config);
    }
    catch (const std::exception& error)
    {
        KestrovLogger::Exception(error);
        ConfigHelper::SetLastSuccessConfig(nullptr);
        // This raises PlayerBeforeUnloaded for a player that PlayerLoaded has not announced in
        // this run; listeners must cope with that.
        Destroy();
        // Still the one manager, without a player, so that the retry does not make a second.
        _player = nullptr;
        state->Instance = this;
        // With the stored configuration gone, the retry runs at once and without a sheet. A start
        // that was making a new player stays one: false and no player give false again, so the
        // unreadable save is not tried once more.
        if (ConfigManager::DiscardStoredConfig())
            return Init(loadPlayer || newPlayer, nullptr);
        return ShowReport(FailedConfigMessage, true);
    }
    // newPlayer stays empty when the player was made above, so the flag is true just for a player
    // created here.
    PlayerLoaded().Raise(_player, !newPlayer);
}

// Null stands for no saved player, and an exception for one that is there but unusable. Init
// depends on the difference: the first leads to a new player at once, the second to the sheet.
Ref<Player> PlayerManager::LoadSavedPlayer()
{
    EntityContainer& registry = EntityContainer::Instance();
    const Ref<Player> player = As<Player>(registry.GetOrLoadEntity(PlayerID));
    const Ref<PersistanceService>& service = registry.GetPersistanceService();
    if (!service)
        return player;

    const Json record = service->LoadRawFsDataByEntityId(PlayerID);
    IPersistanceStorage& storage = service->PersistanceStorage();
    // A record under either key proves that a player was saved, so getting no object means a
    // failed read and not a first start.
    if (!player && (storage.HasString(PlayerID + service->TypeKey()) || storage.HasString(PlayerID + service->JsonKey())))
    {
        // Asked before the plain failure, so that a newer record can reach Init's branch for a
        // higher save version. The failure below leads to a new player instead.
        MigrationManager::RefuseNewerRecord(record);
        Fail("The saved player cannot be read");
    }
    return MigrationManager::MigratePlayer(player, record);
}

void PlayerManager::ShowReport(const std::string& message, bool loadPlayerNextTime)
{
    KestrovLogger::WarnFormat("ShowBugReportSheet, message: {0} loadPlayerNextTime: {1}", message,
                              loadPlayerNextTime ? "True" : "False");
    // Set before the sheet is shown, since a sheet that answers at once would otherwise be ignored
    // by CompleteCallback.
    state->ShowReport = true;
    // The message is captured by value because the sheet may answer long after the caller's string
    // is gone.
    if (const auto& showSheet = Ports::Instance().ShowBugReportSheet)
        showSheet(message, [message, loadPlayerNextTime](bool sent) { CompleteCallback(sent, message, loadPlayerNextTime); });
}

void PlayerManager::CompleteCallback(bool success, const std::string& message, bool loadPlayerNextTime)
{
    // Taking the flag makes a second answer from the same sheet harmless: it finds false and
    // starts no second Init.
    if (!std::exchange(state->ShowReport, false))
        return;
    try
    {
        // Sent from here only when the sheet says that it did not send the report itself.
        if (!success)
            Services::Instance().BugReports->Send({DeviceInfo::Current().Name, message});
    }
    catch (const std::exception&)
    {
        // The retry matters more than the report.
    }
    // Held locally for the same reason as in CreateInstance: Init may drop the shared reference.
    const Ref<PlayerManager> manager = state->Instance;
    manager->Init(loadPlayerNextTime, nullptr);
}

void PlayerManager::Destroy()
{
    const Ref<PlayerManager> manager = state->Instance;
    // A manager without a player stays in place, as it may be waiting for its sheet to close.
    if (!manager || !manager->_player)
        return;
    try
    {
        // Listeners run first, while the player is still initialized and registered.
        PlayerBeforeUnloaded().Raise(manager->_player);
        manager->_player->Uninitialize();
        manager->_player->Unregister(EntityContainer::Instance());
    }
    catch (const std::exception& error)
    {
        ClearAfter(error);
    }
    // Reached after a failed unload as well, so the next Instance call always starts with a fresh
    // manager.
    state->ShowReport = false;
    state->Instance = nullptr;
}

Ref<Campaign> PlayerManager::GetCampaign()
{
    // Needs a player, like the garage and city below. Instance may load one on the way, but after
    // a failed load there is none until the retry succeeds.
    return Instance()._player->GetCampaign();
}

Ref<Garage> PlayerManager::GetGarage()
{
    return Instance()._player->GetGarage();
}

Ref<City> PlayerManager::GetCity()
{
    return Instance()._player->GetCity();
}

Ref<VehicleSaleInfo> PlayerManager::SelectedVehicleSaleInfo()
{
    return GetGarage()->SelectedVehicleInfo();
}

const Ref<GameSettings>& PlayerManager::Settings()
{
    return state->Settings;
}

void PlayerManager::LoadSettings()
{
    Ref<GameSettings> settings;
    if (const auto& service = EntityContainer::Instance().GetPersistanceService();
        service && !service->TryLoad(KeysHolder::GameSettingsKey, settings) && !IsInited())
    {
        // Settings that are there but do not read are damage, which the next save would replace unseen. Only the start reads
        // them before a player; a cloud copy being applied brings its own.
        IPersistanceStorage& storage = service->PersistanceStorage();
        // A null record is passed over, because the storage already lists it as lost from its own
        // read.
        if (storage.HasString(KeysHolder::GameSettingsKey) && !storage.ReadFsData(KeysHolder::GameSettingsKey).IsNull())
        {
            Log::Warning("The settings of the save cannot be read and start anew");
            std::optional<DamagedSave> copy;
            Guarded([&] { copy = storage.BackUp(); });
            state->DamagedSettings = copy.value_or(DamagedSave{DataFolder::Path().string()});
            // Naming the settings matters: an empty list would tell Init that the whole save is
            // gone.
            state->DamagedSettings->Lost = {KeysHolder::GameSettingsKey};
        }
    }
    if (!IsComplete(settings))
    {
        // A clone, so that later changes by the player do not reach the project's defaults.
        settings = ProjectSettings::Instance().GameSettings->Clone();
        LogFailure("LoadSettings, change locale exception",
                   [&] { settings->SetLocale(DeviceLanguageCode().value_or(settings->Locale())); });
    }

    // Replaced before the event, so a listener that calls Settings() gets the new ones. If a
    // listener throws, they stay in place.
    const Ref<GameSettings> previous = std::exchange(state->Settings, settings);
    LogFailure("LoadSettings on event SettingsLoaded exception", [&] { SettingsLoaded().Raise(settings, previous); });
}

void PlayerManager::ClearSettings()
{
    // Unlike in LoadSettings, the defaults keep their own locale, and an exception from a listener
    // reaches the caller.
    const Ref<GameSettings> previous = std::exchange(state->Settings, ProjectSettings::Instance().GameSettings->Clone());
    SettingsLoaded().Raise(state->Settings, previous);
}

std::optional<LanguageCode> PlayerManager::DeviceLanguageCode()
{
    // The match is exact: "uk" gives RU, while "en" is not in the table and gives nothing, so
    // LoadSettings keeps the locale of the defaults.
    for (const auto& [language, code] : LanguageCodes)
        if (language == DeviceInfo::Current().Language)
            return code;
    return std::nullopt;
}

bool PlayerManager::WriteSaveRecords()
{
    const std::optional<Json> records = MakeSaveRecords();
    if (records)
        InstallSaveRecords(*records);
    return records.has_value();
}

std::optional<Json> PlayerManager::MakeSaveRecords()
{
    const Ref<PersistanceService> service = EntityContainer::Instance().GetPersistanceService();
    const Ref<Player> player = IsInited() ? state->Instance->_player : nullptr;
    if (!service || !player)
        return std::nullopt;

    // Written aside, so that a failure leaves the records of the last save in place.
    const auto staging = MakeRef<MemoryPersistanceStorage>();
    PersistanceService draft(staging);
    // The draft takes over the suffix so that it writes its records just as the real service
    // would.
    draft.SaveSuffix = service->SaveSuffix;
    JsonSerializer::Saver().Reset();
    // The order counts: writing the player stamps it with the save time and version, and the meta
    // info is built from the stamped player. One failure gives up the whole set, so records of
    // different saves never mix.
    if (!draft.Save(player) || !draft.Save(KeysHolder::PlayerMetaInfoKey, PlayerMetaInfo::BuildMetaInfo(*player)) ||
        !draft.Save(KeysHolder::GameSettingsKey, state->Settings))
        return std::nullopt;
    return staging->Records();
}

void PlayerManager::InstallSaveRecords(const Json& records)
{
    // This changes the storage's records only; in PrefsPersistanceStorage the slot follows with
    // SaveAll.
    if (const Ref<PersistanceService> service = EntityContainer::Instance().GetPersistanceService())
        service->SaveRawFsData(records);
    JsonSerializer::Saver().IsFlushed = true;
}

int PlayerManager::GetCurrentVersionHash()
{
    uint32_t hash = 0;
    // For "1.0.0" the hash goes 1, 31, 961. A part that is no number counts as 0, and the unsigned
    // type makes overflow wrap instead of being undefined.
    for (const std::string& part : Split(CurrentVersion, '.'))
        hash = hash * 31 + static_cast<uint32_t>(TryParseInt(part).value_or(0));
    return static_cast<int>(hash);
}

Event<Ref<Player>, bool>& PlayerManager::PlayerLoaded()
{
    return state->PlayerLoaded;
}

Event<Ref<Player>>& PlayerManager::PlayerBeforeUnloaded()
{
    return state->PlayerBeforeUnloaded;
}

Event<Ref<GameSettings>, Ref<GameSettings>>& PlayerManager::SettingsLoaded()
{
    return state->SettingsLoaded;
}

Event<>& PlayerManager::SaveRequested()
{
    return state->SaveRequested;
}

Event<Ref<Player>>& PlayerManager::AfterPlayerSaved()
{
    return state->AfterPlayerSaved;
}
}
