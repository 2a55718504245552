#pragma once

#include "economy/core/CustomEvent.h"

namespace Autoryn::Economy
{
class Config;
class Player;

/// Makes a configuration document effective.
class ConfigHelper
{
public:
    /// Takes the player down, binds the document to every entity and sets the player up again. False without a document.
    /// A faulty document throws and leaves the player half bound: the caller must then drop that player unsaved.
    static bool Apply(Ref<Config> config);

    /// Applies a newly downloaded document. When that fails, it logs why, discards the document and drops the player, who is
    /// next loaded from the untouched save under the last good document.
    static bool ApplyDownloaded(Ref<Config> config);

    /// Closes what a new document could leave dangling: running campaign missions and cargo.
    static void InProgressMissionFinish(Player& player);

    /// The document applied last, which the game consults at run time. While another is being bound it is still the old one,
    /// and before the first it is empty.
    static Ref<Config> LastSuccessConfig();
    static void SetLastSuccessConfig(Ref<Config> config);

    /// Carries the previous document, if any.
    static CustomEvent<Ref<Player>, Ref<Config>>& ConfigBeforeApply();
    static CustomEvent<Ref<Player>, Ref<Config>>& ConfigApplied();
};
}
