#pragma once

#include "economy/settings/LanguageCode.h"
#include "platform/base/Event.h"
#include "platform/serial/Json.h"

#include <optional>

namespace Autoryn::Economy
{
class Campaign;
class City;
class Garage;
class GameSettings;
class Player;
class VehicleSaleInfo;

/// Owns the one current player and the current settings.
///
/// When loading fails it shows the bug-report sheet and tries again once that has closed. It has no player in between.
class PlayerManager : public virtual Object
{
public:
    static constexpr char PlayerID[] = "Player";
    static constexpr char CurrentVersion[] = "1.0.0";

    /// The first call loads the saved player, or makes a new one.
    static PlayerManager& Instance();
    static bool IsInited();
    /// Installs the given player, or loads the saved one when given none. Does nothing while a manager exists.
    static void CreateInstance(Ref<Player> newPlayer);
    /// Unloads the player; the next Instance call loads again. The settings stay.
    static void Destroy();

    const Ref<Player>& GetPlayer() const { return _player; }
    static Ref<Campaign> GetCampaign();
    static Ref<Garage> GetGarage();
    static Ref<City> GetCity();
    static Ref<VehicleSaleInfo> SelectedVehicleSaleInfo();

    /// Empty until LoadSettings or ClearSettings has run.
    static const Ref<GameSettings>& Settings();
    /// Takes the saved settings, or else the project's defaults in the device's language.
    static void LoadSettings();
    static void ClearSettings();
    /// The settings are saved with the player, so this only asks for a save.
    static void SaveSettings() { SavePlayerState(); }
    /// Nothing when the game is not translated for the device's language.
    static std::optional<LanguageCode> DeviceLanguageCode();

    /// Asks the world's root for a save; see SaveRequested.
    static void SavePlayerState() { SaveRequested().Raise(); }
    /// Replaces the storage's records by those of the current player and settings, ready for CommitChanges.
    /// False when there is no player or a record could not be written: the save must then not be committed.
    static bool WriteSaveRecords();
    /// The records that WriteSaveRecords would put in the storage, or none. Making them stamps the player with the time of
    /// the save, as a save does.
    static std::optional<Json> MakeSaveRecords();
    /// Replaces the storage's records by records that MakeSaveRecords made.
    static void InstallSaveRecords(const Json& records);

    static int GetCurrentVersionHash();

    /// The player, and whether it was just created.
    static Event<Ref<Player>, bool>& PlayerLoaded();
    static Event<Ref<Player>>& PlayerBeforeUnloaded();
    /// The new settings and the previous ones.
    static Event<Ref<GameSettings>, Ref<GameSettings>>& SettingsLoaded();
    /// The world's root listens, and raises AfterPlayerSaved when its save job has ended.
    static Event<>& SaveRequested();
    static Event<Ref<Player>>& AfterPlayerSaved();

private:
    void Init(bool loadPlayer, Ref<Player> newPlayer);
    static Ref<Player> LoadSavedPlayer();
    static void ShowReport(const std::string& message, bool loadPlayerNextTime);
    static void CompleteCallback(bool success, const std::string& message, bool loadPlayerNextTime);

    Ref<Player> _player;
};
}
