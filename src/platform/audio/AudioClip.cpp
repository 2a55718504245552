#include "platform/audio/AudioClip.h"

#include "platform/base/Error.h"
#include "platform/scene/Resources.h"

#include <cstring>
#include <fstream>
#include <sstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Autoryn
{
namespace
{
std::uint32_t ReadNumber(std::string_view bytes, std::size_t offset, std::size_t size)
{
    if (offset + size > bytes.size())
        Fail("it is cut short");
    std::uint32_t number = 0;
    for (std::size_t i = size; i-- > 0;)
        number = number << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return number;
}

std::string_view FindChunk(std::string_view wave, std::string_view id)
{
    for (std::size_t at = 12; at + 8 <= wave.size();)
    {
        const std::size_t size = ReadNumber(wave, at + 4, 4);
        if (at + 8 + size > wave.size())
            Fail("it is cut short");
        if (wave.substr(at, 4) == id)
            return wave.substr(at + 8, size);
        at += 8 + size + size % 2;
    }
    Fail("it has no '{}' chunk", id);
}

Ref<AudioClip> DecodeWave(std::string name, std::string_view bytes)
{
    const std::string_view format = FindChunk(bytes, "fmt ");
    if (ReadNumber(format, 0, 2) != 1 || ReadNumber(format, 14, 2) != 16)
        Fail("it is not 16-bit PCM");
    const std::string_view data = FindChunk(bytes, "data");
    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(ReadNumber(data, i * 2, 2));
    return MakeRef<AudioClip>(std::move(name), static_cast<int>(ReadNumber(format, 4, 4)),
                              static_cast<int>(ReadNumber(format, 2, 2)), std::move(samples));
}

Ref<AudioClip> DecodeVorbis(std::string name, std::string_view bytes)
{
    int channels = 0;
    int sampleRate = 0;
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &sampleRate, &decoded);
    if (frames < 0)
        Fail("it is neither a wave nor a Vorbis file");
    const std::unique_ptr<short, void (*)(void*)> owner(decoded, std::free);
    return MakeRef<AudioClip>(std::move(name), sampleRate, channels,
                              std::vector<std::int16_t>(decoded, decoded + frames * channels));
}

const ResourceLoader ClipLoader(typeid(AudioClip), {".wav", ".ogg"},
                                [](const ResourceRequest& request) -> Ref<Object> { return AudioClip::Read(request.File); });
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples))
{
    if (sampleRate <= 0 || channels < 1 || channels > 2)
        Fail("{} channels at {} Hz cannot be played", channels, sampleRate);
    _samples.resize(_samples.size() - _samples.size() % static_cast<std::size_t>(channels));
}

Ref<AudioClip> AudioClip::Read(const std::filesystem::path& file)
{
    try
    {
        std::ostringstream contents;
        if (!(contents << std::ifstream(file, std::ios::binary).rdbuf()))
            Fail("it is missing or empty");
        const std::string_view bytes = contents.view();
        return (bytes.starts_with("RIFF") ? DecodeWave : DecodeVorbis)(file.stem().string(), bytes);
    }
    catch (const Error& error)
    {
        Fail("Cannot read the sound '{}': {}", file.string(), error.what());
    }
}

float AudioClip::Length() const
{
    return static_cast<float>(_samples.size()) / static_cast<float>(_sampleRate * _channels);
}
}
