#pragma once

#include "platform/base/Error.h"
#include "platform/base/Ref.h"

namespace Autoryn
{
class Json;
}

namespace Autoryn::Economy
{
class Player;

/// The save was written by a newer version of the game.
class MigrationHigherSaveVersionException : public Error
{
public:
    explicit MigrationHigherSaveVersionException(int saveVersion);
    /// The version as it was written, which may be too large for any integer.
    explicit MigrationHigherSaveVersionException(std::string_view saveVersion);
};

/// Changes a player that was just read from the record `playerData`.
using Migration = void (*)(Player& player, const Json& playerData);

/// Several steps as one, with a log line before each. A step's error reaches the caller.
class CompositeMigration
{
public:
    struct Step
    {
        std::string Name;
        Migration Migrate;
    };

    explicit CompositeMigration(std::vector<Step> steps) : _steps(std::move(steps)) {}

    void Migrate(Player& player, const Json& playerData) const;

private:
    std::vector<Step> _steps;
};

namespace MigrationManager
{
constexpr int CurrentSaveVersion = 6;

/// Brings a player that was just read from the record `playerData` up to the current version, and returns it.
/// When a step fails, that is logged, the slot is backed up, and the player is returned as far as it got.
/// Throws MigrationHigherSaveVersionException.
Ref<Player> MigratePlayer(const Ref<Player>& player, const Json& playerData);

/// The same, but a failing step throws too, leaving a player that must be dropped.
void MigrateOrThrow(Player& player, const Json& playerData);

/// Throws MigrationHigherSaveVersionException for the record of a newer version, which may not be readable at all.
void RefuseNewerRecord(const Json& playerData);

/// Whether a save version, as it was written, is above the current one, however large it is.
bool IsNewerVersion(const Json& saveVersion);
}
}
