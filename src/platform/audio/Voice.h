#pragma once

#include "platform/audio/AudioClip.h"
#include "platform/base/Vector.h"

namespace Autoryn
{
/// How a voice should sound now.
struct VoiceMix
{
    float Gain = 1.0f;
    float Pitch = 1.0f;
    bool Loop = false;
    Vector3 Direction; // From the listener, in its own space; zero for straight into both ears
};

/// One playing of a clip. Its progress follows the frame loop's real time, so the game behaves alike with and without
/// a sound device. It is silent until the first Update.
class Voice
{
public:
    Voice(Ref<AudioClip> clip, float delay, float volume);
    Voice(const Voice&) = delete;
    /// Stops the sound.
    ~Voice();

    void Update(float seconds, const VoiceMix& mix);
    void SetPaused(bool paused);
    bool IsPaused() const { return _isPaused; }
    bool IsOver() const { return _isOver; }
    /// Whether the device is still sounding it, as it may a moment after IsOver.
    bool IsAudible() const;
    /// Seconds into the clip.
    float Time() const { return _time; }

private:
    bool HasSource() const;
    void OpenSource(bool loop);
    void Stream(bool loop);

    Ref<AudioClip> _clip;
    float _delay;
    float _volume;
    float _time = 0.0f;
    bool _isPaused = false;
    bool _isOver = false;
    unsigned _source = 0;
    unsigned _device = 0;
    std::unique_ptr<struct SoundStream> _stream; // For a streamed clip, while it has a source
};
}
