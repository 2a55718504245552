/*
 * These tests play generated tones through a device that mixes into memory and then measure the
 * samples it returns. A frame is run before mixing, so that changes made to a source reach the
 * device first. The file tests write small wave files and check when a clip holds its samples,
 * when it reads them again, and how it reports a file that it cannot use.
 */
#include "platform/audio/AudioDevice.h"
#include "platform/audio/AudioSource.h"
#include "platform/scene/FrameLoop.h"

#include <fstream>
#include <gmock/gmock.h>

namespace Autoryn
{
namespace
{
// A cycle of 441 Hz at 22050 samples a second takes 50 samples. The peak of 6000 is under a fifth
// of full scale, which leaves room for two tones to add up without clipping.
Ref<AudioClip> Tone(float seconds)
{
    std::vector<std::int16_t> samples(static_cast<std::size_t>(seconds * 22050));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = static_cast<std::int16_t>(6000 * std::sin(2 * Pi * 441 * static_cast<float>(i) / 22050));
    return MakeRef<AudioClip>("Tone", 22050, 1, std::move(samples));
}

struct Audio : testing::Test
{
    struct Heard
    {
        float Left = 0.0f;
        float Right = 0.0f;
        int Cycles = 0;
    };

    /// Runs a fifth of a second and measures its second half, once changes have settled.
    Heard Listen()
    {
        FrameLoop::Instance().RunFrame(0.2f);
        Device.Mix(0.1f);
        const std::vector<float> samples = Device.Mix(0.1f);
        Heard heard;
        // The samples alternate between left and right. The loop starts at the second pair because
        // a cycle is counted where the left channel rises through zero since the pair before.
        for (std::size_t i = 2; i < samples.size(); i += 2)
        {
            heard.Left = std::max(heard.Left, samples[i]);
            heard.Right = std::max(heard.Right, samples[i + 1]);
            heard.Cycles += samples[i - 2] < 0.0f && samples[i] >= 0.0f;
        }
        return heard;
    }

    AudioDevice Device{AudioDevice::Output::Memory};
    Handle<AudioSource> Source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
};

TEST_F(Audio, ALoopFollowsVolumePitchMuteAndPause)
{
    Source->SetClip(Tone(0.2f));
    Source->Loop = true;
    Source->Play();
    const Heard full = Listen();
    EXPECT_GT(full.Left, 0.05f);
    // A tenth of a second of 441 Hz holds about 44 cycles.
    EXPECT_NEAR(full.Cycles, 44, 2);

    // Half the volume halves the peak, and a pitch of 2 doubles the cycles to 88.
    Source->Volume = 0.5f;
    Source->Pitch = 2.0f;
    const Heard changed = Listen();
    EXPECT_NEAR(changed.Left, full.Left / 2, 0.01f);
    EXPECT_NEAR(changed.Cycles, 88, 2);

    Source->Mute = true;
    EXPECT_LT(Listen().Left, 0.001f);
    Source->Mute = false;
    Source->Pause();
    EXPECT_LT(Listen().Left, 0.001f);
    Source->Play();
    // The volume is still 0.5 here, hence the lower threshold than at the start.
    EXPECT_GT(Listen().Left, 0.02f);
    Source->SetEnabled(false);
    EXPECT_LT(Listen().Left, 0.001f);
}

TEST_F(Audio, OneShotsOverlapAndEnd)
{
    Source->PlayOneShot(Tone(0.2f));
    const float one = Listen().Left;
    // Both shots begin in the same frame and so in step, which makes their peaks add up to twice
    // the first. Each lasts 0.2 seconds, just what one Listen mixes, so the next call hears
    // silence.
    Source->PlayOneShot(Tone(0.2f));
    Source->PlayOneShot(Tone(0.2f));
    EXPECT_NEAR(Listen().Left, one * 2, 0.02f);
    EXPECT_LT(Listen().Left, 0.001f);
    EXPECT_FALSE(Source->IsPlaying());
}

TEST_F(Audio, ADelayedSourceOnTheRightStartsLateOnTheRight)
{
    SceneObject::Create("Ears")->AddComponent<AudioListener>();
    // The listener stays at the origin and faces forward, which puts the source on its right.
    Source->GetTransform().SetPosition({5, 0, 0});
    Source->Spatial = true;
    Source->SetClip(Tone(1.0f));
    Source->PlayDelayed(0.3f);
    // The first Listen ends at 0.2 seconds, before the delay is over. The second measures from 0.3
    // to 0.4, when the tone has begun.
    EXPECT_LT(Listen().Right, 0.001f);
    const Heard heard = Listen();
    // The added 0.01 keeps silence on both sides from passing.
    EXPECT_GT(heard.Right, heard.Left * 2 + 0.01f);
}

// No device exists in this test, so the end of the one-second clip can come only from the time
// that the frames add up.
TEST(AudioWithoutDevice, ASourceStillKeepsTime)
{
    const auto source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(Tone(1.0f));
    source->Play();
    FrameLoop::Instance().RunFor(0.9f);
    EXPECT_TRUE(source->IsPlaying());
    FrameLoop::Instance().RunFor(0.2f);
    EXPECT_FALSE(source->IsPlaying());
}

void WriteWave(const std::filesystem::path& file, const std::vector<std::int16_t>& samples, int sampleRate)
{
    std::ofstream out(file, std::ios::binary);
    // Writes the lowest byte first, as the format requires, whatever the byte order of the
    // machine.
    const auto number = [&out](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(value >> (8 * i) & 0xFF));
    };
    const auto data = static_cast<std::uint32_t>(samples.size() * 2);
    out << "RIFF";
    // This size leaves out the first eight bytes of the file: 36 bytes of header follow it, and
    // then the samples.
    number(36 + data, 4);
    out << "WAVEfmt ";
    number(16, 4);
    number(1, 2); // PCM, one channel
    number(1, 2);
    number(static_cast<std::uint32_t>(sampleRate), 4);
    // Bytes per second, then bytes per sample frame, then bits per sample. All three follow from
    // one channel of 16 bits.
    number(static_cast<std::uint32_t>(sampleRate * 2), 4);
    number(2, 2);
    number(16, 2);
    out << "data";
    number(data, 4);
    for (const std::int16_t sample : samples)
        number(static_cast<std::uint16_t>(sample), 2);
}

/// The first tenth of a second of the clip, played from its start on a device of its own.
std::vector<float> Played(const Ref<AudioClip>& clip, AudioDevice& device)
{
    const Handle<AudioSource> source = SceneObject::Create("Speaker")->AddComponent<AudioSource>();
    source->SetClip(clip);
    source->Play();
    // A frame of no length hands the sound to the device without moving time on, so that every
    // call starts at the clip's beginning.
    FrameLoop::Instance().RunFrame(0.0f);
    std::vector<float> heard = device.Mix(0.1f);
    // Destruction waits for a frame, so one more is run. Otherwise this source could still sound
    // in the next call's mix.
    source->GetObject().Destroy();
    FrameLoop::Instance().RunFrame(0.0f);
    return heard;
}

// Samples that nobody can hear, or that the device has copied, are read from the file again when they are needed.
TEST(AudioFiles, ASoundKeepsItsSamplesOnlyUntilTheDeviceHasThem)
{
    const std::filesystem::path file = testing::TempDir() + "kept-tone.wav";
    const Ref<AudioClip> tone = Tone(0.2f);
    WriteWave(file, tone->Samples(), tone->SampleRate());

    // Without a device nothing could play the clip, so it keeps no samples, yet it can still
    // supply them and its length.
    const Ref<AudioClip> unheard = AudioClip::Read(file);
    EXPECT_FALSE(unheard->HoldsSamples());
    EXPECT_EQ(unheard->Samples(), tone->Samples());
    EXPECT_FLOAT_EQ(unheard->Length(), tone->Length());
    {
        AudioDevice device(AudioDevice::Output::Memory);
        const Ref<AudioClip> heard = AudioClip::Read(file);
        EXPECT_TRUE(heard->HoldsSamples());
        const std::vector<float> expected = Played(tone, device);
        EXPECT_GT(std::ranges::max(expected), 0.05f);
        EXPECT_EQ(Played(heard, device), expected);
        // Playing has given the device its copy, and the clip lets go of its own. The next
        // playback must sound the same.
        EXPECT_FALSE(heard->HoldsSamples());
        EXPECT_EQ(Played(heard, device), expected);
        EXPECT_EQ(Played(unheard, device), expected);
        EXPECT_FALSE(unheard->HoldsSamples());
    }

    // The file now holds a tone half as long, which no longer fits the clip that was read from it.
    // Asking for the samples must fail and name the file.
    WriteWave(file, Tone(0.1f)->Samples(), tone->SampleRate());
    EXPECT_THAT([&] { unheard->Samples(); }, testing::ThrowsMessage<std::exception>(testing::HasSubstr("kept-tone.wav")));
    std::filesystem::remove(file);
}

TEST(AudioFiles, ADamagedFileIsAnErrorThatNamesIt)
{
    const std::filesystem::path file = testing::TempDir() + "damaged-sound.wav";
    for (const char* contents : {"RIFFxxxxWAVEfmt zzzz", "OggS not really"})
    {
        // The temporary stream closes at the end of this statement, so the contents are on disk
        // before they are read.
        std::ofstream(file) << contents;
        EXPECT_THAT([&] { AudioClip::Read(file); },
                    testing::ThrowsMessage<std::exception>(testing::HasSubstr("damaged-sound.wav")));
    }
    std::filesystem::remove(file);
}
}
}
