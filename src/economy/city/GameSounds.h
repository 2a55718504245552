#pragma once

#include "platform/base/Ref.h"

#include <string>
#include <vector>

namespace Autoryn::Economy
{
/// The sounds that the model asks for.
class ISoundPlayer : public virtual Object
{
public:
    /// An unknown name plays nothing.
    virtual void PlaySound(const std::string& name, float volume) = 0;
    virtual void PlayBufferedSound(const std::string& name, float volume) { PlaySound(name, volume); }
    virtual void PlayClickSound(float volume) {}
    /// The names of the driver's cries of pain.
    virtual std::vector<std::string> ManOuchSoundNames() const = 0;
};

/// The model's way to the sound player. It is silent until one is set.
namespace GameSounds
{
/// The player is held weakly.
void SetPlayer(WeakRef<ISoundPlayer> player);
void Play(const std::string& name, float volume = 1);
/// Not more often than the player's own interval, for sounds that are asked for in quick succession.
void PlayBuffered(const std::string& name);
void PlayClick();
/// A cry of pain, never the same one twice in a row.
void PlayOuch();
}
}
