#pragma once

#include <memory>
#include <vector>

namespace Autoryn
{
/// Where sound goes. At most one is open; without one, sources keep time just the same and nothing is heard.
/// It may stay open across ResetGlobals.
class AudioDevice
{
public:
    enum class Output
    {
        Speakers,
        Memory // Mixed only on demand, by Mix
    };

    static constexpr int MemorySampleRate = 44100;

    /// When there is no sound device, it says so once and stays closed.
    explicit AudioDevice(Output output = Output::Speakers);
    ~AudioDevice();

    bool IsOpen() const;
    /// Holds all sound, as while the game is in the background.
    void SetPaused(bool paused);
    /// The next stereo samples of a Memory device, interleaved.
    std::vector<float> Mix(float seconds);

    /// Tells one opening of a device from the next; 0 while none is open.
    static unsigned CurrentId();

private:
    struct Native;
    std::unique_ptr<Native> _native;
};
}
