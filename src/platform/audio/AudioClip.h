#pragma once

#include "platform/base/Ref.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

struct stb_vorbis;

namespace Autoryn
{
/// A sound, from "PATH.wav" (16-bit PCM) or "PATH.ogg". A long Vorbis file, such as a music track, stays compressed in
/// memory and is decoded as it plays; every other sound is decoded once, when it is read.
class AudioClip final : public virtual Object
{
public:
    /// A Vorbis file whose samples would take more bytes than this is streamed.
    static constexpr std::size_t MaxDecodedBytes = 1 << 20;

    /// One or two channels, interleaved.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    /// A Vorbis file, kept as it is and decoded as it plays. Throws when it cannot be read.
    AudioClip(std::string name, std::string file);
    /// Throws an error that names the file.
    static Ref<AudioClip> Read(const std::filesystem::path& file);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    /// All of it, interleaved; a streamed clip is decoded anew for each call.
    std::vector<std::int16_t> Samples() const;
    /// Whether it is kept compressed and decoded as it plays.
    bool IsStreamed() const { return !_compressed.empty(); }
    /// In seconds.
    float Length() const;

private:
    friend class Voice;
    friend class ClipDecoder;
    friend struct SoundBuffer;

    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::size_t _frames = 0;            // Samples of each channel
    std::vector<std::int16_t> _samples; // Empty for a streamed clip
    std::string _compressed;            // The Vorbis file of a streamed clip
    std::shared_ptr<struct SoundBuffer> _buffer;
};

/// Reads a streamed clip from its beginning, a piece at a time. The clip must outlive it.
class ClipDecoder
{
public:
    explicit ClipDecoder(const AudioClip& clip);
    ClipDecoder(const ClipDecoder&) = delete;
    ~ClipDecoder();

    /// Fills whole frames of interleaved samples and returns how many samples it wrote: fewer than fit only at the end.
    std::size_t Read(std::span<std::int16_t> samples);
    void Rewind();

private:
    const AudioClip& _clip;
    stb_vorbis* _vorbis = nullptr;
};
}
