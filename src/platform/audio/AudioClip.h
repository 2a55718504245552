#pragma once

#include "platform/base/Ref.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace Autoryn
{
/// A decoded sound, from "PATH.wav" (16-bit PCM) or "PATH.ogg".
class AudioClip final : public virtual Object
{
public:
    /// One or two channels, interleaved.
    AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples);
    /// Throws an error that names the file.
    static Ref<AudioClip> Read(const std::filesystem::path& file);

    const std::string& Name() const { return _name; }
    int SampleRate() const { return _sampleRate; }
    int Channels() const { return _channels; }
    const std::vector<std::int16_t>& Samples() const { return _samples; }
    /// In seconds.
    float Length() const;

private:
    friend class Voice;

    std::string _name;
    int _sampleRate;
    int _channels;
    std::vector<std::int16_t> _samples;
    std::shared_ptr<struct SoundBuffer> _buffer;
};
}
