/*
 * Brings a loaded player up to the current save version by running one step for each version in
 * between. Steps change the Player object and also get the JSON record it was read from, for
 * values the current classes no longer read. MigrateOrThrow runs the steps, and MigratePlayer
 * wraps it to keep a partly migrated player after a failure. Records of a newer version are
 * refused, either from the raw JSON or from the player's own version.
 */
#include "economy/core/persistence/MigrationManager.h"

#include "core/KestrovLogger.h"
#include "core/ParseHelper.h"
#include "economy/config/Config.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/DataContainers.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/garage/Garage.h"
#include "economy/garage/VehicleComponent.h"
#include "economy/garage/VehicleSaleInfo.h"
#include "economy/garage/VehicleSkin.h"
#include "economy/garage/VehicleUpgradeCategory.h"
#include "economy/player/Player.h"
#include "economy/player/store/GameStore.h"
#include "economy/settings/GameSettings.h"

namespace Autoryn::Economy
{
namespace
{
/// The first object with that "$id", depth first. Arrays are not entered.
const Json* FindDefinition(const Json& value, const Json& id)
{
    if (const Json* own = value.Find("$id"); own && *own == id)
        return &value;
    if (value.IsObject())
        for (const JsonMember& member : value.Members())
            if (const Json* definition = FindDefinition(member.Value, id))
                return definition;
    return nullptr;
}

/// The value without its wrappers; for a reference, its definition when `root` has one.
const Json& GetPureData(const Json& root, const Json& data)
{
    // Wrappers are removed first and can hide a reference: {"$content": {"$ref": "3"}} yields the
    // object in `root` whose "$id" is "3". Without such an object, the reference itself is
    // returned.
    if (const Json* content = data.Find("$content"))
        return GetPureData(root, *content);
    const Json* id = data.Find("$ref");
    const Json* definition = id ? FindDefinition(root, *id) : nullptr;
    return definition ? *definition : data;
}

/// Card levels moved from the upgrade categories, which no longer read them, to components of their own.
void MigrationFrom0to1(Player& player, const Json& playerData)
{
    // These are the member names inside the saved record, so they must match old saves and not the
    // current classes.
    constexpr char garageKey[] = "4", vehiclesKey[] = "0", vehicleIdKey[] = "e", categoriesKey[] = "7";
    constexpr char upgradeTypeKey[] = "1", cardLevelKey[] = "3";
    const auto pure = [&](const Json& data) -> const Json& { return GetPureData(playerData, data); };

    player.GetGameStore()->ForgetCardPurchases();
    for (const Json& entry : pure(playerData[garageKey][vehiclesKey]).Items())
    {
        const Json& record = pure(entry);
        // The record supplies the old levels, while the vehicle that receives them is looked up by
        // id; one that the garage does not hold is skipped.
        const Ref<VehicleSaleInfo> vehicle = player.GetGarage()->GetVehicleById(pure(record[vehicleIdKey]).AsString());
        if (!vehicle)
            continue;

        int componentCount = 0;
        for (const Json& category : pure(record[categoriesKey]).Items())
        {
            if (ParseHelper::ParseEnumValue<UpgradeType>(category[upgradeTypeKey].AsString()) == UpgradeType::Skin)
                continue;
            // Component types are numbered from 1 in the order of the categories, and skins take
            // no number: for an upgrade, a skin and another upgrade, the upgrades get types 1 and
            // 2.
            const auto type = static_cast<VehicleComponentType>(++componentCount);
            const auto component = MakeRef<VehicleComponent>(vehicle->Id(), type);
            component->SetId(Config::GetVehicleComponentId(*vehicle, type));
            Serializer().Read(pure(category[cardLevelKey]), component->Upgradable());
            vehicle->Components().push_back(component);
        }
    }
}

Ref<VehicleSkin> ToSkin(const VehicleUpgrade& upgrade)
{
    const auto skin = MakeRef<VehicleSkin>(upgrade.CarId(), upgrade.UpgradeId(), upgrade.GetUpgradeType());
    skin->SetId(upgrade.Id());
    skin->SetIsEnabled(upgrade.IsEnabled());
    skin->SetIsLocked(upgrade.IsLocked());
    skin->SetIsShowed(upgrade.IsShowed());
    skin->SetSelectedColorIndex(upgrade.SelectedColorIndex());
    skin->ApplyConfig(*ConfigManager::ConfigDefaultContainer()->GetData());
    // A locked skin gets no colours.
    if (skin->IsLocked())
        return skin;

    const auto grantColor = [&](int index) {
        skin->Colors().at(index)->Unlock();
        skin->Colors().at(index)->SetIsShowed(true);
    };
    // Colour 0 is granted along with the selected one. With three colours, index 2 unlocks 0 and
    // 2, while index 5 unlocks only 0 and moves the selection there.
    const int selected = skin->SelectedColorIndex();
    grantColor(0);
    if (selected < std::ssize(skin->Colors()))
        grantColor(selected);
    else
        skin->SetSelectedColorIndex(0);
    return skin;
}

/// Skin upgrades became skins, with colours to collect.
void MigrationFrom1to2(Player& player, const Json&)
{
    for (const Ref<VehicleSaleInfo>& vehicle : player.GetGarage()->VehiclesSaleInfos())
    {
        const auto& categories = vehicle->UpgrageCategories();
        const auto skins = std::ranges::find_if(
            categories, [](const auto& category) { return category->GetUpgradeType() == UpgradeType::Skin; });
        // Ends the whole migration, not just the work on this vehicle.
        if (skins == categories.end())
            Fail("The vehicle {} has no skin category", vehicle->Id());

        // Collected apart from the list being read, and put in its place only once every upgrade
        // of the vehicle has been converted.
        std::vector<Ref<VehicleUpgrade>> converted;
        for (const Ref<VehicleUpgrade>& upgrade : (*skins)->Upgrades())
            converted.push_back(ToSkin(*upgrade));
        (*skins)->Upgrades() = std::move(converted);
    }
}

/// The game was translated.
void MigrationFrom2to3(Player&, const Json&)
{
    // Without a known device language or loaded settings, the locale stays as it is.
    if (const auto code = PlayerManager::DeviceLanguageCode(); code && PlayerManager::Settings())
        PlayerManager::Settings()->SetLocale(*code);
}

/// Money and experience became worth ten times as much.
void MigrationFrom4to5(Player& player, const Json&)
{
    // Dividing by ten keeps the worth the same: 1250 becomes 125. An item type the player does not
    // hold is skipped.
    for (const ItemType type : {ItemType::Money, ItemType::Experience})
        if (const Ref<ItemQuantity> held = player.Inventory()->Items().GetOr(type))
            held->SetQuantity(held->Quantity() / 10);
}

// Fills the places of versions without a change, so that the index in Migrations stays equal to
// the version a step starts from. Raising CurrentSaveVersion needs a new entry at the end, or the
// added place holds a null pointer.
void NoChange(Player&, const Json&) {}

/// Step i leads from version i to version i + 1.
constexpr std::array<Migration, MigrationManager::CurrentSaveVersion> Migrations = {
    MigrationFrom0to1, MigrationFrom1to2, MigrationFrom2to3, NoChange, MigrationFrom4to5, NoChange,
};
}

MigrationHigherSaveVersionException::MigrationHigherSaveVersionException(int saveVersion)
    : MigrationHigherSaveVersionException(std::to_string(saveVersion))
{
}

MigrationHigherSaveVersionException::MigrationHigherSaveVersionException(std::string_view saveVersion)
    : Error(fmt::format("Higher local save version, player.SaveVersion {0} > {1} CurrentSaveVersion", saveVersion,
                        MigrationManager::CurrentSaveVersion))
{
}

void CompositeMigration::Migrate(Player& player, const Json& playerData) const
{
    for (const Step& step : _steps)
    {
        // A player without a save time is logged with a default DateTime.
        KestrovLogger::LogFormat("Perfoming {0}, player.LastSaveTime {1} ({2})", step.Name,
                                 player.LastSaveTime().value_or(DateTime()).ToText(),
                                 TimeSpan::FromSeconds(player.ElapsedTimeFromLastSave()).ToText());
        step.Migrate(player, playerData);
    }
}

void MigrationManager::MigrateOrThrow(Player& player, const Json& playerData)
{
    // Checked before any step runs, so a player from a newer version is left unchanged.
    if (player.SaveVersion() > CurrentSaveVersion)
        throw MigrationHigherSaveVersionException(player.SaveVersion());
    // A player at version 2 runs steps 2, 3, 4 and 5; one at version 6 runs none. A negative
    // version makes at() throw.
    for (int version = player.SaveVersion(); version < CurrentSaveVersion; ++version)
        Migrations.at(version)(player, playerData);
}

Ref<Player> MigrationManager::MigratePlayer(const Ref<Player>& player, const Json& playerData)
{
    if (!player)
        return nullptr;
    try
    {
        MigrateOrThrow(*player, playerData);
    }
    catch (const MigrationHigherSaveVersionException&)
    {
        // Has to stay ahead of the general handler, which would treat a newer save as a failed
        // step and return the player.
        throw;
    }
    catch (const std::exception& error)
    {
        // Nothing is rolled back: if step 1 fails for a player at version 0, the changes of step 0
        // remain and steps 2 to 5 do not run.
        KestrovLogger::Exception("Exception when apply migration ", error);
        // The next save stamps the current version, after which the remaining steps can never run.
        if (const auto& service = EntityContainer::Instance().GetPersistanceService())
            service->PersistanceStorage().BackUp();
    }
    return player;
}

void MigrationManager::RefuseNewerRecord(const Json& playerData)
{
    constexpr char saveVersionKey[] = "i";
    // Looks at the raw record, so it can run before a Player is read. Version 7 throws, 6 passes,
    // and so does a record whose version is missing or not a number.
    if (const Json* version = playerData.Find(saveVersionKey); version && IsNewerVersion(*version))
        throw MigrationHigherSaveVersionException(version->Dump());
}

bool MigrationManager::IsNewerVersion(const Json& saveVersion)
{
    // A number beyond the player's integer cannot be read, but it is no damage: it is a version this game cannot know,
    // and that save must be left alone like any newer one.
    return saveVersion.IsNumber() && saveVersion.AsDouble() > CurrentSaveVersion;
}
}
