#pragma once

#include "economy/config/ConfigHelper.h"
#include "economy/config/ConfigManager.h"
#include "economy/core/entities/EntityContainer.h"
#include "economy/core/persistence/PersistanceStorage.h"
#include "economy/core/persistence/PlayerManager.h"
#include "economy/player/CurrentPlayer.h"
#include "economy/player/Player.h"
#include "platform/support/TestContent.h"

#include <gtest/gtest.h>

namespace Autoryn::Economy
{
/// Makes a tiny document the built-in configuration: two cars, four missions in two packs, and one offer of each kind.
class TinyConfigTest : public testing::Test
{
protected:
    TinyConfigTest();

    /// Loads a new player under the built-in document.
    static Player& Start();
    /// A copy of the built-in document, to change and apply.
    Ref<Config> Document() const { return ConfigManager::LoadConfigFromJson(_document.Dump()); }

    template <class T = IEntity>
    static Ref<T> Model(std::string_view id)
    {
        return EntityContainer::Instance().GetModelById<T>(id);
    }

    Testing::TestContent _content;
    Json _document;
};
}
