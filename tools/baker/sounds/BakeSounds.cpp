/*
 * Turns the JSON recipes under art/sounds into sound files. BakeSounds first gathers the voices
 * and takes of all the books, then makes the takes in parallel. A Recording does its work in its
 * constructor: it plays each layer's notes through a Voice, mixes them, applies drive, filter and
 * reverb, closes a loop if there is one, and sets the level. What is left is to choose between Ogg
 * and wave and write the bytes. Random numbers are seeded from the take's name, so the order in
 * which threads run does not change a sound.
 */
#include "baker/Bakery.h"
#include "baker/Steps.h"
#include "baker/sounds/Ogg.h"
#include "baker/sounds/Voice.h"
#include "platform/base/Error.h"
#include "platform/base/Hash.h"
#include "platform/base/Random.h"
#include "platform/base/Strings.h"

#include <cmath>
#include <numbers>
#include <numeric>
#include <sstream>

namespace Autoryn::Baker
{
namespace
{
constexpr float DefaultLevel = -17.0f; // Decibels below full scale
// About 1 dB below full scale. It also keeps samples within 16 bits in ToWave.
constexpr float HighestPeak = 0.89f;
// Played and then thrown away, so that attacks and filters have settled where the loop begins.
constexpr float LoopWarmUp = 0.5f; // Seconds
constexpr float LoopOverlap = 0.2f;
constexpr float LongestWave = 1.0f; // Seconds; a longer sound that does not loop is compressed. Loops stay exact

// Words are parted by single spaces for CheckKeys. A key that the code starts to read must be
// added here or to LayerKeys, or recipes that use it will fail.
constexpr std::string_view SoundKeys = "layers level reverb drive loop stereo variants step";
constexpr std::string_view LayerKeys =
    "voice pitch notes step repeat scatter at length gain pan wave partials noise formants lowpass highpass "
    "bandpass resonance sweep bend vibrato tremolo roughness attack decay release";

// The recipes are read with defaults, so without this check a misspelt key would silently do
// nothing.
void CheckKeys(const JsonValue& object, std::string_view known)
{
    const std::vector<std::string> keys = Split(known, ' ');
    for (const auto& member : object.items())
        if (std::ranges::find(keys, member.key()) == keys.end())
            Fail("unknown key \"{}\"", member.key());
}

// Start and Length are in seconds and Pitch in hertz, before the take's transposition. Gain
// multiplies the layer's own gain.
struct Note
{
    float Start;
    float Length;
    float Pitch;
    float Gain = 1.0f;
};

/// One word a step: notes joined by "+", "x" for the layer's own pitch, "-" to hold and "." to rest. "|" only marks a bar.
std::vector<Note> ReadNotes(const JsonValue& layer, const Note& plain, float step)
{
    // The space after each line keeps its last word apart from the first word of the next. Repeats
    // are written out in full, so the steps simply run on.
    std::string score;
    for (int round = 0; round < layer.value("repeat", 1); round++)
        for (const std::string line : layer["notes"])
            score += Replace(line, "|", "") + " ";

    std::vector<Note> notes;
    // Index of the first note of the latest chord. A "-" lengthens every note from there on.
    size_t firstSounding = 0;
    std::istringstream words(score);
    int index = 0;
    for (std::string word; words >> word; index++)
    {
        if (word == "-")
        {
            for (size_t held = firstSounding; held < notes.size(); held++)
                notes[held].Length += step;
            continue;
        }
        // A rest moves this to the end of the list, so a "-" after it holds nothing. With a step
        // of 0.5, "C4+E4 - . G4" gives C4 and E4 from 0 with a length of 1, and G4 from 1.5.
        firstSounding = notes.size();
        if (word != ".")
            for (const std::string& name : Split(word, '+'))
                notes.push_back({plain.Start + static_cast<float>(index) * step, layer.value("length", step),
                                 name == "x" ? plain.Pitch : Voice::ReadPitch(name)});
    }
    return notes;
}

/// [count, seconds, octaves]: grains at random times and pitches, which thin out and fade.
std::vector<Note> ScatterNotes(const JsonValue& scatter, const Note& plain, Random& random)
{
    std::vector<Note> notes(scatter.at(0).get<size_t>(), plain);
    for (Note& note : notes)
    {
        // The power crowds grains towards the start: a draw of 0.25 becomes 0.125, which is 0.25 s
        // into a scatter of 2 s.
        const float share = std::pow(random.Value(), 1.5f);
        note.Start += share * scatter.at(1).get<float>();
        // The octaves are the full width of the spread, so 2 ranges from half the pitch to double.
        note.Pitch *= std::exp2(random.Range(-0.5f, 0.5f) * scatter.at(2).get<float>());
        // The latest grains are down to a quarter of the gain, before the random part.
        note.Gain = (1.0f - 0.75f * share) * random.Range(0.5f, 1.0f);
    }
    return notes;
}

/// One sound, from its layers to the bytes of its file.
class Recording
{
public:
    // Keeps a reference to the recipe, which must outlive the recording; the voices are needed
    // only in here.
    Recording(const JsonValue& recipe, const JsonValue& voices, const std::string& name, float transposition)
        : _recipe(recipe), _loop(recipe.value("loop", 0.0f)), _transposition(transposition), _random(StableHash(name)),
          _channels(recipe.value("stereo", false) ? 2 : 1)
    {
        CheckKeys(recipe, SoundKeys);
        for (const JsonValue& own : recipe.at("layers"))
        {
            // The layer's own keys replace those of the voice it names, each value as a whole and
            // not merged. A name that no book defines makes at() throw.
            JsonValue layer = own.contains("voice") ? voices.at(own["voice"].get<std::string>()) : JsonValue::object();
            layer.update(own);
            AddLayer(layer);
        }
        // Comes after all the layers, because drive and reverb work on the mix and not on single
        // notes.
        for (size_t channel = 0; channel < _channels.size(); channel++)
            Finish(_channels[channel], static_cast<int>(channel));
        // Drive, reverb and the loop's crossfade change the loudness, so the level is set after
        // them, and the trimming then judges silence at the final level. A loop is not trimmed,
        // since that would break its seam.
        MatchLevel();
        if (_loop == 0.0f)
            TrimSilence();
    }

    bool IsCompressed() const
    {
        // Measures the finished sound, with the reverb's tail and after trimming. Exactly 44100
        // samples still count as short.
        return _loop == 0.0f && static_cast<float>(_channels[0].size()) > LongestWave * static_cast<float>(SampleRate);
    }
    /// Compression smears a sharp edge into what lies beside it, so a margin of silence keeps both ends from clicking.
    std::string ToOgg() const
    {
        std::vector<Samples> padded = _channels;
        for (Samples& samples : padded)
        {
            // Adds 441 samples before and 2205 after, to copies, so the recording itself stays as
            // it was.
            samples.insert(samples.begin(), SampleCount(0.01f), 0.0f);
            samples.resize(samples.size() + SampleCount(0.05f), 0.0f);
        }
        return EncodeOgg(padded, SampleRate);
    }

    std::string ToWave() const
    {
        std::string bytes;
        // Writes the lowest bytes of the value, least significant first, as RIFF wants on any
        // machine. 44100 in 4 bytes becomes 44 AC 00 00.
        const auto put = [&](size_t value, int size) {
            for (int byte = 0; byte < size; byte++)
                bytes += static_cast<char>(value >> (8 * byte));
        };
        const size_t frameSize = 2 * _channels.size();
        const size_t dataSize = frameSize * _channels[0].size();
        bytes += "RIFF";
        // The header takes 44 bytes, and this size leaves out the first 8.
        put(36 + dataSize, 4);
        bytes += "WAVEfmt ";
        put(16, 4); // The size of this chunk
        put(1, 2);  // PCM
        put(_channels.size(), 2);
        put(SampleRate, 4);
        put(SampleRate * frameSize, 4);
        put(frameSize, 2);
        put(16, 2); // Bits in a sample
        bytes += "data";
        put(dataSize, 4);
        // Channels alternate sample by sample and must be equally long. A negative sample wraps
        // when it becomes a size_t, but its low two bytes are still the right two's complement: -1
        // gives FF FF.
        for (size_t i = 0; i < _channels[0].size(); i++)
            for (const Samples& channel : _channels)
                put(static_cast<size_t>(std::lround(channel[i] * 32767.0f)), 2);
        return bytes;
    }

private:
    void AddLayer(const JsonValue& layer)
    {
        CheckKeys(layer, LayerKeys);
        // A loop needs sound for its warm-up, itself and its overlap: 2.7 s for a loop of 2 s.
        // Otherwise a note lasts five decays, by when less than 1% is left. Without a "decay" that
        // makes 0.2 s.
        const float length = _loop > 0.0f ? LoopWarmUp + _loop + LoopOverlap : 5.0f * layer.value("decay", 0.04f);
        const Note plain{layer.value("at", 0.0f), layer.value("length", length),
                         Voice::ReadPitch(layer.value("pitch", JsonValue(440)))};
        // Notes win over scatter if a layer has both. The step comes from the layer, then from the
        // whole recipe, then from the default.
        const std::vector<Note> notes = layer.contains("notes")
                                            ? ReadNotes(layer, plain, layer.value("step", _recipe.value("step", 0.1f)))
                                        : layer.contains("scatter") ? ScatterNotes(layer["scatter"], plain, _random)
                                                                    : std::vector{plain};
        const Voice voice(layer);
        // Maps pan from -1 to 1 onto a quarter turn. The squares of cosine and sine add up to 1,
        // so a stereo sound keeps its power as it moves; the centre gets 0.707 on each side.
        const float angle = (layer.value("pan", 0.0f) + 1.0f) * std::numbers::pi_v<float> / 4.0f;
        for (const Note& note : notes)
        {
            // Transposing changes only the pitch: lengths, filters and formants stay where the
            // recipe put them.
            const Samples played = voice.Play(note.Pitch * _transposition, note.Length, _random);
            const size_t start = SampleCount(note.Start);
            for (size_t channel = 0; channel < _channels.size(); channel++)
            {
                const float gain = layer.value("gain", 1.0f) * note.Gain * (channel == 0 ? std::cos(angle) : std::sin(angle));
                Samples& mix = _channels[channel];
                // The mix only ever grows, and every layer grows all channels alike, which keeps
                // them equally long.
                mix.resize(std::max(mix.size(), start + played.size()));
                for (size_t i = 0; i < played.size(); i++)
                    mix[start + i] += gain * played[i];
            }
        }
    }

    void Finish(Samples& samples, int channel) const
    {
        const float drive = _recipe.value("drive", 0.0f);
        // Removes what lies below hearing, including any constant offset that the distortion
        // brings in.
        Filter rumble(Filter::Kind::HighPass, 25.0f, 0.707f);
        for (float& sample : samples)
            sample = rumble.Process(drive > 0.0f ? std::tanh(sample * drive) : sample);
        if (_recipe.contains("reverb"))
            AddReverb(samples, _recipe["reverb"], channel);
        // Must come last: the reverb has then built up during the warm-up, and its tail beyond the
        // overlap is cut off.
        if (_loop > 0.0f)
            CloseLoop(samples);
    }

    /// What follows the loop's end fades out over its start, so the last sample leads straight into the first.
    void CloseLoop(Samples& samples) const
    {
        // For a loop of 2 s, length is 88200 and overlap 8820. Sample 0 becomes the old sample
        // 88200, the very one that followed the last sample kept, and over the overlap the
        // original start takes over. If a layer's own length left the sound too short, at()
        // throws.
        const size_t length = SampleCount(_loop);
        const size_t overlap = SampleCount(LoopOverlap);
        samples.erase(samples.begin(), samples.begin() + static_cast<ptrdiff_t>(SampleCount(LoopWarmUp)));
        for (size_t i = 0; i < overlap; i++)
            samples[i] = std::lerp(samples.at(length + i), samples[i], static_cast<float>(i) / static_cast<float>(overlap));
        samples.resize(length);
    }

    /// Brings the loudest tenth of a second to the recipe's level, as far as the peaks allow.
    void MatchLevel()
    {
        const size_t window = SampleCount(0.1f);
        double loudest = 0.0;
        float peak = 0.0f;
        for (const Samples& samples : _channels)
        {
            double energy = 0.0;
            for (size_t i = 0; i < samples.size(); i++)
            {
                // A running sum of squares: the newest sample enters and the one a window older
                // leaves. Early sums cover less than a window but are still divided by a whole
                // one, so a very short sound counts as if padded with silence.
                energy += samples[i] * samples[i] - (i >= window ? samples[i - window] * samples[i - window] : 0.0f);
                loudest = std::max(loudest, energy);
                peak = std::max(peak, std::abs(samples[i]));
            }
        }
        // Also keeps the divisions below from dividing by zero.
        if (peak == 0.0f)
            Fail("it is silent");

        // Decibels to amplitude: -17 gives about 0.141. With a loudest window of 0.05 that asks
        // for a gain of 2.83, but a peak of 0.5 allows only 1.78, and the smaller wins. One gain
        // for all channels keeps their balance.
        const double wanted = std::pow(10.0, _recipe.value("level", DefaultLevel) / 20.0);
        const float gain =
            std::min(static_cast<float>(wanted / std::sqrt(loudest / static_cast<double>(window))), HighestPeak / peak);
        for (Samples& samples : _channels)
            for (float& sample : samples)
                sample *= gain;
    }

    void TrimSilence()
    {
        constexpr float faintest = 0.0005f;
        // Becomes the end of the last audible sample in any channel, so all are cut alike. Silence
        // at the start is kept.
        size_t length = 0;
        for (const Samples& samples : _channels)
            for (size_t i = length; i < samples.size(); i++)
                if (std::abs(samples[i]) > faintest)
                    length = i + 1;

        // A sound shorter than 10 ms fades over its whole length. The very last sample is
        // multiplied by 0.
        const size_t fade = std::min(SampleCount(0.01f), length);
        for (Samples& samples : _channels)
        {
            samples.resize(length);
            for (size_t i = 0; i < fade; i++)
                samples[length - 1 - i] *= static_cast<float>(i) / static_cast<float>(fade);
        }
    }

    const JsonValue& _recipe;
    float _loop; // Seconds; 0 for a sound that ends
    float _transposition;
    // Shared by all the layers in turn, so an extra draw in one changes the noise of those after
    // it.
    Random _random;
    std::vector<Samples> _channels;
};

// One file to be written. It holds a copy of its recipe, as the book it came from is gone before
// the recording starts.
struct Take
{
    std::string Name;
    JsonValue Recipe;
    float Transposition;
};
}

void BakeSounds(Bakery& bakery)
{
    JsonValue voices = JsonValue::object();
    std::vector<Take> takes;
    for (const std::string& file : bakery.List("art/sounds", ".json"))
    {
        JsonValue book = ReadJson(bakery, file);
        // All books share one set of voices, so a sound can use a voice from a book read later. If
        // two books define the same name, the later one wins.
        voices.update(book.value("voices", JsonValue::object()));
        for (const auto& sound : book["sounds"].items())
        {
            if (!sound.value().contains("variants"))
                takes.push_back({sound.key(), sound.value(), 1.0f});
            // The factors [1, 1.1] for a sound "hit" give hit1 and hit2, and no plain "hit".
            int number = 0;
            for (const float transposition : sound.value().value("variants", std::vector<float>()))
                takes.push_back({sound.key() + std::to_string(++number), sound.value(), transposition});
        }
    }

    // The tasks only read takes and voices, so these need no lock. bakery.Write is called from
    // several tasks at once.
    ParallelFor(takes.size(), [&](size_t index) {
        const Take& take = takes[index];
        // Errors from inside tell of a key or a note but not of the sound, so its name is added
        // here.
        try
        {
            const Recording recording(take.Recipe, voices, take.Name, take.Transposition);
            if (recording.IsCompressed())
                bakery.Write("sounds/" + take.Name + ".ogg", recording.ToOgg());
            else
                bakery.Write("sounds/" + take.Name + ".wav", recording.ToWave());
        }
        catch (const std::exception& error)
        {
            Fail("The sound {}: {}", take.Name, error.what());
        }
    });
}
}
