/*
 * Plays single notes from a layer's recipe. The constructor turns the recipe into partials,
 * formants, filters and an envelope, and Play is const, so one voice serves many notes and only
 * the random generator moves on between them. A note starts as a sum of sines plus noise, passes
 * the formants side by side, then the filters one after another, and is shaped by the envelope at
 * the end.
 */
#include "baker/sounds/Voice.h"

#include "platform/base/Error.h"
#include "platform/base/Random.h"

#include <cmath>
#include <numbers>

namespace Autoryn::Baker
{
namespace
{
constexpr double Turn = 2.0 * std::numbers::pi;
constexpr float ShortestFade = 0.001f; // Seconds; anything faster clicks

float TimeOf(size_t sample)
{
    return static_cast<float>(sample) / SampleRate;
}

// Rises from 0 to 1 with no slope at either end. Clamping lets EnvelopeAt pass shares far outside
// that range.
float SmoothRise(float share)
{
    const float t = std::clamp(share, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

// Spreads the values evenly over shares from 0 to 1; there must be at least one. For 1, 0.5, 2 a
// share of 0.75 falls halfway between the last two and gives 1.25.
float Interpolate(const std::vector<float>& values, float share)
{
    const float place = share * static_cast<float>(values.size() - 1);
    const auto index = static_cast<size_t>(place);
    return std::lerp(values[index], values[std::min(index + 1, values.size() - 1)], place - static_cast<float>(index));
}
}

Voice::Voice(const JsonValue& recipe)
    : _bend(recipe.value("bend", std::vector{1.0f})), _noise(recipe.value("noise", 0.0f)),
      _roughness(recipe.value("roughness", 0.0f)), _sweep(recipe.value("sweep", 1.0f)),
      _attack(std::max(recipe.value("attack", 0.003f), ShortestFade)), _decay(recipe.value("decay", 0.0f)),
      _release(std::max(recipe.value("release", 0.03f), ShortestFade))
{
    if (recipe.contains("wave"))
        ReadWave(recipe["wave"]);
    // Each is [ratio to the pitch, gain, seconds of decay]. The decay may be left out, and 0 means
    // that it does not fade. They add to those of a wave.
    for (const std::vector<float>& partial : recipe.value("partials", std::vector<std::vector<float>>()))
        _partials.push_back({partial.at(0), partial.at(1), partial.size() > 2 ? partial[2] : 0.0f});
    // Each is [frequency, resonance, gain].
    for (const std::vector<float>& formant : recipe.value("formants", std::vector<std::vector<float>>()))
        _formants.push_back({Filter::Kind::BandPass, formant.at(0), formant.at(1), formant.at(2)});

    // The filters run in this order, whatever the order in the recipe, and share one resonance.
    for (const auto& [key, kind] : {std::pair("lowpass", Filter::Kind::LowPass),
                                    {"highpass", Filter::Kind::HighPass},
                                    {"bandpass", Filter::Kind::BandPass}})
        if (recipe.contains(key))
            _filters.push_back({kind, recipe[key], recipe.value("resonance", 0.707f), 1.0f});
    for (const auto& [key, wobble] : {std::pair("vibrato", &_vibrato), {"tremolo", &_tremolo}})
        if (recipe.contains(key))
            *wobble = {recipe[key].at(0), recipe[key].at(1)};
}

void Voice::ReadWave(const std::string& wave)
{
    if (wave != "sine" && wave != "saw" && wave != "square" && wave != "triangle")
        Fail("unknown wave \"{}\"", wave);

    // Built from harmonics, a wave cannot alias.
    const int last = wave == "sine" ? 1 : wave == "triangle" ? 7 : 32;
    // A saw has all harmonics up to 32, the others only odd ones. A triangle gets 1, 3, 5 and 7
    // with gains 1, 1/9, 1/25 and 1/49.
    for (int harmonic = 1; harmonic <= last; harmonic += wave == "saw" ? 1 : 2)
    {
        const auto ratio = static_cast<float>(harmonic);
        _partials.push_back({ratio, 1.0f / (wave == "triangle" ? ratio * ratio : ratio), 0.0f});
    }
}

float Voice::ReadPitch(const JsonValue& value)
{
    if (value.is_number())
        return value;

    const std::string note = value;
    // A letter's place in the string is its distance from C in semitones, with the spaces standing
    // for the black keys: D is 2 and A is 9.
    const size_t step = note.size() >= 2 ? std::string_view("C D EF G A B").find(note[0]) : std::string::npos;
    if (step == std::string::npos || !std::isdigit(static_cast<unsigned char>(note.back())))
        Fail("\"{}\" is no note", note);
    // C#5 gives 0 - 9 + 1 + 12 = 4 semitones above A4, about 554 Hz. The octave is a single digit.
    const int fromA4 = static_cast<int>(step) - 9 + (note[1] == '#') - (note[1] == 'b') + 12 * (note.back() - '4');
    return 440.0f * std::exp2(static_cast<float>(fromA4) / 12.0f);
}

float Voice::Wobble::At(float seconds) const
{
    return Depth * static_cast<float>(std::sin(Turn * Rate * seconds));
}

Samples Voice::Play(float pitch, float seconds, Random& random) const
{
    // The release comes on top of the note's length, so a note sounds a little longer than its
    // score says.
    Samples samples(SampleCount(seconds + _release));
    AddPartials(samples, pitch, random);
    if (_noise > 0.0f)
        for (float& sample : samples)
            sample += random.Range(-_noise, _noise);

    if (!_formants.empty())
    {
        // Every formant hears the same source and their outputs are summed. In a chain, each would
        // remove what the others let through.
        const Samples source = std::exchange(samples, Samples(samples.size()));
        for (const Band& formant : _formants)
            std::ranges::transform(samples, Filtered(source, formant), samples.begin(), std::plus());
    }
    for (const Band& filter : _filters)
        samples = Filtered(samples, filter);

    // Comes last, so that the ringing of the filters fades out too and the note ends without a
    // click.
    for (size_t i = 0; i < samples.size(); i++)
        samples[i] *= EnvelopeAt(TimeOf(i), seconds);
    return samples;
}

void Voice::AddPartials(Samples& samples, float pitch, Random& random) const
{
    constexpr float highestPitch = 16000.0f;
    constexpr float jitterScale = 30.0f; // Brings the slow noise back to about unit strength

    Filter jitter(Filter::Kind::LowPass, 60.0f, 0.707f);
    // Phase is added up sample by sample, because the frequency keeps changing and time multiplied
    // by frequency would make it jump. A double holds it precisely through long notes.
    double cycles = 0.0;
    for (size_t i = 0; i < samples.size() && !_partials.empty(); i++)
    {
        const float time = TimeOf(i);
        const float wander = _roughness * jitterScale * jitter.Process(random.Range(-1.0f, 1.0f));
        // The bend is stretched over the whole note, release included.
        const float frequency = pitch * Interpolate(_bend, time / TimeOf(samples.size())) * (1.0f + _vibrato.At(time) + wander);
        cycles += static_cast<double>(frequency) / SampleRate;
        // Checked at each sample, so a partial drops out while a bend carries it too high and
        // returns afterwards.
        for (const Partial& partial : _partials)
            if (frequency * partial.Ratio < highestPitch)
            {
                const float fade = partial.Decay > 0.0f ? std::exp(-time / partial.Decay) : 1.0f;
                samples[i] += partial.Gain * fade * static_cast<float>(std::sin(Turn * cycles * partial.Ratio));
            }
    }
}

Samples Voice::Filtered(const Samples& samples, const Band& band) const
{
    Filter filter(band.Kind, band.Frequency, band.Resonance);
    Samples result(samples.size());
    for (size_t i = 0; i < samples.size(); i++)
    {
        // The sweep is the factor reached at the note's end, in equal ratios over time: 1000 Hz
        // with 0.25 passes 500 Hz halfway and nears 250 Hz.
        if (_sweep != 1.0f)
            filter.Tune(band.Frequency * std::pow(_sweep, TimeOf(i) / TimeOf(samples.size())));
        result[i] = band.Gain * filter.Process(samples[i]);
    }
    return result;
}

float Voice::EnvelopeAt(float time, float length) const
{
    const float decay = _decay > 0.0f ? std::exp(-time / _decay) : 1.0f;
    // The release share stays at 1 or above until the note's length has passed, then falls to 0
    // over the release. A note shorter than its attack never reaches full strength.
    return SmoothRise(time / _attack) * SmoothRise(1.0f - (time - length) / _release) * decay * (1.0f + _tremolo.At(time));
}
}
