#include "platform/audio/Voice.h"

#include "platform/audio/AudioDevice.h"

#include <AL/al.h>

namespace Autoryn
{
/// A clip's samples on the device.
struct SoundBuffer
{
    explicit SoundBuffer(const AudioClip& clip)
    {
        alGenBuffers(1, &Name);
        alBufferData(Name, clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, clip.Samples().data(),
                     static_cast<ALsizei>(clip.Samples().size() * sizeof(std::int16_t)), clip.SampleRate());
    }

    ~SoundBuffer()
    {
        if (Device == AudioDevice::CurrentId())
            alDeleteBuffers(1, &Name);
    }

    ALuint Name = 0;
    unsigned Device = AudioDevice::CurrentId();
};

Voice::Voice(Ref<AudioClip> clip, float delay, float volume) : _clip(std::move(clip)), _delay(delay), _volume(volume) {}

Voice::~Voice()
{
    if (HasSource())
        alDeleteSources(1, &_source);
}

bool Voice::HasSource() const
{
    return _source != 0 && _device == AudioDevice::CurrentId();
}

void Voice::OpenSource()
{
    _device = AudioDevice::CurrentId();
    _source = 0;
    alGenSources(1, &_source);
    if (_source == 0)
        return; // The device has no voice left
    if (!_clip->_buffer || _clip->_buffer->Device != _device)
        _clip->_buffer = std::make_shared<SoundBuffer>(*_clip);
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(_clip->_buffer->Name));
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
}

void Voice::Update(float seconds, const VoiceMix& mix)
{
    if (_isPaused || _isOver)
        return;
    if (_delay > 0.0f)
    {
        _delay -= seconds;
        if (_delay > 0.0f)
            return;
        seconds = 0.0f;
    }

    const float pitch = std::isfinite(mix.Pitch) ? Clamp(mix.Pitch, 0.01f, 10.0f) : 1.0f;
    const bool starts = AudioDevice::CurrentId() != 0 && _device != AudioDevice::CurrentId();
    if (starts)
        OpenSource();
    if (HasSource())
    {
        alSourcef(_source, AL_GAIN, std::max(mix.Gain * _volume, 0.0f));
        alSourcef(_source, AL_PITCH, pitch);
        alSourcei(_source, AL_LOOPING, mix.Loop);
        alSource3f(_source, AL_POSITION, mix.Direction.x, mix.Direction.y, -mix.Direction.z); // Its space is right-handed
        if (starts)
            alSourcePlay(_source);
    }

    _time += seconds * pitch;
    if (mix.Loop)
        _time = Repeat(_time, _clip->Length());
    else
        _isOver = _time >= _clip->Length();
}

void Voice::SetPaused(bool paused)
{
    if (std::exchange(_isPaused, paused) == paused || _isOver || !HasSource())
        return;
    paused ? alSourcePause(_source) : alSourcePlay(_source);
}

bool Voice::IsAudible() const
{
    ALint state = AL_STOPPED;
    if (HasSource())
        alGetSourcei(_source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}
}
