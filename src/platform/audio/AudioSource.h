#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/scene/Transform.h"

namespace Autoryn
{
class Voice;
struct VoiceMix;

/// Plays one clip, and any number of one-shots over it. It runs in real time, and stops when it is disabled.
class AudioSource final : public Component
{
public:
    AUTORYN_REFLECTED(AudioSource);

    AudioSource();
    ~AudioSource() override;

    const Ref<AudioClip>& Clip() const { return _clip; }
    /// Another clip stops the one that plays.
    void SetClip(Ref<AudioClip> clip);

    /// Goes on after Pause, and otherwise starts from the beginning. A disabled source plays nothing.
    void Play();
    void PlayDelayed(float seconds);
    void PlayOneShot(const Ref<AudioClip>& clip, float volume = 1.0f);
    void Pause();
    /// Also ends the one-shots.
    void Stop();

    /// True also while it waits for a delayed start, or a one-shot plays.
    bool IsPlaying() const;
    /// Seconds into the clip.
    float Time() const;

    float Volume = 1.0f; // Clamped to [0, 1]
    float Pitch = 1.0f;
    bool Mute = false;
    bool Loop = false;
    bool PlayOnEnable = false;
    bool Spatial = false;      // Heard from its place, relative to the AudioListener
    float MinDistance = 10.0f; // Full volume within this, metres
    float MaxDistance = 80.0f; // Silent beyond this

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnAfterFrame() override;
    VoiceMix CurrentMix() const;

    Ref<AudioClip> _clip;
    std::unique_ptr<Voice> _voice;
    std::vector<std::unique_ptr<Voice>> _oneShots;
};

/// The ears for spatial sources. The one enabled last counts.
class AudioListener final : public Component
{
protected:
    void OnEnabled() override;
};
}
