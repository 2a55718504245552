/*
 * Opens the one OpenAL device and its context, either the system's output or a loopback device
 * that renders into memory when Mix asks. Each successful opening gets a number, which CurrentId
 * hands out; voices and buffers compare it with the number they were made under before they use an
 * OpenAL name. Without a context the object stays closed: SetPaused does nothing and Mix returns
 * silence of the requested length.
 */
#include "platform/audio/AudioDevice.h"

#include "platform/base/Error.h"
#include "platform/base/Log.h"
#include "platform/base/Math.h"

#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

namespace Autoryn
{
namespace
{
// Not Globals: they follow the device, which outlives a restart of the game.
unsigned currentId = 0;
// Never counts down, so a buffer made under device 1 is not taken for one of device 2.
unsigned devicesOpened = 0;
}

struct AudioDevice::Native
{
    ALCdevice* Device = nullptr;
    ALCcontext* Context = nullptr;
};

AudioDevice::AudioDevice(Output output) : _native(std::make_unique<Native>())
{
    if (currentId != 0)
        Fail("A sound device is already open");
    // Pairs of key and value, ended by 0. Stereo floats match the two floats a frame that Mix
    // allocates.
    constexpr ALCint MemoryFormat[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, MemorySampleRate, 0};
    const bool toMemory = output == Output::Memory;
    _native->Device = toMemory ? alcLoopbackOpenDeviceSOFT(nullptr) : alcOpenDevice(nullptr);
    if (_native->Device)
        _native->Context = alcCreateContext(_native->Device, toMemory ? MemoryFormat : nullptr);
    if (!IsOpen())
    {
        Log::Warning("No sound device was found: the game runs silent");
        return;
    }
    alcMakeContextCurrent(_native->Context);
    // OpenAL adds no falloff of its own, as AudioSource::CurrentMix already works distance into
    // the gain.
    alDistanceModel(AL_NONE);
    currentId = ++devicesOpened;
}

AudioDevice::~AudioDevice()
{
    currentId = 0;
    if (_native->Context)
    {
        // A context has to be released as the current one before it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(_native->Context);
    }
    if (_native->Device)
        alcCloseDevice(_native->Device);
}

bool AudioDevice::IsOpen() const
{
    return _native->Context != nullptr;
}

void AudioDevice::SetPaused(bool paused)
{
    if (IsOpen())
        (paused ? alcDevicePauseSOFT : alcDeviceResumeSOFT)(_native->Device);
}

std::vector<float> AudioDevice::Mix(float seconds)
{
    // Half a second gives 22050 frames, so 44100 floats; a negative time gives an empty result.
    const int frames = std::max(RoundToInt(seconds * MemorySampleRate), 0);
    std::vector<float> samples(static_cast<std::size_t>(frames) * 2);
    if (IsOpen())
        alcRenderSamplesSOFT(_native->Device, samples.data(), frames);
    return samples;
}

unsigned AudioDevice::CurrentId()
{
    return currentId;
}
}
