#include "platform/audio/Voice.h"

#include "platform/audio/AudioDevice.h"

#include <AL/al.h>
#include <array>
#include <cmath>

namespace Autoryn
{
namespace
{
ALenum FormatOf(const AudioClip& clip)
{
    return clip.Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}
}

/// A clip's samples on the device.
struct SoundBuffer
{
    explicit SoundBuffer(const AudioClip& clip)
    {
        const std::vector<std::int16_t> readAgain = clip.HoldsSamples() ? std::vector<std::int16_t>() : clip.Samples();
        const std::vector<std::int16_t>& samples = clip.HoldsSamples() ? clip._samples : readAgain;
        alGenBuffers(1, &Name);
        alBufferData(Name, FormatOf(clip), samples.data(), static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)),
                     clip.SampleRate());
    }

    ~SoundBuffer()
    {
        if (Device == AudioDevice::CurrentId())
            alDeleteBuffers(1, &Name);
    }

    ALuint Name = 0;
    unsigned Device = AudioDevice::CurrentId();
};

/// The pieces of a streamed clip that wait on the device, so that only two seconds of it are ever decoded. That rides
/// out the longest frames of loading.
struct SoundStream
{
    static constexpr int Pieces = 16;
    static constexpr int StartPieces = 4;
    static constexpr float PieceSeconds = 0.125f;

    explicit SoundStream(const AudioClip& clip)
        : Clip(clip), Decoder(clip),
          Piece(static_cast<std::size_t>(std::ceil(PieceSeconds * static_cast<float>(clip.SampleRate()))) *
                static_cast<std::size_t>(clip.Channels()))
    {
        alGenBuffers(Pieces, Buffers.data());
        Heard.assign(Buffers.begin(), Buffers.begin() + StartPieces);
        Spare.assign(Buffers.begin() + StartPieces, Buffers.end());
    }

    /// After the source, which lets go of the buffers as it is deleted.
    ~SoundStream()
    {
        if (Device == AudioDevice::CurrentId())
            alDeleteBuffers(Pieces, Buffers.data());
    }

    /// Decodes on into the pieces that have been heard. The first half second is decoded at the start, and the rest of
    /// the pieces join one a frame, so that no frame has much to decode.
    void Refill(ALuint source, bool loop)
    {
        ALint processed = 0;
        alGetSourcei(source, AL_BUFFERS_PROCESSED, &processed);
        for (; processed > 0; --processed)
            alSourceUnqueueBuffers(source, 1, &Heard.emplace_back());
        if (!Spare.empty())
        {
            Heard.push_back(Spare.back());
            Spare.pop_back();
        }
        while (!Heard.empty() && Fill(Heard.back(), loop))
        {
            alSourceQueueBuffers(source, 1, &Heard.back());
            Heard.pop_back();
        }
    }

    /// False once the clip has ended.
    bool Fill(ALuint buffer, bool loop)
    {
        std::size_t filled = Decoder.Read(Piece);
        while (loop && filled < Piece.size())
        {
            Decoder.Rewind();
            const std::size_t more = Decoder.Read(std::span(Piece).subspan(filled));
            if (more == 0)
                break;
            filled += more;
        }
        if (filled == 0)
            return false;
        alBufferData(buffer, FormatOf(Clip), Piece.data(), static_cast<ALsizei>(filled * sizeof(std::int16_t)),
                     Clip.SampleRate());
        return true;
    }

    const AudioClip& Clip;
    ClipDecoder Decoder;
    std::vector<std::int16_t> Piece;
    std::vector<ALuint> Heard; // To be filled and queued
    std::vector<ALuint> Spare; // Not yet queued
    std::array<ALuint, Pieces> Buffers{};
    unsigned Device = AudioDevice::CurrentId();
};

Voice::Voice(Ref<AudioClip> clip, float delay, float volume) : _clip(std::move(clip)), _delay(delay), _volume(volume) {}

Voice::~Voice()
{
    if (HasSource())
        alDeleteSources(1, &_source);
    _stream.reset();
}

bool Voice::HasSource() const
{
    return _source != 0 && _device == AudioDevice::CurrentId();
}

void Voice::OpenSource(bool loop)
{
    _device = AudioDevice::CurrentId();
    _source = 0;
    alGenSources(1, &_source);
    if (_source == 0)
        return; // The device has no voice left
    alSourcei(_source, AL_SOURCE_RELATIVE, AL_TRUE);
    if (_clip->IsStreamed())
    {
        _stream = std::make_unique<SoundStream>(*_clip);
        _stream->Refill(_source, loop);
        return;
    }
    if (!_clip->_buffer || _clip->_buffer->Device != _device)
    {
        _clip->_buffer = std::make_shared<SoundBuffer>(*_clip);
        _clip->GiveUpSamples(); // The device has its own copy now
    }
    alSourcei(_source, AL_BUFFER, static_cast<ALint>(_clip->_buffer->Name));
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
        OpenSource(mix.Loop);
    if (HasSource())
    {
        alSourcef(_source, AL_GAIN, std::max(mix.Gain * _volume, 0.0f));
        alSourcef(_source, AL_PITCH, pitch);
        alSource3f(_source, AL_POSITION, mix.Direction.x, mix.Direction.y, -mix.Direction.z); // Its space is right-handed
        if (!_stream)
            alSourcei(_source, AL_LOOPING, mix.Loop);
        else if (!starts)
            Stream(mix.Loop);
        if (starts)
            alSourcePlay(_source);
    }

    _time += seconds * pitch;
    if (mix.Loop)
        _time = Repeat(_time, _clip->Length());
    else
        _isOver = _time >= _clip->Length();
}

void Voice::Stream(bool loop)
{
    _stream->Refill(_source, loop);
    // A long frame can play out all that was queued; the source has stopped then, and picks up where decoding is.
    ALint state = AL_STOPPED;
    ALint queued = 0;
    alGetSourcei(_source, AL_SOURCE_STATE, &state);
    alGetSourcei(_source, AL_BUFFERS_QUEUED, &queued);
    if (state == AL_STOPPED && queued > 0)
        alSourcePlay(_source);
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
