/*
 * Passes the model's sound requests to one shared, weakly held player, which each call looks up
 * again, so that requests fall silent once the player is gone or before one is set.
 */
#include "economy/city/GameSounds.h"

#include "platform/base/Global.h"
#include "platform/base/Random.h"

namespace Autoryn::Economy::GameSounds
{
namespace
{
Global<WeakRef<ISoundPlayer>> soundPlayer;
Global<std::optional<int>> lastOuch;
}

void SetPlayer(WeakRef<ISoundPlayer> player)
{
    *soundPlayer = std::move(player);
}

void Play(const std::string& name, float volume)
{
    if (ISoundPlayer* player = soundPlayer->Get())
        player->PlaySound(name, volume);
}

void PlayBuffered(const std::string& name)
{
    if (ISoundPlayer* player = soundPlayer->Get())
        player->PlayBufferedSound(name, 1.0f);
}

void PlayClick()
{
    if (ISoundPlayer* player = soundPlayer->Get())
        player->PlayClickSound(1.0f);
}

void PlayOuch()
{
    const std::vector<std::string> names = *soundPlayer ? (*soundPlayer)->ManOuchSoundNames() : std::vector<std::string>();
    if (names.empty())
        return;
    const int count = static_cast<int>(names.size());
    int index = Random::Shared().Next(count);
    // An empty lastOuch equals no index, so the first draw stands. With three names, drawing 2
    // again gives (2 + 1) % 3 = 0.
    if (index == *lastOuch)
        index = (index + 1) % count;
    *lastOuch = index;
    Play(names[static_cast<size_t>(index)]);
}
}
