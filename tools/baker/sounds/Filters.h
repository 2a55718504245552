#pragma once

#include <vector>

namespace Autoryn::Baker
{
constexpr int SampleRate = 44100;

/// One channel of sound, nominally from -1 to 1.
using Samples = std::vector<float>;

size_t SampleCount(float seconds);

/// A two-pole state-variable filter, which stays stable while its frequency sweeps.
class Filter
{
public:
    enum class Kind
    {
        LowPass,
        HighPass,
        BandPass
    };

    Filter(Kind kind, float frequency, float resonance) : _kind(kind), _damping(1.0f / resonance) { Tune(frequency); }

    void Tune(float frequency);
    float Process(float input);

private:
    Kind _kind;
    float _damping;
    float _gain = 0.0f;
    float _band = 0.0f;
    float _low = 0.0f;
};

/// Mixes in the echo of a small hall, making the sound longer. Channels with different numbers get different echoes.
void AddReverb(Samples& samples, float amount, int channel);
}
