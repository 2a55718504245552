/*
 * Holds the signal processing that voices and recordings share: turning seconds into samples, a
 * filter that can be retuned while it runs, and a reverb. The reverb sums six parallel delay lines
 * that feed back into themselves, then blurs their echoes through three more in series.
 */
#include "baker/sounds/Filters.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Autoryn::Baker
{
size_t SampleCount(float seconds)
{
    // Rounds, because 0.01f is slightly below 0.01 and cutting off would give 440 samples instead
    // of 441.
    return static_cast<size_t>(std::lround(static_cast<double>(seconds) * SampleRate));
}

void Filter::Tune(float frequency)
{
    // The cap, 19845 Hz, keeps the tangent away from its pole at half the sample rate. The
    // filter's state is left alone, so retuning does not click.
    _gain = std::tan(std::numbers::pi_v<float> * std::min(frequency / SampleRate, 0.45f));
}

float Filter::Process(float input)
{
    const float high = (input - (_damping + _gain) * _band - _low) / (1.0f + _gain * (_gain + _damping));
    const float band = _band + _gain * high;
    const float low = _low + _gain * band;
    _band = band + _gain * high;
    _low = low + _gain * band;
    // The damping brings the band's peak to 1 at any resonance.
    return _kind == Kind::LowPass ? low : _kind == Kind::HighPass ? high : band * _damping;
}

void AddReverb(Samples& samples, float amount, int channel)
{
    constexpr float tailSeconds = 1.5f;
    constexpr float feedback = 0.8f;
    constexpr float dullness = 0.35f;
    constexpr float diffusion = 0.6f;
    const size_t spread = 29 * static_cast<size_t>(channel);

    samples.resize(samples.size() + SampleCount(tailSeconds));
    Samples echo(samples.size());
    // Prime lengths, so that the echoes never line up into a tone.
    for (const size_t delay : {1123, 1237, 1361, 1499, 1613, 1747})
    {
        Samples line(delay + spread);
        float dulled = 0.0f;
        for (size_t i = 0; i < samples.size(); i++)
        {
            // Read before it is overwritten, the cell holds what went in one line's length ago.
            float& cell = line[i % line.size()];
            echo[i] += cell;
            dulled = std::lerp(cell, dulled, dullness);
            cell = samples[i] + dulled * feedback;
        }
    }
    for (const size_t delay : {563, 347, 131})
    {
        Samples line(delay + spread);
        for (size_t i = 0; i < echo.size(); i++)
        {
            const float delayed = line[i % line.size()];
            const float stored = line[i % line.size()] = echo[i] + delayed * diffusion;
            echo[i] = delayed - stored * diffusion;
        }
    }
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] += echo[i] * amount * 0.25f;
}
}
