#pragma once

#include "baker/kit/Json.h"
#include "baker/sounds/Filters.h"

namespace Autoryn
{
class Random;
}

namespace Autoryn::Baker
{
/// What one note sounds like: partials and noise, through filters and an envelope. docs/sounds.md describes the keys.
class Voice
{
public:
    explicit Voice(const JsonValue& recipe);

    /// Hertz, from a number or a note such as "F#4".
    static float ReadPitch(const JsonValue& value);

    /// It starts and ends in silence. The release follows the given length.
    Samples Play(float pitch, float seconds, Random& random) const;

private:
    struct Partial
    {
        float Ratio;
        float Gain;
        float Decay; // Seconds; 0 for none of its own
    };

    struct Wobble
    {
        float At(float seconds) const;

        float Rate = 0.0f;
        float Depth = 0.0f;
    };

    struct Band
    {
        Filter::Kind Kind;
        float Frequency;
        float Resonance;
        float Gain;
    };

    void ReadWave(const std::string& wave);
    void AddPartials(Samples& samples, float pitch, Random& random) const;
    Samples Filtered(const Samples& samples, const Band& band) const;
    float EnvelopeAt(float time, float length) const;

    std::vector<Partial> _partials;
    std::vector<Band> _formants; // Side by side
    std::vector<Band> _filters;  // One after another
    std::vector<float> _bend;    // Factors of the pitch, evenly spread over the note
    Wobble _vibrato;
    Wobble _tremolo;
    float _noise;
    float _roughness;
    float _sweep;
    float _attack;
    float _decay;
    float _release;
};
}
