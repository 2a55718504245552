/*
 * Reads wave and Vorbis sounds into clips and decodes them when their samples are wanted. A clip
 * holds its samples, or is streamed and decoded piece by piece through ClipDecoder, or knows only
 * its shape and goes back to its file. Short sounds are decoded whole, while Vorbis sounds above a
 * size limit are streamed. Faults in the data are raised through Fail deep in the helpers, and
 * ReadWhole adds the file's name to them.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioDevice.h"
#include "platform/base/Error.h"
#include "platform/io/Files.h"
#include "platform/scene/Resources.h"

#include <cstring>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

namespace Autoryn
{
namespace
{
// Reads a little-endian number of up to four bytes: 44 AC 00 00 in hex gives 44100.
std::uint32_t ReadNumber(std::string_view bytes, std::size_t offset, std::size_t size)
{
    if (offset + size > bytes.size())
        Fail("it is cut short");
    std::uint32_t number = 0;
    for (std::size_t i = size; i-- > 0;)
        number = number << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return number;
}

// Walks the chunks from byte 12, past the RIFF header. The view returned points into the caller's
// bytes, which must outlive it.
std::string_view FindChunk(std::string_view wave, std::string_view id)
{
    for (std::size_t at = 12; at + 8 <= wave.size();)
    {
        const std::size_t size = ReadNumber(wave, at + 4, 4);
        // Checked for each chunk passed, so a broken length fails even before the wanted chunk is
        // reached.
        if (at + 8 + size > wave.size())
            Fail("it is cut short");
        if (wave.substr(at, 4) == id)
            return wave.substr(at + 8, size);
        // Chunks are padded to an even length: one of 5 bytes takes 8 + 5 + 1 = 14.
        at += 8 + size + size % 2;
    }
    Fail("it has no '{}' chunk", id);
}

/// The samples of a 16-bit PCM wave, after its format is checked.
std::string_view WaveData(std::string_view bytes, std::string_view& format)
{
    format = FindChunk(bytes, "fmt ");
    // The format code stands at byte 0 of the chunk and the bits per sample at byte 14; only code
    // 1 with 16 bits passes.
    if (ReadNumber(format, 0, 2) != 1 || ReadNumber(format, 14, 2) != 16)
        Fail("it is not 16-bit PCM");
    return FindChunk(bytes, "data");
}

Ref<AudioClip> DecodeWave(std::string name, std::string_view bytes)
{
    std::string_view format;
    const std::string_view data = WaveData(bytes, format);
    // An odd last byte is dropped.
    std::vector<std::int16_t> samples(data.size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(ReadNumber(data, i * 2, 2));
    return MakeRef<AudioClip>(std::move(name), static_cast<int>(ReadNumber(format, 4, 4)),
                              static_cast<int>(ReadNumber(format, 2, 2)), std::move(samples));
}

std::vector<std::int16_t> DecodeVorbis(std::string_view bytes, int& sampleRate, int& channels)
{
    short* decoded = nullptr;
    const int frames = stb_vorbis_decode_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &channels, &sampleRate, &decoded);
    if (frames < 0)
        Fail("it is neither a wave nor a Vorbis file");
    // Frees the decoder's buffer even if making the vector throws.
    const std::unique_ptr<short, void (*)(void*)> owner(decoded, std::free);
    // The count is in frames, so it is multiplied by the channels to reach the end of the buffer.
    return {decoded, decoded + static_cast<std::ptrdiff_t>(frames) * channels};
}

// The decoder reads these bytes in place, so they must stay put until the caller closes the
// handle.
stb_vorbis* OpenVorbis(std::string_view bytes)
{
    int error = 0;
    stb_vorbis* vorbis = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(bytes.data()),
                                                static_cast<int>(bytes.size()), &error, nullptr);
    if (!vorbis)
        Fail("it is neither a wave nor a Vorbis file");
    return vorbis;
}

/// What a sound's header tells of it: enough to know its length without decoding it.
struct Shape
{
    int SampleRate = 0;
    int Channels = 0;
    std::size_t Frames = 0; // Samples of each channel
};

Shape WaveShape(std::string_view bytes)
{
    std::string_view format;
    const std::size_t samples = WaveData(bytes, format).size() / 2;
    const int channels = static_cast<int>(ReadNumber(format, 2, 2));
    // Zero channels give zero frames instead of a division by zero; the clip's constructor then
    // refuses them.
    return {static_cast<int>(ReadNumber(format, 4, 4)), channels,
            channels > 0 ? samples / static_cast<std::size_t>(channels) : 0};
}

Shape VorbisShape(std::string_view bytes)
{
    stb_vorbis* vorbis = OpenVorbis(bytes);
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    const Shape shape{static_cast<int>(info.sample_rate), info.channels, stb_vorbis_stream_length_in_samples(vorbis)};
    stb_vorbis_close(vorbis);
    return shape;
}

bool IsStreamedShape(const Shape& shape)
{
    // Measures the decoded size: a minute of stereo at 44100 Hz is 2646000 frames, or 10584000
    // bytes.
    return shape.Frames * static_cast<std::size_t>(std::max(shape.Channels, 0)) * sizeof(std::int16_t) >
           AudioClip::MaxDecodedBytes;
}

Ref<AudioClip> ReadVorbis(std::string name, std::string bytes)
{
    // The shape is asked for first, so that a long sound is never decoded whole just to be loaded.
    if (IsStreamedShape(VorbisShape(bytes)))
        return MakeRef<AudioClip>(std::move(name), std::move(bytes));
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples = DecodeVorbis(bytes, sampleRate, channels);
    return MakeRef<AudioClip>(std::move(name), sampleRate, channels, std::move(samples));
}

// Both extensions lead to one reader, which tells the formats apart by their content.
const ResourceLoader ClipLoader(typeid(AudioClip), {".wav", ".ogg"},
                                [](const ResourceRequest& request) -> Ref<Object> { return AudioClip::Read(request.File); });
}

AudioClip::AudioClip(std::string name, int sampleRate, int channels, std::vector<std::int16_t> samples)
    : _name(std::move(name)), _sampleRate(sampleRate), _channels(channels), _samples(std::move(samples))
{
    // Must come before the division by the channel count below.
    if (sampleRate <= 0 || channels < 1 || channels > 2)
        Fail("{} channels at {} Hz cannot be played", channels, sampleRate);
    _frames = _samples.size() / static_cast<std::size_t>(channels);
    // Cuts off an unfinished last frame: 7 stereo samples become 3 frames and 6 samples.
    _samples.resize(_frames * static_cast<std::size_t>(channels));
}

AudioClip::AudioClip(std::string name, std::string file) : _name(std::move(name)), _compressed(std::move(file)), _streamed(true)
{
    stb_vorbis* vorbis = OpenVorbis(_compressed);
    const stb_vorbis_info info = stb_vorbis_get_info(vorbis);
    _sampleRate = static_cast<int>(info.sample_rate);
    _channels = info.channels;
    _frames = stb_vorbis_stream_length_in_samples(vorbis);
    // Closed before the check, so that a refused sound does not leak the handle.
    stb_vorbis_close(vorbis);
    if (_sampleRate <= 0 || _channels < 1 || _channels > 2)
        Fail("{} channels at {} Hz cannot be played", _channels, _sampleRate);
}

Ref<AudioClip> AudioClip::Read(const std::filesystem::path& file)
{
    // Samples decoded while no device is open would only be thrown away: they stay in the file until they are needed.
    Ref<AudioClip> clip = ReadWhole(file, AudioDevice::CurrentId() != 0);
    // Set for each clip read from disk; Samples, GiveUpSamples and ClipDecoder use it to find the
    // sound again.
    clip->_file = file;
    // Swapping with an empty string releases the memory, which clear() need not do.
    if (clip->IsStreamed())
        std::string().swap(clip->_compressed); // Decoded from the file as it plays
    return clip;
}

Ref<AudioClip> AudioClip::ReadWhole(const std::filesystem::path& file, bool decodes)
{
    try
    {
        std::string contents = ReadFile(file);
        if (contents.empty())
            Fail("it is empty");
        std::string name = file.stem().string();
        // Whatever does not start as a RIFF file is tried as Vorbis, whatever its extension.
        const bool isWave = contents.starts_with("RIFF");
        if (decodes)
            return isWave ? DecodeWave(std::move(name), contents) : ReadVorbis(std::move(name), std::move(contents));
        const Shape shape = isWave ? WaveShape(contents) : VorbisShape(contents);
        // Waves are not streamed, however long they are.
        if (!isWave && IsStreamedShape(shape))
            return MakeRef<AudioClip>(std::move(name), std::move(contents));
        Ref<AudioClip> clip = MakeRef<AudioClip>(std::move(name), shape.SampleRate, shape.Channels, std::vector<std::int16_t>());
        // The constructor counted no frames in the empty vector, so the length from the header is
        // put in here. Frames without samples tell Samples to go back to the file.
        clip->_frames = shape.Frames;
        return clip;
    }
    catch (const Error& error)
    {
        Fail("Cannot read the sound '{}': {}", file.string(), error.what());
    }
}

// Returns a vector of the caller's own. For a streamed clip each call decodes the whole sound
// again, so the result is worth keeping.
std::vector<std::int16_t> AudioClip::Samples() const
{
    if (IsStreamed())
    {
        int sampleRate = 0;
        int channels = 0;
        return DecodeVorbis(_compressed.empty() ? ReadFile(_file) : _compressed, sampleRate, channels);
    }
    // With no file to go back to, or no frames at all, what is held is all there is.
    if (HoldsSamples() || _file.empty() || _frames == 0)
        return _samples;
    const Ref<AudioClip> again = ReadWhole(_file);
    // The file may have been replaced since; other samples would not match the length and format
    // that this clip already reports.
    if (again->IsStreamed() || again->_sampleRate != _sampleRate || again->_channels != _channels || again->_frames != _frames)
        Fail("Cannot read the sound '{}' again: the file now holds another sound", _file.string());
    return std::move(again->_samples);
}

void AudioClip::GiveUpSamples()
{
    // Only a clip with a file can get its samples back. The frame count stays, so Length still
    // holds.
    if (!_file.empty())
        std::vector<std::int16_t>().swap(_samples);
}

float AudioClip::Length() const
{
    // Counts frames, not held samples, and both constructors ensure a rate above zero.
    return static_cast<float>(_frames) / static_cast<float>(_sampleRate);
}

ClipDecoder::ClipDecoder(const AudioClip& clip) : _clip(clip)
{
    // Bytes held in memory are decoded in place, so the clip must outlive this decoder.
    if (!clip._compressed.empty())
    {
        _vorbis = OpenVorbis(clip._compressed);
        return;
    }
    int error = 0;
    _vorbis = stb_vorbis_open_filename(clip._file.c_str(), &error, nullptr);
    const bool same = _vorbis && stb_vorbis_get_info(_vorbis).channels == clip._channels &&
                      static_cast<int>(stb_vorbis_get_info(_vorbis).sample_rate) == clip._sampleRate;
    if (!same)
    {
        // The destructor does not run when a constructor throws, so the handle is closed here.
        if (_vorbis)
            stb_vorbis_close(_vorbis);
        Fail("Cannot read the sound '{}' again: it is no longer the Vorbis file it was", clip._file.string());
    }
}

ClipDecoder::~ClipDecoder()
{
    stb_vorbis_close(_vorbis);
}

// Returns samples, not frames. Fewer whole frames than fit in the span mean that the sound has
// ended.
std::size_t ClipDecoder::Read(std::span<std::int16_t> samples)
{
    const int channels = _clip.Channels();
    std::size_t written = 0;
    // One call may yield less than was asked for, so it is repeated until no whole frame fits: a
    // stereo span of 5 gets at most 4 samples.
    while (samples.size() - written >= static_cast<std::size_t>(channels))
    {
        // Takes the room left in samples but returns frames for each channel.
        const int frames = stb_vorbis_get_samples_short_interleaved(_vorbis, channels, samples.data() + written,
                                                                    static_cast<int>(samples.size() - written));
        if (frames <= 0)
            break;
        written += static_cast<std::size_t>(frames) * static_cast<std::size_t>(channels);
    }
    return written;
}

void ClipDecoder::Rewind()
{
    stb_vorbis_seek_start(_vorbis);
}
}
