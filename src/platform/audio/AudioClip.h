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
/// memory and is decoded as it plays; every other sound is decoded once, when it is read. A sound read from a file keeps
/// its samples only until the device holds its own copy, and is not decoded at all when it is read while no device is
/// open, as then nothing would hear it: only its header is read, and its samples are read from the file whenever they
/// are needed after that. A track read
/// from a file is likewise decoded from the file as it plays, so that only the one playing is read.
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
    /// All of it, interleaved; a streamed clip is decoded anew for each call, and one that has given its samples up
    /// reads them from its file again. Throws, naming the file, when the file no longer gives the same sound.
    std::vector<std::int16_t> Samples() const;
    /// Whether it is decoded as it plays.
    bool IsStreamed() const { return _streamed; }
    /// Whether it holds its decoded samples in memory.
    bool HoldsSamples() const { return !_samples.empty(); }
    /// What it holds of its sound in memory, decoded or compressed.
    std::size_t HeldBytes() const { return _samples.size() * sizeof(std::int16_t) + _compressed.size(); }
    /// In seconds.
    float Length() const;

private:
    friend class Voice;
    friend class ClipDecoder;
    friend struct SoundBuffer;

    /// Without decoding, the clip has the length, rate and channels of its file but no samples.
    static Ref<AudioClip> ReadWhole(const std::filesystem::path& file, bool decodes = true);
    /// Frees the samples of a clip that can read them from its file again.
    void GiveUpSamples();

    std::string _name;
    int _sampleRate = 0;
    int _channels = 0;
    std::size_t _frames = 0;            // Samples of each channel
    std::vector<std::int16_t> _samples; // Empty for a streamed clip, and for one that has given them up
    std::string _compressed;            // The Vorbis file of a streamed clip that was not read from a file
    std::filesystem::path _file;        // Where a clip read from a file reads its sound again
    bool _streamed = false;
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
    stb_vorbis* _vorbis = nullptr; // Reads the clip's file, or its bytes
};
}
