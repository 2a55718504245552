/*
 * Turns a component's settings into voices: one main voice for its clip, and a list of one-shots
 * that overlap it. The play methods only create or resume voices. OnAfterFrame then works out one
 * mix from the fields and the listener's place and hands it to the voices, which is where a new
 * voice starts to sound and time moves on. A changed field is therefore heard from the next such
 * update.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/Voice.h"
#include "platform/base/Describe.h"
#include "platform/base/Global.h"
#include "platform/scene/FrameTime.h"

namespace Autoryn
{
namespace
{
// When this many are held, a new one-shot ends the oldest.
constexpr std::size_t MaxOneShots = 24;

Global<Handle<AudioListener>> listener;
}

AUTORYN_DESCRIBE(AudioSource, Component)
{
    type.Property("Clip", &AudioSource::Clip, &AudioSource::SetClip)
        .Field("Volume", &AudioSource::Volume)
        .Field("Pitch", &AudioSource::Pitch)
        .Field("Mute", &AudioSource::Mute)
        .Field("Loop", &AudioSource::Loop)
        .Field("PlayOnEnable", &AudioSource::PlayOnEnable)
        .Field("Spatial", &AudioSource::Spatial)
        .Field("MinDistance", &AudioSource::MinDistance)
        .Field("MaxDistance", &AudioSource::MaxDistance)
        .Method("Play", &AudioSource::Play)
        .Method("Stop", &AudioSource::Stop);
}

AUTORYN_REGISTER(AudioListener, Component);

AudioSource::AudioSource() = default;
AudioSource::~AudioSource() = default;

void AudioSource::SetClip(Ref<AudioClip> clip)
{
    // Setting the same clip again leaves it playing.
    if (clip != _clip)
        _voice.reset();
    _clip = std::move(clip);
}

void AudioSource::Play()
{
    // Only a paused, unfinished voice goes on. Calling Play while the clip sounds replaces the
    // voice, which starts the clip over.
    if (_voice && _voice->IsPaused() && !_voice->IsOver())
        _voice->SetPaused(false);
    else
        PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds)
{
    // The voice's own volume is 1 because Volume already comes in through the mix. With no clip,
    // the current voice is left as it is.
    if (_clip && IsActiveAndEnabled())
        _voice = std::make_unique<Voice>(_clip, seconds, 1.0f);
}

void AudioSource::PlayOneShot(const Ref<AudioClip>& clip, float volume)
{
    if (!clip || !IsActiveAndEnabled())
        return;
    if (_oneShots.size() == MaxOneShots)
        _oneShots.erase(_oneShots.begin());
    _oneShots.push_back(std::make_unique<Voice>(clip, 0.0f, volume));
}

void AudioSource::Pause()
{
    // One-shots play on.
    if (_voice)
        _voice->SetPaused(true);
}

void AudioSource::Stop()
{
    _voice.reset();
    _oneShots.clear();
}

bool AudioSource::IsPlaying() const
{
    const auto plays = [](const std::unique_ptr<Voice>& voice) { return voice && !voice->IsPaused() && !voice->IsOver(); };
    return plays(_voice) || std::ranges::any_of(_oneShots, plays);
}

float AudioSource::Time() const
{
    return _voice && !_voice->IsOver() ? _voice->Time() : 0.0f;
}

void AudioSource::OnEnabled()
{
    if (PlayOnEnable)
        Play();
}

void AudioSource::OnDisabled()
{
    Stop();
}

VoiceMix AudioSource::CurrentMix() const
{
    VoiceMix mix{Mute ? 0.0f : Clamp01(Volume), Pitch, Loop};
    if (Spatial && *listener)
    {
        const Transform& ears = (*listener)->GetTransform();
        // Turned into the listener's own space, so the direction changes as the listener turns.
        const Vector3 offset = ears.InverseTransformDirection(GetTransform().Position() - ears.Position());
        // Falls with the square of the remaining range: with distances 10 and 80, a source 45
        // metres away is halfway, so its gain is multiplied by 0.25.
        mix.Gain *= Square(1.0f - InverseLerp(MinDistance, MaxDistance, Magnitude(offset)));
        mix.Direction = Normalized(offset);
    }
    return mix;
}

void AudioSource::OnAfterFrame()
{
    if (!_voice && _oneShots.empty())
        return;
    VoiceMix mix = CurrentMix();
    if (_voice)
        _voice->Update(FrameTime::UnscaledDelta(), mix);
    // The mix is shared, and a one-shot must end even when its source loops.
    mix.Loop = false;
    for (const std::unique_ptr<Voice>& voice : _oneShots)
        voice->Update(FrameTime::UnscaledDelta(), mix);
    // A voice's own time can end before the device has finished sounding it; waiting for both
    // keeps the tail from being cut off.
    std::erase_if(_oneShots, [](const std::unique_ptr<Voice>& voice) { return voice->IsOver() && !voice->IsAudible(); });
}

void AudioListener::OnEnabled()
{
    *listener = this;
}
}
