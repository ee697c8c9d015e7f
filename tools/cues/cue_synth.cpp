#include "cue_synth.h"

#include "loudness.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <utility>

namespace kvarlin::cues {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
constexpr long double kFineTwoPi = 2.0L * std::numbers::pi_v<long double>;
// Partials above this are left out: they would fold back below the Nyquist frequency.
constexpr double kHighestPartial = 18000.0;

using Samples = std::vector<double>;

std::size_t Frames(double seconds) {
    return static_cast<std::size_t>(std::lround(seconds * kRate));
}

// 0 at x <= 0, 1 at x >= 1, a raised cosine between: fades that never click.
double Ease(double x) {
    if (x <= 0.0) {
        return 0.0;
    }
    if (x >= 1.0) {
        return 1.0;
    }
    return 0.5 - 0.5 * std::cos(std::numbers::pi * x);
}

// From a to b along x in [0, 1], evenly in pitch rather than in hertz.
double GlideHz(double a, double b, double x) {
    return a * std::pow(b / a, std::clamp(x, 0.0, 1.0));
}

double Semitones(double hz, double semitones) {
    return hz * std::pow(2.0, semitones / 12.0);
}

// One partial of a voice: its frequency as a multiple of the voice's pitch, its level, and
// the time constant of its own exponential decay (0: it lasts as long as the voice).
struct Partial {
    double ratio;
    double gain;
    double decay;
};

// A voice is a bank of partials on one pitch track under one envelope. The envelope is a
// raised-cosine attack, an optional level curve and exponential decay, and a raised-cosine
// release that reaches zero exactly at the voice's end.
struct Voice {
    double start = 0.0;  // seconds into the cue
    double length = 0.0; // seconds, release included
    double attack = 0.005;
    double release = 0.03;
    double decay = 0.0; // time constant of the whole voice; 0: held
    double gain = 1.0;
    std::function<double(double)> pitch; // hertz at t seconds into the voice
    std::function<double(double)> level; // extra level at t, may be empty
    std::vector<Partial> partials;
    // Brass gets brighter as it gets louder: the partial of ratio r is weighted by
    // envelope^(brightness * (r - 1)), so a note opens mellow and brightens.
    double brightness = 0.0;
};

double Envelope(const Voice& voice, double t) {
    double env = Ease(t / voice.attack) * Ease((voice.length - t) / voice.release);
    if (voice.decay > 0.0) {
        env *= std::exp(-t / voice.decay);
    }
    if (voice.level) {
        env *= voice.level(t);
    }
    return env;
}

// The running phase of a voice's fundamental, in radians. It is never wrapped: each partial
// sounds at ratio x phase, so a wrap by any multiple of 2 pi that is not a whole number of
// cycles of every partial (4.16 x 64 is not) would be a step in that partial, a click. Unwrapped,
// a double keeps the phase of a cue of a few seconds to about 1e-11 radians.
class Phase {
public:
    explicit Phase(PhaseSum sum) : fine_(sum == PhaseSum::kLongDouble) {}

    double Radians() const { return fine_ ? static_cast<double>(fineRadians_) : radians_; }

    void Advance(double hz) {
        if (fine_) {
            fineRadians_ += kFineTwoPi * hz / kRate;
        } else {
            radians_ += kTwoPi * hz / kRate;
        }
    }

private:
    bool fine_;
    double radians_ = 0.0;
    long double fineRadians_ = 0.0L;
};

void Render(const Voice& voice, Samples& out, PhaseSum sum) {
    const std::size_t first = Frames(voice.start);
    const std::size_t count = Frames(voice.length);
    Phase phase(sum);
    for (std::size_t n = 0; n < count && first + n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double hz = voice.pitch(t);
        const double env = Envelope(voice, t);
        double sample = 0.0;
        for (const Partial& partial : voice.partials) {
            if (partial.ratio * hz > kHighestPartial) {
                continue;
            }
            double gain = partial.gain;
            if (partial.decay > 0.0) {
                gain *= std::exp(-t / partial.decay);
            }
            if (voice.brightness > 0.0) {
                gain *= std::pow(std::min(env, 1.0), voice.brightness * (partial.ratio - 1.0));
            }
            sample += gain * std::sin(partial.ratio * phase.Radians());
        }
        out[first + n] += voice.gain * env * sample;
        phase.Advance(hz);
    }
}

std::function<double(double)> Steady(double hz) {
    return [hz](double) { return hz; };
}

// The loudness of each cue as a file, momentary (its loudest 400 ms) by BS.1770, in LUFS. A
// mono cue comes out of stereo speakers 3 dB louder than its file reads; as heard, the cues'
// median sits at the desktop's own event sounds' median, and a miss well below a win, so
// that it never sounds bigger than one. The rewards (op, word, fanfar) sit at -21.5 to -22;
// the failures (loss, slwhist, cat) 4 LU lower, so that each is at least 2 LU under each
// reward integrated too; the move's blip, heard most often, lowest of all.
constexpr double kNewWordLufs = -22.0;
constexpr double kMoveBeginsLufs = -28.0;
constexpr double kRewardLufs = -21.5;
constexpr double kLetterOpensLufs = -22.0;
constexpr double kFailureLufs = -26.0;

// Fades the cue's edges, scales it to the given loudness and makes 16-bit samples of it.
std::vector<std::int16_t> Finish(Samples samples, double lufs) {
    // A few milliseconds of fade at both edges, whatever the voices did.
    const double edge = 0.004 * kRate;
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const double fromStart = static_cast<double>(n) / edge;
        const double toEnd = static_cast<double>(samples.size() - 1 - n) / edge;
        samples[n] *= Ease(fromStart) * Ease(toEnd);
    }
    const double measured = MeasureLoudness({samples}, kRate).momentary;
    const double scale = std::isfinite(measured) ? std::pow(10.0, (lufs - measured) / 20.0) : 0.0;
    std::vector<std::int16_t> pcm(samples.size());
    for (std::size_t n = 0; n < samples.size(); ++n) {
        const long q = std::lround(std::clamp(samples[n] * scale, -1.0, 1.0) * 32767.0);
        pcm[n] = static_cast<std::int16_t>(q);
    }
    return pcm;
}

// A glassy chime: harmonic partials that die away faster the higher they are, and a
// slightly inharmonic one for shimmer.
const std::vector<Partial> kChime = {
    {1.0, 1.0, 0.30}, {2.0, 0.28, 0.16}, {3.0, 0.10, 0.09}, {4.16, 0.07, 0.05}};

// A mallet on a soft bar, for the arpeggio.
const std::vector<Partial> kMallet = {
    {1.0, 1.0, 0.0}, {2.0, 0.22, 0.22}, {3.0, 0.08, 0.12}, {4.0, 0.04, 0.07}};

Voice Note(double start, double length, std::function<double(double)> pitch,
           std::vector<Partial> partials) {
    Voice voice;
    voice.start = start;
    voice.length = length;
    voice.pitch = std::move(pitch);
    voice.partials = std::move(partials);
    return voice;
}

std::vector<std::int16_t> NewWord(PhaseSum sum) {
    // A5 then E6, a rising fifth: something new has come.
    Samples out(Frames(0.90));
    Voice low = Note(0.00, 0.90, Steady(880.0), kChime);
    Voice high = Note(0.12, 0.78, Steady(1318.51), kChime);
    for (Voice* voice : {&low, &high}) {
        voice->attack = 0.002;
        voice->release = 0.10;
    }
    high.gain = 0.9;
    Render(low, out, sum);
    Render(high, out, sum);
    return Finish(out, kNewWordLufs);
}

std::vector<std::int16_t> MoveBegins(PhaseSum sum) {
    // A soft blip that lifts a little in pitch.
    Samples out(Frames(0.14));
    Voice blip = Note(0.0, 0.14, [](double t) { return GlideHz(600.0, 720.0, t / 0.03); },
                      {{1.0, 1.0, 0.0}, {2.0, 0.15, 0.03}});
    blip.attack = 0.004;
    blip.release = 0.04;
    blip.decay = 0.06;
    Render(blip, out, sum);
    return Finish(out, kMoveBeginsLufs);
}

std::vector<std::int16_t> LetterOpens(PhaseSum sum) {
    // A short bright ding on D6 with a quick metallic tick at its start.
    Samples out(Frames(0.26));
    Voice ding = Note(0.0, 0.26, Steady(1174.66),
                      {{1.0, 1.0, 0.0}, {2.0, 0.45, 0.04}, {3.0, 0.20, 0.025}, {5.4, 0.12, 0.008}});
    ding.attack = 0.001;
    ding.release = 0.04;
    ding.decay = 0.09;
    Render(ding, out, sum);
    return Finish(out, kLetterOpensLufs);
}

std::vector<std::int16_t> NothingLeft(PhaseSum sum) {
    // G4 then E-flat4, each sagging as it sounds: a hollow, reedy "uh-oh".
    const std::vector<Partial> reed = {
        {1.0, 1.0, 0.0}, {2.0, 0.08, 0.0}, {3.0, 0.28, 0.0}, {5.0, 0.10, 0.0}, {7.0, 0.04, 0.0}};
    Samples out(Frames(0.68));
    Voice first = Note(
        0.00, 0.24, [](double t) { return GlideHz(392.0, Semitones(392.0, -0.5), t / 0.24); },
        reed);
    Voice second = Note(
        0.27, 0.41, [](double t) { return GlideHz(311.13, Semitones(311.13, -1.0), t / 0.41); },
        reed);
    for (Voice* voice : {&first, &second}) {
        voice->attack = 0.012;
        voice->decay = 0.8;
    }
    first.release = 0.05;
    second.release = 0.15;
    Render(first, out, sum);
    Render(second, out, sum);
    return Finish(out, kFailureLufs);
}

std::vector<std::int16_t> WrongWord(PhaseSum sum) {
    // A slide whistle falling two octaves, slowly at first, with the player's wobble and a
    // breath of air.
    constexpr double length = 1.0;
    constexpr double attack = 0.025, release = 0.09;
    Samples out(Frames(length));
    auto pitch = [](double t) {
        const double x = t / length;
        const double vibrato = 1.0 + 0.008 * std::sin(kTwoPi * 7.0 * t);
        return GlideHz(1500.0, 400.0, 0.35 * x + 0.65 * x * x) * vibrato;
    };
    Voice whistle = Note(0.0, length, pitch, {{1.0, 1.0, 0.0}, {2.0, 0.06, 0.0}, {3.0, 0.02, 0.0}});
    whistle.attack = attack;
    whistle.release = release;
    Render(whistle, out, sum);
    // The breath: low-passed noise from a fixed linear congruential sequence.
    std::uint32_t state = 12345;
    double low = 0.0;
    for (std::size_t n = 0; n < out.size(); ++n) {
        state = state * 1664525u + 1013904223u;
        const double white = static_cast<double>(state >> 8) / 8388608.0 - 1.0;
        low += 0.15 * (white - low);
        const double t = static_cast<double>(n) / kRate;
        out[n] += 0.05 * low * Ease(t / attack) * Ease((length - t) / release);
    }
    return Finish(out, kFailureLufs);
}

std::vector<std::int16_t> Bankrupt(PhaseSum sum) {
    // A meow: the pitch rises and falls, the vowel opens from "m" to "ya" and closes to
    // "ow", and a vibrato grows into the tail.
    constexpr double length = 0.95;
    Samples out(Frames(length));
    auto pitch = [](double t) {
        const double x = t / length;
        const double hz =
            x < 0.3 ? 520.0 + 300.0 * Ease(x / 0.3) : 820.0 - 390.0 * Ease((x - 0.3) / 0.7);
        const double depth = 0.025 * Ease((t - 0.25) / 0.3);
        return hz * (1.0 + depth * std::sin(kTwoPi * 6.0 * t));
    };
    auto vowel = [](double t) { // the centre of the mouth's resonance, in hertz
        const double x = t / length;
        return x < 0.35 ? GlideHz(700.0, 1700.0, Ease(x / 0.35))
                        : GlideHz(1700.0, 800.0, Ease((x - 0.35) / 0.65));
    };
    Phase phase(sum);
    for (std::size_t n = 0; n < out.size(); ++n) {
        const double t = static_cast<double>(n) / kRate;
        const double hz = pitch(t);
        const double centre = vowel(t);
        double sample = 0.0;
        for (int k = 1; k <= 14; ++k) {
            const double partialHz = k * hz;
            if (partialHz > kHighestPartial) {
                break;
            }
            const double octavesOff = std::log2(partialHz / centre) / 0.55;
            const double formant = 0.15 + std::exp(-0.5 * octavesOff * octavesOff);
            sample += formant / k * std::sin(k * phase.Radians());
        }
        const double x = t / length;
        const double swell = 0.6 + 0.4 * (x < 0.3 ? Ease(x / 0.3) : 1.0 - Ease((x - 0.3) / 0.7));
        out[n] = sample * swell * Ease(t / 0.07) * Ease((length - t) / 0.15);
        phase.Advance(hz);
    }
    return Finish(out, kFailureLufs);
}

std::vector<std::int16_t> WordSolved(PhaseSum sum) {
    // C5, E5, G5 struck one after another and left ringing into a major chord.
    constexpr double length = 0.95;
    Samples out(Frames(length));
    const double notes[] = {523.25, 659.26, 783.99};
    for (int i = 0; i < 3; ++i) {
        const double start = 0.10 * i;
        Voice note = Note(start, length - start, Steady(notes[i]), kMallet);
        note.attack = 0.002;
        note.release = 0.15;
        note.decay = i == 2 ? 0.40 : 0.32;
        Render(note, out, sum);
    }
    return Finish(out, kRewardLufs);
}

Voice Brass(double start, double length, double hz, double gain) {
    const bool held = length > 0.5;
    Voice voice;
    voice.start = start;
    voice.length = length;
    voice.attack = 0.035;
    voice.release = held ? 0.25 : 0.035;
    voice.gain = gain;
    // The lips find the note from a little below, and a held note gets a gentle vibrato.
    voice.pitch = [hz, held](double t) {
        const double scoop = 1.0 - 0.02 * std::exp(-t / 0.025);
        const double vibrato =
            held ? 1.0 + 0.005 * Ease((t - 0.35) / 0.3) * std::sin(kTwoPi * 5.0 * t) : 1.0;
        return hz * scoop * vibrato;
    };
    // A little push at the start of each note, settling to the held level.
    voice.level = [](double t) { return 0.8 + 0.2 * std::exp(-t / 0.08); };
    voice.partials = {{1.0, 1.0, 0.0},  {2.0, 0.80, 0.0}, {3.0, 0.60, 0.0}, {4.0, 0.45, 0.0},
                      {5.0, 0.32, 0.0}, {6.0, 0.22, 0.0}, {7.0, 0.14, 0.0}, {8.0, 0.09, 0.0},
                      {9.0, 0.05, 0.0}, {10.0, 0.03, 0.0}};
    voice.brightness = 0.5;
    return voice;
}

std::vector<std::int16_t> NewRank(PhaseSum sum) {
    // G4 C5 E5 G5, E5, and a held C major chord: a short call of trumpets.
    constexpr double C4 = 261.63, G4 = 392.0, C5 = 523.25, E5 = 659.26, G5 = 783.99;
    Samples out(Frames(1.75));
    Render(Brass(0.00, 0.12, G4, 1.0), out, sum);
    Render(Brass(0.13, 0.12, C5, 1.0), out, sum);
    Render(Brass(0.26, 0.12, E5, 1.0), out, sum);
    Render(Brass(0.39, 0.28, G5, 1.0), out, sum);
    Render(Brass(0.69, 0.12, E5, 1.0), out, sum);
    // The chord: a section rather than one player, each a hair off the others.
    Render(Brass(0.83, 0.92, G5, 0.55), out, sum);
    Render(Brass(0.83, 0.92, Semitones(E5, 0.015), 0.5), out, sum);
    Render(Brass(0.83, 0.92, Semitones(C5, -0.015), 0.5), out, sum);
    Render(Brass(0.83, 0.92, C4, 0.4), out, sum);
    return Finish(out, kRewardLufs);
}

void PutLe(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
    }
}

void PutTag(std::vector<std::uint8_t>& out, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        out.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<CueFile> MakeCues(PhaseSum sum) {
    return {
        {Cue::NewWord, NewWord(sum)},         {Cue::MoveBegins, MoveBegins(sum)},
        {Cue::LetterOpens, LetterOpens(sum)}, {Cue::NothingLeft, NothingLeft(sum)},
        {Cue::WrongWord, WrongWord(sum)},     {Cue::Bankrupt, Bankrupt(sum)},
        {Cue::WordSolved, WordSolved(sum)},   {Cue::NewRank, NewRank(sum)},
    };
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm) {
    constexpr std::uint32_t channels = 1, bits = 16, blockAlign = channels * bits / 8;
    const auto dataBytes = static_cast<std::uint32_t>(pcm.size() * blockAlign);
    std::vector<std::uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    PutLe(out, 36 + dataBytes, 4);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutLe(out, 16, 4);
    PutLe(out, 1, 2); // PCM
    PutLe(out, channels, 2);
    PutLe(out, kRate, 4);
    PutLe(out, kRate * blockAlign, 4);
    PutLe(out, blockAlign, 2);
    PutLe(out, bits, 2);
    PutTag(out, "data");
    PutLe(out, dataBytes, 4);
    for (std::int16_t s : pcm) {
        PutLe(out, static_cast<std::uint16_t>(s), 2);
    }
    return out;
}

} // namespace kvarlin::cues
