/*
 * Turns a JSON recipe into audio samples in two passes. Parse checks the whole recipe and flattens
 * its layers, notes, drum patterns and repeats into one list of Voice events. Render then runs
 * each voice through RenderVoice, mixes it into the clip, scales the mix to its peak and fades the
 * ends. Faults in a recipe are thrown, and Checked turns them into a message and an empty result.
 * Each event draws its noise from a seed derived from the recipe's seed and the event's number, so
 * the same input gives the same samples.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <sstream>
#include <string_view>

namespace engine {

using Json = nlohmann::json;

namespace {

constexpr double Rate = SoundSynth::Rate;
constexpr double Pi = std::numbers::pi;
constexpr int ControlBlock = 32; // sweeps, vibrato and filters move every 32 samples
// Seconds; bounds the clip length as well as the start times, durations and repeat gaps given in
// seconds.
constexpr double MaxLength = 120.0;

// ------------------------------------------------------------- primitives --

/// Oscillator phase as a 32-bit fraction of a turn: wraps by itself.
constexpr double TurnScale = 4294967296.0;
// For example 0x40000000 gives 0.25, a quarter turn.
inline double Turns(std::uint32_t p) { return p * (1.0 / TurnScale); }
// Goes through a signed 64-bit integer so that whole turns and signs wrap instead of overflowing:
// 1.25 turns keeps 0.25, and -0.25 becomes 0xC0000000, the same as 0.75.
inline std::uint32_t PhaseStep(double turns) { return static_cast<std::uint32_t>(static_cast<std::int64_t>(std::llround(turns * TurnScale))); }

/// sin(2π·p/2^32): folded to a quarter turn, then an odd polynomial (error
/// below 4e-6); cheaper than std::sin.
inline float Sine(std::uint32_t p) {
    float x = static_cast<float>(static_cast<std::int32_t>(p)) * (1.0f / 4294967296.0f); // [-0.5, 0.5)
    x = x > 0.25f ? 0.5f - x : x < -0.25f ? -0.5f - x : x;                                 // [-0.25, 0.25]
    const float y = x * 6.28318530718f, y2 = y * y;
    return y * (1.0f + y2 * (-1.0f / 6 + y2 * (1.0f / 120 + y2 * (-1.0f / 5040 + y2 * (1.0f / 362880)))));
}


/// Band-limits the jumps of saw and square waves (polyBLEP).
inline double Blep(double t, double dt) {
    // `t` is the phase in turns and `dt` the step per sample, so the correction is non-zero just
    // within one sample of the wrap. It runs from 0 up to 1 before the wrap, then from -1 back to
    // 0 after it. A saw subtracts it: at t = 0 the raw -1 becomes 0, the middle of the jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

struct Rng {
    std::uint32_t state;
    // Xorshift maps zero to zero for ever, so a zero seed is replaced by a non-zero constant.
    explicit Rng(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
    float Next() { // -1..1
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Read as signed and divided by 2^31, the 32 bits cover the range evenly around zero.
        return static_cast<float>(static_cast<std::int32_t>(state)) * (1.0f / 2147483648.0f);
    }
};

// ---------------------------------------------------------------- voices --

enum class Kind { Tone, Noise, Pluck };
enum class Wave { Sine, Triangle, Square, Saw, Pulse };
enum class Color { White, Pink, Brown };
enum class FilterKind { None, Lowpass, Highpass, Bandpass };

struct Envelope {
    // Attack, decay and release are in seconds, sustain is a level from 0 to 1. Hit and
    // ReadEnvelope fill this by position, so the order of the fields matters.
    double attack = 0.005, decay = 0.08, sustain = 0.7, release = 0.08;
};

struct FilterSpec {
    FilterKind kind = FilterKind::None;
    // `to` is the cutoff reached at the end of the held part; 0 means no sweep. Hit fills this
    // struct by position too.
    double cutoff = 1000, to = 0, q = 0.707;
};

/// One sound event, everything in seconds and hertz.
struct Voice {
    Kind kind = Kind::Tone;
    Wave wave = Wave::Sine;
    Color color = Color::White;
    // A `to` of 0 means the pitch stays at `freq`; otherwise it glides there over the held part.
    double freq = 440, to = 0;
    double vibRate = 0, vibDepth = 0; // Hz, semitones
    // The modulator runs at fmRatio times the pitch; fmIndex is the peak phase shift in radians,
    // and 0 turns modulation off.
    double fmRatio = 0, fmIndex = 0;
    double width = 0.25;
    // pluckDecay is the time in seconds for the string to fall by 60 dB; bright is the share of
    // each new noise value let into the starting burst.
    double pluckDecay = 1.5, bright = 0.7;
    FilterSpec filter;
    Envelope env;
    double gain = 1, pan = 0;
    // `dur` is the held time; the envelope's release comes after it, so a voice sounds for dur
    // plus release.
    double at = 0, dur = -1; // dur < 0: to the end of the clip
    std::uint32_t seed = 1;
    // Index of the recipe layer the voice came from, kept so that a fault found after parsing can
    // still name it.
    std::size_t layer = 0;
};

struct Repeat {
    // `count` includes the first sound, so 1 means no repetition.
    int count = 1;
    // `every` is in seconds; pitch and gain are factors applied again at each step.
    double every = 0, pitch = 1, gain = 1;
};

/// A biquad (RBJ cookbook), recomputed per control block while sweeping.
struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0, z1 = 0, z2 = 0;
    void Set(FilterKind kind, double cutoff, double q) {
        // Recipes may ask for cutoffs up to 24000 Hz and sweeps move them further, so this keeps
        // the value below half the sample rate, where the formulas hold. The delays z1 and z2 are
        // left alone, which lets a sweep change coefficients in mid-sound without restarting the
        // filter.
        cutoff = std::clamp(cutoff, 20.0, 0.45 * Rate);
        const double w = 2.0 * Pi * cutoff / Rate, cw = std::cos(w), alpha = std::sin(w) / (2.0 * std::max(q, 0.1));
        const double a0 = 1.0 + alpha;
        switch (kind) {
        case FilterKind::Lowpass:
            b0 = (1 - cw) / 2 / a0, b1 = (1 - cw) / a0, b2 = b0;
            break;
        case FilterKind::Highpass:
            b0 = (1 + cw) / 2 / a0, b1 = -(1 + cw) / a0, b2 = b0;
            break;
        case FilterKind::Bandpass:
            // Scaled for a gain of 1 at the centre whatever q is; a higher q narrows the band.
            b0 = alpha / a0, b1 = 0, b2 = -alpha / a0;
            break;
        case FilterKind::None:
            b0 = 1, b1 = 0, b2 = 0;
            break;
        }
        a1 = -2 * cw / a0, a2 = (1 - alpha) / a0;
    }
    float Run(float x) { // transposed direct form II
        const double y = b0 * x + z1;
        // z1 must be updated before z2, because it needs the z2 of the previous sample.
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return static_cast<float>(y);
    }
};

/// ADSR with a linear attack and exponential decay and release that land
/// exactly on their targets, so no event ends in a click. Filled a block at
/// a time, one tight loop per stretch of a segment.
class EnvelopeRun {
public:
    EnvelopeRun(const Envelope& e, double holdSeconds) : sustain(e.sustain) {
        // Attack, decay and release last at least one sample, since each is divided by later. The
        // hold may be zero, and then the release starts from level 0 and the voice is silent.
        attack = std::max<long>(1, std::lround(e.attack * Rate));
        decay = std::max<long>(1, std::lround(e.decay * Rate));
        hold = std::max<long>(0, std::lround(holdSeconds * Rate));
        release = std::max<long>(1, std::lround(e.release * Rate));
        // After `decay` multiplications by this step the curve has gone from 1 to e^-5, which is
        // Floor.
        decayStep = std::exp(-Curve / static_cast<double>(decay));
        releaseStep = std::exp(-Curve / static_cast<double>(release));
    }
    long total() const { return hold + release; }

    // Writes the next `len` levels and remembers where it stopped, so blocks must be asked for in
    // order. A block may cross segments: with an attack of 20 samples and a longer hold, a block
    // of 32 is filled as 20 attack samples and then 12 of decay.
    void Fill(float* out, long len) {
        while (len > 0) {
            long run;
            if (n < hold && n < attack) {
                run = std::min({len, attack - n, hold - n});
                for (long i = 0; i < run; ++i) out[i] = static_cast<float>(static_cast<double>(n + i) / attack);
                // `held` follows the last level written, because the hold may end before the
                // attack does. With an attack of 100 samples and a hold of 40, the release starts
                // from 39/100.
                held = static_cast<double>(n + run - 1) / attack;
            } else if (n < hold && n < attack + decay) {
                run = std::min({len, attack + decay - n, hold - n});
                // Subtracting Floor and stretching by 1/(1 - Floor) makes the decay start at
                // exactly 1 and end at exactly the sustain level, instead of merely coming near
                // it.
                const double span = (1.0 - sustain) / (1.0 - Floor);
                for (long i = 0; i < run; ++i) {
                    out[i] = static_cast<float>(sustain + (curve - Floor) * span);
                    curve *= decayStep;
                }
                // The loop has already stepped the curve once past the last sample, so the
                // division undoes that step.
                held = sustain + (curve / decayStep - Floor) * span;
            } else if (n < hold) {
                run = std::min(len, hold - n);
                std::fill_n(out, run, static_cast<float>(sustain));
                held = sustain;
            } else {
                run = len;
                // At releaseCurve = 1 this gives exactly `held`, so the release joins on without a
                // jump.
                const double scale = held / (1.0 - Floor);
                for (long i = 0; i < run; ++i) {
                    // Rounding can take the curve slightly below Floor at the very end; the level
                    // must not turn negative there.
                    out[i] = static_cast<float>(std::max((releaseCurve - Floor) * scale, 0.0));
                    releaseCurve *= releaseStep;
                }
            }
            out += run;
            len -= run;
            n += run;
        }
    }

private:
    static constexpr double Curve = 5.0;
    static constexpr double Floor = 0.006737946999085467; // e^-5
    double sustain;
    long attack, decay, hold, release, n = 0;
    // The two curves carry over from one Fill to the next; `held` is the level from which the
    // release falls.
    double decayStep, releaseStep, curve = 1.0, releaseCurve = 1.0, held = 0.0;
};

// All that an oscillator, noise source or string must carry from one control block to the next.
// Were any of it reset, each block edge would be heard.
struct VoiceState {
    std::uint32_t phase = 0, modPhase = 0;
    float pink[3] = {0, 0, 0}, brown = 0;
    std::vector<float> line;
    std::size_t lineAt = 0;
    float feedback = 0;
};

/// One control block of the oscillator, noise or string into `out`.
void Oscillate(const Voice& v, VoiceState& st, Rng& rng, double turnsPerSample, float* out, long len) {
    std::uint32_t p = st.phase;
    const std::uint32_t inc = PhaseStep(turnsPerSample);
    switch (v.kind) {
    case Kind::Tone:
        switch (v.wave) {
        case Wave::Sine:
            if (v.fmIndex > 0) {
                // From radians to phase units: an index of 2π swings the phase by one full turn
                // either way.
                const float depth = static_cast<float>(v.fmIndex / (2.0 * Pi) * TurnScale);
                const std::uint32_t modInc = PhaseStep(turnsPerSample * v.fmRatio);
                std::uint32_t mp = st.modPhase;
                for (long i = 0; i < len; ++i) {
                    // An index of 50 is a swing of almost 8 turns, too large for 32 bits. The
                    // 64-bit value is cut down afterwards, which drops whole turns and keeps the
                    // angle.
                    const auto offset = static_cast<std::int64_t>(depth * Sine(mp));
                    out[i] = Sine(p + static_cast<std::uint32_t>(offset));
                    p += inc;
                    mp += modInc;
                }
                st.modPhase = mp;
            } else {
                for (long i = 0; i < len; ++i, p += inc) out[i] = Sine(p);
            }
            break;
        case Wave::Triangle:
            for (long i = 0; i < len; ++i, p += inc) {
                const double t = Turns(p);
                // Goes from -1 at t = 0 to 1 at t = 0.5 and back. It has corners but no jumps, so
                // it needs no Blep.
                out[i] = static_cast<float>(t < 0.5 ? 4.0 * t - 1.0 : 3.0 - 4.0 * t);
            }
            break;
        case Wave::Saw:
            for (long i = 0; i < len; ++i, p += inc) {
                const double t = Turns(p);
                out[i] = static_cast<float>(2.0 * t - 1.0 - Blep(t, turnsPerSample));
            }
            break;
        case Wave::Square:
        case Wave::Pulse: {
            const double w = v.wave == Wave::Square ? 0.5 : v.width;
            // Moves the falling edge to the phase wrap, where Blep expects it. With a width of
            // 0.25 the shift is 0.75, so t = 0.25 lands on 1.0, which wraps to 0.
            const std::uint32_t shift = PhaseStep(1.0 - w);
            for (long i = 0; i < len; ++i, p += inc) {
                const double t = Turns(p);
                double x = t < w ? 1.0 : -1.0;
                // The rise at t = 0 adds the correction and the fall at t = w subtracts it, as the
                // two jumps go opposite ways.
                x += Blep(t, turnsPerSample) - Blep(Turns(p + shift), turnsPerSample);
                out[i] = static_cast<float>(x * 0.7);
            }
            break;
        }
        }
        break;
    case Kind::Noise:
        if (v.color == Color::White) {
            for (long i = 0; i < len; ++i) out[i] = rng.Next();
        } else if (v.color == Color::Pink) { // economy pink filter
            // Three one-pole lowpass filters of different speeds, summed with some white noise,
            // approximate a slope of -3 dB per octave. The states are worked on as locals and
            // stored back after the loop.
            float p0 = st.pink[0], p1 = st.pink[1], p2 = st.pink[2];
            for (long i = 0; i < len; ++i) {
                const float white = rng.Next();
                p0 = 0.99765f * p0 + white * 0.0990460f;
                p1 = 0.96300f * p1 + white * 0.2965164f;
                p2 = 0.57000f * p2 + white * 1.0526913f;
                out[i] = (p0 + p1 + p2 + white * 0.1848f) * 0.25f;
            }
            st.pink[0] = p0, st.pink[1] = p1, st.pink[2] = p2;
        } else {
            float b = st.brown;
            for (long i = 0; i < len; ++i) {
                // A leaky sum of white noise. The factor 0.98 keeps it from wandering off: it
                // cannot exceed 0.1 / (1 - 0.98) = 5 in size.
                b = 0.98f * b + rng.Next() * 0.1f;
                out[i] = b * 2.5f;
            }
            st.brown = b;
        }
        break;
    case Kind::Pluck: {
        float* line = st.line.data();
        // The length of the line is one period of the string. The pitch is therefore settled when
        // RenderVoice builds the line, and sweeps or vibrato do not reach it.
        const std::size_t size = st.line.size();
        std::size_t at = st.lineAt;
        for (long i = 0; i < len; ++i) {
            const std::size_t next = at + 1 == size ? 0 : at + 1;
            out[i] = line[at];
            // Averaging two neighbours is a gentle lowpass, so on every trip round the line the
            // high partials fade faster than the low ones, as on a real string.
            line[at] = st.feedback * 0.5f * (line[at] + line[next]);
            at = next;
        }
        st.lineAt = at;
        break;
    }
    }
    st.phase = p;
}

/// Renders one voice (mono) into `out`: oscillator, then filter, then envelope.
/// Only its first `limit` samples: a sound held far past the clip's end
/// would otherwise ask for gigabytes the clip never uses.
void RenderVoice(const Voice& v, double holdSeconds, long limit, std::vector<float>& out) {
    EnvelopeRun env(v.env, holdSeconds);
    // The envelope above still gets the full hold time, so cutting the output short does not
    // change the shape of what is heard.
    const long n = std::min(env.total(), limit);
    // `out` may hold an earlier voice; Oscillate overwrites each sample before anything reads it.
    out.resize(static_cast<std::size_t>(n));
    Rng rng(v.seed);
    VoiceState st;

    // Frequency and cutoff sweeps over the held part, exponential (even to
    // the ear), stepped once per control block.
    const double from = std::max(v.freq, 1.0);
    const double target = v.to > 0 ? v.to : from;
    // Taken from the full hold, not from the cut length, so a voice that runs past the clip's end
    // sweeps at its normal speed.
    const long sweepLen = std::max<long>(1, std::lround(holdSeconds * Rate));
    // The factor per block whose product over the hold is target/from. From 400 to 100 Hz over
    // 3200 samples is 100 blocks, each multiplying by 0.25^(1/100), about 0.986. Without a target
    // the ratio is 1 and nothing moves.
    const double blockRatio = std::pow(target / from, static_cast<double>(ControlBlock) / static_cast<double>(sweepLen));
    const double cutFrom = v.filter.cutoff;
    const double cutTo = v.filter.to > 0 ? v.filter.to : cutFrom;
    const double cutRatio = std::pow(cutTo / cutFrom, static_cast<double>(ControlBlock) / static_cast<double>(sweepLen));

    Biquad filter;
    double cutoff = cutFrom;
    const bool filtered = v.filter.kind != FilterKind::None;
    if (filtered) filter.Set(v.filter.kind, cutoff, v.filter.q);

    if (v.kind == Kind::Pluck) { // Karplus–Strong: a noise burst circulating in a damped delay line
        // One period in whole samples, so the pitch is rounded to the nearest length that fits. At
        // least two are needed, as each sample is averaged with its neighbour.
        const std::size_t len = std::max<std::size_t>(2, static_cast<std::size_t>(std::lround(Rate / from)));
        st.line.resize(len);
        float last = 0;
        for (auto& s : st.line) { // brightness: how much of the burst's top end stays
            // A one-pole lowpass on the burst: 1 keeps the raw noise, while small values smooth it
            // into a dull start.
            last = static_cast<float>(last + v.bright * (rng.Next() - last));
            s = last;
        }
        // The loss per trip that leaves 0.001 (-60 dB) after pluckDecay seconds. At 440 Hz and 1.5
        // s the line goes round 660 times, so the factor is 0.001^(1/660), about 0.99.
        st.feedback = static_cast<float>(std::pow(0.001, 1.0 / (std::max(v.pluckDecay, 0.05) * from)));
    }

    double freq = from;
    float envelope[ControlBlock];
    float* dst = out.data();
    for (long b = 0; b < n; b += ControlBlock) {
        const long len = std::min<long>(ControlBlock, n - b);
        double vib = 1.0;
        // The depth is in semitones, so the pitch swings by equal musical steps up and down. It is
        // taken at the start of the block and multiplied onto the swept pitch without changing it.
        if (v.vibDepth != 0 && v.vibRate > 0)
            vib = std::exp2(v.vibDepth / 12.0 * std::sin(2.0 * Pi * v.vibRate * static_cast<double>(b) / Rate));
        Oscillate(v, st, rng, freq * vib / Rate, dst + b, len);
        if (filtered) {
            // The first block already has its coefficients from above. After the held part the
            // cutoff stays where the sweep left it.
            if (cutRatio != 1.0 && b > 0 && b < sweepLen) {
                cutoff *= cutRatio;
                filter.Set(v.filter.kind, cutoff, v.filter.q);
            }
            for (long i = 0; i < len; ++i) dst[b + i] = filter.Run(dst[b + i]);
        }
        // The envelope comes after the filter so that the filter's own ringing fades out with the
        // voice.
        env.Fill(envelope, len);
        for (long i = 0; i < len; ++i) dst[b + i] *= envelope[i];
        // The sweep ends with the hold, so the release rings on at the final pitch.
        if (b < sweepLen) freq *= blockRatio;
    }
}

// --------------------------------------------------------------- parsing --

struct Context {
    double length = 1, tempo = 120, beat = 0.5;
    int frames = 0;
    std::uint32_t seed = 1;
    std::uint32_t events = 0;
    std::size_t layer = 0;
    std::vector<Voice> voices;
};

// A fault in the recipe, thrown from any depth of parsing and caught in Checked, which puts the
// layer in front of the message.
class Fail {
public:
    explicit Fail(std::string m) : message(std::move(m)) {}
    std::string message;
};

double Number(const Json& j, std::string_view key, double lo, double hi) {
    if (!j.is_number()) throw Fail(std::string(key) + ": expected a number");
    const double x = j.get<double>();
    // Written as a negated test so that NaN, which fails every comparison, is refused as well.
    if (!(x >= lo && x <= hi)) {
        std::ostringstream s;
        s << key << ": " << x << " is outside " << lo << " to " << hi;
        throw Fail(s.str());
    }
    return x;
}

double Frequency(const Json& j, std::string_view key) {
    if (j.is_string()) {
        // A note name is checked for form alone; the limits of 1 to 20000 Hz apply to plain
        // numbers.
        const double f = SoundSynth::NoteFrequency(j.get<std::string>());
        if (f <= 0) throw Fail(std::string(key) + ": \"" + j.get<std::string>() + "\" is not a note");
        return f;
    }
    return Number(j, key, 1, 20000);
}

template <class E>
E Choice(const Json& j, std::string_view key, std::initializer_list<std::pair<const char*, E>> names) {
    // Anything that is not a string, including the null passed for a missing filter type, falls
    // through to the message listing the choices.
    if (j.is_string())
        for (const auto& [name, value] : names)
            if (j.get<std::string>() == name) return value;
    std::string all;
    for (const auto& [name, value] : names) all += std::string(all.empty() ? "" : ", ") + name;
    throw Fail(std::string(key) + ": expected one of " + all);
}

// An unknown key is an error, so a misspelt one is reported instead of silently leaving a default
// in place.
template <class Keys>
void CheckKeys(const Json& j, const Keys& allowed) {
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (std::string_view a : allowed) known = known || key == a;
        if (!known) throw Fail("unknown key '" + key + "'");
    }
}
// A braced list cannot be deduced as Keys, hence this overload. The explicit template argument
// selects the template; a plain call would come back here.
void CheckKeys(const Json& j, std::initializer_list<std::string_view> allowed) { CheckKeys<decltype(allowed)>(j, allowed); }

Envelope ReadEnvelope(const Json& j) {
    if (!j.is_array() || j.size() != 4) throw Fail("env: expected [attack, decay, sustain, release]");
    return {Number(j[0], "env attack", 0, 30), Number(j[1], "env decay", 0, 30), Number(j[2], "env sustain", 0, 1),
            Number(j[3], "env release", 0, 30)};
}

FilterSpec ReadFilter(const Json& j) {
    if (!j.is_object()) throw Fail("filter: expected {\"type\", \"cutoff\", \"to\", \"q\"}");
    CheckKeys(j, {"type", "cutoff", "to", "q"});
    FilterSpec f;
    f.kind = Choice<FilterKind>(j.value("type", Json()), "filter type",
                                {{"lowpass", FilterKind::Lowpass}, {"highpass", FilterKind::Highpass}, {"bandpass", FilterKind::Bandpass}});
    if (!j.contains("cutoff")) throw Fail("filter: needs a cutoff");
    // Values near the top are accepted here and limited to what the sample rate allows in
    // Biquad::Set.
    f.cutoff = Number(j["cutoff"], "filter cutoff", 20, 24000);
    if (j.contains("to")) f.to = Number(j["to"], "filter to", 20, 24000);
    if (j.contains("q")) f.q = Number(j["q"], "filter q", 0.1, 30);
    return f;
}

/// The voice keys shared by tone, noise, pluck and the voices of notes.
void ReadVoice(const Json& j, Kind kind, Voice& v) {
    v.kind = kind;
    if (j.contains("wave"))
        v.wave = Choice<Wave>(j["wave"], "wave",
                              {{"sine", Wave::Sine}, {"triangle", Wave::Triangle}, {"square", Wave::Square}, {"saw", Wave::Saw}, {"pulse", Wave::Pulse}});
    if (j.contains("color"))
        v.color = Choice<Color>(j["color"], "color", {{"white", Color::White}, {"pink", Color::Pink}, {"brown", Color::Brown}});
    if (j.contains("freq")) v.freq = Frequency(j["freq"], "freq");
    if (j.contains("to")) v.to = Frequency(j["to"], "to");
    if (j.contains("vibrato")) {
        const Json& x = j["vibrato"];
        if (!x.is_array() || x.size() != 2) throw Fail("vibrato: expected [rate, semitones]");
        v.vibRate = Number(x[0], "vibrato rate", 0, 100);
        v.vibDepth = Number(x[1], "vibrato depth", -24, 24);
    }
    if (j.contains("fm")) {
        const Json& x = j["fm"];
        if (!x.is_array() || x.size() != 2) throw Fail("fm: expected [ratio, index]");
        v.fmRatio = Number(x[0], "fm ratio", 0, 32);
        v.fmIndex = Number(x[1], "fm index", 0, 50);
    }
    if (j.contains("width")) v.width = Number(j["width"], "width", 0.05, 0.95);
    if (j.contains("decay")) v.pluckDecay = Number(j["decay"], "decay", 0.05, 20);
    if (j.contains("bright")) v.bright = Number(j["bright"], "bright", 0.01, 1);
    if (j.contains("filter")) v.filter = ReadFilter(j["filter"]);
    if (j.contains("env")) v.env = ReadEnvelope(j["env"]);
    if (j.contains("gain")) v.gain = Number(j["gain"], "gain", 0, 10);
    if (j.contains("pan")) v.pan = Number(j["pan"], "pan", -1, 1);
}

double StartOf(const Json& j, const Context& c) {
    if (j.contains("at") && j.contains("beat")) throw Fail("give either 'at' or 'beat'");
    if (j.contains("at")) return Number(j["at"], "at", 0, MaxLength);
    // Beats count from 0: at tempo 120, where a beat is 0.5 s, beat 4 starts at 2 s.
    if (j.contains("beat")) return Number(j["beat"], "beat", 0, 10000) * c.beat;
    return 0;
}

Repeat ReadRepeat(const Json& j, const Context& c) {
    Repeat r;
    // The default has a count of 1, so Emit places the sound once.
    if (!j.contains("repeat")) return r;
    const Json& x = j["repeat"];
    if (!x.is_object()) throw Fail("repeat: expected {\"count\", \"every\" or \"everyBeats\", \"pitch\", \"gain\"}");
    CheckKeys(x, {"count", "every", "everyBeats", "pitch", "gain"});
    // A fraction is cut off, so 2.9 gives 2 sounds.
    r.count = static_cast<int>(Number(x.value("count", Json(1)), "repeat count", 1, 256));
    if (x.contains("every")) r.every = Number(x["every"], "repeat every", 0, MaxLength);
    if (x.contains("everyBeats")) r.every = Number(x["everyBeats"], "repeat everyBeats", 0, 10000) * c.beat;
    if (x.contains("pitch")) r.pitch = Number(x["pitch"], "repeat pitch", 0.1, 10);
    if (x.contains("gain")) r.gain = Number(x["gain"], "repeat gain", 0, 10);
    return r;
}

// Places a voice and its repeats in the list. The changes build up on the local copy: 400 Hz with
// a pitch factor of 0.5 and a count of 3 gives 400, 200 and 100 Hz.
void Emit(Context& c, Voice v, const Repeat& r) {
    for (int k = 0; k < r.count; ++k) {
        // A seed for each event, with unsigned wrap-around intended. It depends on how many events
        // came before, so adding a sound early in a recipe changes the noise of those after it.
        v.seed = c.seed * 2654435761u + (++c.events) * 40503u;
        v.layer = c.layer;
        c.voices.push_back(v);
        v.at += r.every;
        v.freq *= r.pitch;
        if (v.to > 0) v.to *= r.pitch;
        v.gain *= r.gain;
    }
}

constexpr std::array<std::string_view, 19> VoiceKeys = {
    "type", "at", "beat", "dur", "durBeats", "gain", "pan", "env", "filter", "repeat", "wave", "color",
    "freq", "to", "vibrato", "fm", "width", "decay", "bright"};

void ReadSingle(const Json& j, Kind kind, Context& c) {
    CheckKeys(j, VoiceKeys);
    Voice v;
    ReadVoice(j, kind, v);
    // A string dies away by itself, so its default envelope holds at full level and just softens
    // the two ends.
    if (kind == Kind::Pluck) v.env = j.contains("env") ? v.env : Envelope{0.001, 0.01, 1.0, 0.05};
    v.at = StartOf(j, c);
    if (j.contains("dur") && j.contains("durBeats")) throw Fail("give either 'dur' or 'durBeats'");
    if (j.contains("dur")) v.dur = Number(j["dur"], "dur", 0, MaxLength);
    if (j.contains("durBeats")) v.dur = Number(j["durBeats"], "durBeats", 0, 10000) * c.beat;
    Emit(c, v, ReadRepeat(j, c));
}

/// "C5/1 E5/0.5 C4+E4+G4/2 -/1 | ...": notes or chords with their beats.
void ReadNotes(const Json& j, Context& c) {
    CheckKeys(j, {"type", "beat", "gain", "pan", "env", "filter", "wave", "color", "vibrato", "fm", "width", "decay",
                  "bright", "seq", "voice", "legato", "transpose", "times"});
    if (!j.contains("seq") || !j["seq"].is_string()) throw Fail("notes: needs a \"seq\" text");
    const Kind kind = j.contains("voice")
                          ? Choice<Kind>(j["voice"], "voice", {{"tone", Kind::Tone}, {"pluck", Kind::Pluck}})
                          : Kind::Tone;
    Voice base;
    ReadVoice(j, kind, base);
    if (kind == Kind::Pluck && !j.contains("env")) base.env = Envelope{0.001, 0.01, 1.0, 0.08};
    // The share of a note's time that is held. At tempo 120 a one-beat note with 0.9 is held for
    // 0.45 s of its 0.5 s, and the release falls into the gap.
    const double legato = j.contains("legato") ? Number(j["legato"], "legato", 0.05, 1) : 0.9;
    const double transpose = j.contains("transpose") ? Number(j["transpose"], "transpose", -48, 48) : 0;
    const int times = j.contains("times") ? static_cast<int>(Number(j["times"], "times", 1, 256)) : 1;
    // Not reset between passes, so each repetition starts where the previous one ended.
    double t = StartOf(j, c);
    const std::string seq = j["seq"].get<std::string>();
    for (int pass = 0; pass < times; ++pass) {
        std::istringstream in(seq);
        std::string token;
        while (in >> token) {
            // Bar lines are for the reader and take no time; they must stand alone between spaces.
            if (token == "|") continue;
            const auto slash = token.find('/');
            const std::string pitch = token.substr(0, slash);
            double beats = 1;
            if (slash != std::string::npos) {
                try {
                    beats = std::stod(token.substr(slash + 1));
                } catch (...) {
                    // std::stod throws standard exceptions, which Checked does not catch, so they
                    // are turned into a Fail here.
                    throw Fail("seq: bad beats in \"" + token + "\"");
                }
                // Negated so that the text "nan", which std::stod accepts, is refused too.
                if (!(beats > 0 && beats <= 64)) throw Fail("seq: bad beats in \"" + token + "\"");
            }
            if (pitch != "-" && pitch != "r") {
                std::size_t from = 0;
                // The `<=` matters: after a trailing plus, as in "C4+", `from` equals the size,
                // and the empty name left over is reported as not a note.
                while (from <= pitch.size()) {
                    const auto plus = pitch.find('+', from);
                    const std::string one = pitch.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                    const double f = SoundSynth::NoteFrequency(one);
                    if (f <= 0) throw Fail("seq: \"" + one + "\" is not a note");
                    Voice v = base;
                    v.freq = f * std::exp2(transpose / 12.0);
                    v.to = 0;
                    // All notes of a chord share this time; each still gets its own seed from
                    // Emit.
                    v.at = t;
                    v.dur = beats * c.beat * legato;
                    Emit(c, v, Repeat{});
                    if (plus == std::string::npos) break;
                    from = plus + 1;
                }
            }
            // Rests skip the block above but advance the time like notes.
            t += beats * c.beat;
        }
    }
}

/// The drum kit, each lane built from the same voices as every recipe.
void Hit(Context& c, std::string_view lane, double at, double velocity, double gain, double pan) {
    // Sets the time and pan and scales the voice's own gain, so the gains below are the balance
    // between parts of one drum.
    auto add = [&](Voice v) {
        v.at = at;
        v.gain *= velocity * gain;
        v.pan = pan;
        Emit(c, v, Repeat{});
    };
    Voice v;
    if (lane == "kick") {
        // The pitch drops from 150 to 45 Hz during the 0.06 s hold, and the release rings on at 45
        // Hz. The filtered noise click below adds the attack.
        v.freq = 150, v.to = 45, v.dur = 0.06, v.env = {0.001, 0.05, 0.6, 0.18}, v.gain = 1.0;
        add(v);
        Voice click;
        click.kind = Kind::Noise, click.dur = 0.002, click.env = {0.0005, 0.004, 0, 0.004}, click.gain = 0.3;
        click.filter = {FilterKind::Lowpass, 3000, 0, 0.7};
        add(click);
    } else if (lane == "snare") {
        v.kind = Kind::Noise, v.dur = 0.02, v.env = {0.001, 0.06, 0.3, 0.12}, v.gain = 0.55;
        v.filter = {FilterKind::Highpass, 1200, 0, 0.7};
        add(v);
        Voice body;
        body.freq = 190, body.to = 160, body.dur = 0.02, body.env = {0.001, 0.04, 0.2, 0.06}, body.gain = 0.5;
        add(body);
    } else if (lane == "hat" || lane == "openhat") {
        v.kind = Kind::Noise, v.dur = 0.005, v.gain = 0.3;
        // The closed and the open hat differ in the envelope alone.
        v.env = lane == "hat" ? Envelope{0.001, 0.02, 0.2, 0.03} : Envelope{0.001, 0.05, 0.4, 0.22};
        v.filter = {FilterKind::Highpass, 7000, 0, 0.8};
        add(v);
    } else if (lane == "clap") {
        // Three short bursts 11 ms apart, the last with a longer tail. They are emitted directly
        // because `add` would put them all at the same time.
        for (int k = 0; k < 3; ++k) {
            Voice b;
            b.kind = Kind::Noise, b.dur = 0.004, b.env = {0.001, 0.01, 0.3, k == 2 ? 0.1 : 0.01}, b.gain = 0.5;
            b.filter = {FilterKind::Bandpass, 1300, 0, 1.2};
            b.at = at + 0.011 * k;
            b.gain *= velocity * gain;
            b.pan = pan;
            Emit(c, b, Repeat{});
        }
    } else if (lane == "tambourine") {
        v.kind = Kind::Noise, v.dur = 0.01, v.env = {0.001, 0.04, 0.35, 0.14}, v.gain = 0.35;
        v.filter = {FilterKind::Bandpass, 8500, 0, 1.5};
        add(v);
        Voice jingle; // the metal discs ring briefly
        // A ratio that is not a whole number gives partials outside the harmonic series, which
        // sounds metallic.
        jingle.freq = 6200, jingle.fmRatio = 1.41, jingle.fmIndex = 3, jingle.dur = 0.005;
        jingle.env = {0.001, 0.03, 0.2, 0.08}, jingle.gain = 0.08;
        add(jingle);
    } else if (lane == "shaker") {
        v.kind = Kind::Noise, v.dur = 0.02, v.env = {0.012, 0.03, 0.3, 0.04}, v.gain = 0.22;
        v.filter = {FilterKind::Highpass, 5000, 0, 0.7};
        add(v);
    } else if (lane == "block") {
        v.freq = 850, v.dur = 0.005, v.env = {0.001, 0.03, 0.0, 0.03}, v.gain = 0.5;
        add(v);
    } else if (lane == "tom") {
        v.freq = 220, v.to = 140, v.dur = 0.05, v.env = {0.001, 0.08, 0.4, 0.15}, v.gain = 0.7;
        add(v);
    }
}

void ReadDrums(const Json& j, Context& c) {
    // A new lane needs its name here, in the key list below and in Hit, which plays nothing for a
    // name it does not know.
    static constexpr std::array<std::string_view, 9> Lanes{"kick", "snare", "hat", "openhat", "clap",
                                                           "tambourine", "shaker", "block", "tom"};
    CheckKeys(j, {"type", "beat", "gain", "pan", "steps", "times", "kick", "snare", "hat", "openhat", "clap",
                  "tambourine", "shaker", "block", "tom"});
    // Steps per beat, so the default of 4 at tempo 120 makes a step last 0.125 s.
    const double steps = j.contains("steps") ? Number(j["steps"], "steps", 1, 16) : 4;
    const double gain = j.contains("gain") ? Number(j["gain"], "gain", 0, 10) : 1;
    const double pan = j.contains("pan") ? Number(j["pan"], "pan", -1, 1) : 0;
    const double start = StartOf(j, c);
    const double stepSeconds = c.beat / steps;
    bool any = false;
    for (std::string_view lane : Lanes) {
        const std::string key(lane);
        if (!j.contains(key)) continue;
        if (!j[key].is_string()) throw Fail(key + ": expected a pattern text");
        std::string pattern;
        // Spaces and bars are dropped before the length is taken, so they do not shift the steps.
        for (char ch : j[key].get<std::string>())
            if (ch == 'x' || ch == 'X' || ch == 'o' || ch == '.') pattern += ch;
            else if (ch != ' ' && ch != '|') throw Fail(key + ": unknown step '" + std::string(1, ch) + "' (x X o .)");
        if (pattern.empty()) continue;
        any = true;
        // Without "times" the pattern repeats to the end of the clip.
        const double patternSeconds = stepSeconds * static_cast<double>(pattern.size());
        // Counted for each lane by its own length, so lanes of different lengths run against each
        // other. A 2 s pattern in a 4 s clip gives 2 passes; the 1e-9 keeps a rounding error from
        // making it 3. At least one pass is made even when the start lies past the end.
        const int times = j.contains("times") ? static_cast<int>(Number(j["times"], "times", 1, 1024))
                                              : std::max(1, static_cast<int>(std::ceil((c.length - start) / patternSeconds - 1e-9)));
        for (int pass = 0; pass < times; ++pass)
            for (std::size_t s = 0; s < pattern.size(); ++s) {
                const char ch = pattern[s];
                if (ch == '.') continue;
                const double at = start + patternSeconds * pass + stepSeconds * static_cast<double>(s);
                // Steps beyond the clip are dropped, as the last pass may be cut off; a note
                // placed there would make Parse refuse the recipe.
                if (at >= c.length - 1e-9) continue;
                Hit(c, lane, at, ch == 'X' ? 1.3 : ch == 'o' ? 0.55 : 1.0, gain, pan);
            }
    }
    if (!any) throw Fail("drums: no lane (kick, snare, hat, openhat, clap, tambourine, shaker, block, tom)");
}

void ReadLayer(const Json& j, Context& c) {
    if (!j.is_object() || !j.contains("type")) throw Fail("a layer needs a \"type\"");
    const Json& type = j["type"];
    const std::string t = type.is_string() ? type.get<std::string>() : "";
    if (t == "tone") ReadSingle(j, Kind::Tone, c);
    else if (t == "noise") ReadSingle(j, Kind::Noise, c);
    else if (t == "pluck") ReadSingle(j, Kind::Pluck, c);
    else if (t == "notes") ReadNotes(j, c);
    else if (t == "drums") ReadDrums(j, c);
    else throw Fail("type: expected one of tone, noise, pluck, notes, drums");
}

} // namespace

// Accepts a capital letter, an optional # or b, and a one-digit octave that may be negative.
// Returns 0 for anything else, which callers test for.
double SoundSynth::NoteFrequency(const std::string& note) {
    // Indexed from A, but the semitones count from C, where a new octave begins.
    static constexpr int Semis[] = {9, 11, 0, 2, 4, 5, 7}; // A B C D E F G
    if (note.size() < 2) return 0;
    const char letter = note[0];
    if (letter < 'A' || letter > 'G') return 0;
    int semi = Semis[letter - 'A'];
    std::size_t i = 1;
    if (note[i] == '#') ++semi, ++i;
    else if (note[i] == 'b') --semi, ++i;
    if (i >= note.size()) return 0;
    bool negative = note[i] == '-';
    if (negative) ++i;
    // Exactly one character must be left, which is checked before it is read.
    if (i + 1 != note.size() || note[i] < '0' || note[i] > '9') return 0;
    const int octave = (negative ? -1 : 1) * (note[i] - '0');
    // A4 is 12 * 5 + 9 = 69 and gives 440 Hz; C4 is 60, about 261.6 Hz. Cb4 comes out as 59, the
    // same as B3.
    const int midi = 12 * (octave + 1) + semi;
    return 440.0 * std::exp2((midi - 69) / 12.0);
}

namespace {

/// A checked recipe: every voice placed, nothing rendered yet.
struct Plan {
    Context c;
    int channels = 1;
    bool loop = false;
    // A peak of 0 leaves the mix at its own level. The fade is in seconds and applies at both ends
    // of clips that do not loop.
    double peak = 0.8, fade = 0.003;
};

/// Reads and checks the whole recipe; throws Fail, naming the layer in `where`.
Plan Parse(const Json& recipe, std::uint32_t seed, std::string& where) {
    if (!recipe.is_object()) throw Fail("a recipe is a JSON object");
    CheckKeys(recipe, {"length", "channels", "loop", "tempo", "peak", "fade", "seed", "layers", "about"});
    if (!recipe.contains("length")) throw Fail("needs a \"length\" in seconds");
    Plan plan;
    Context& c = plan.c;
    c.length = Number(recipe["length"], "length", 0.01, MaxLength);
    c.frames = static_cast<int>(std::lround(c.length * Rate));
    if (recipe.contains("tempo")) c.tempo = Number(recipe["tempo"], "tempo", 20, 1200);
    // Must come before the layers, whose beats are turned into seconds as they are read.
    c.beat = 60.0 / c.tempo;
    // A seed in the recipe takes precedence over the caller's.
    c.seed = recipe.contains("seed") ? static_cast<std::uint32_t>(Number(recipe["seed"], "seed", 0, 4294967295.0)) : seed;
    plan.channels = recipe.contains("channels") ? static_cast<int>(Number(recipe["channels"], "channels", 1, 2)) : 1;
    if (recipe.contains("loop") && !recipe["loop"].is_boolean()) throw Fail("loop: expected true or false");
    plan.loop = recipe.contains("loop") && recipe["loop"].get<bool>();
    if (recipe.contains("peak")) plan.peak = Number(recipe["peak"], "peak", 0, 1);
    if (recipe.contains("fade")) plan.fade = Number(recipe["fade"], "fade", 0, 1);
    if (!recipe.contains("layers") || !recipe["layers"].is_array() || recipe["layers"].empty())
        throw Fail("needs a non-empty \"layers\" list");
    // `where` is set before each layer is read, so a Fail from inside it gets the right prefix. It
    // is cleared afterwards because the check below names the layer itself.
    for (std::size_t i = 0; i < recipe["layers"].size(); ++i) {
        where = "layers[" + std::to_string(i) + "]: ";
        c.layer = i;
        ReadLayer(recipe["layers"][i], c);
    }
    where.clear();
    // Uses the same rounding as Render, which relies on each start being less than the frame
    // count.
    for (const Voice& v : c.voices)
        if (std::lround(v.at * Rate) >= c.frames) { // a sequence longer than its clip is a mistake in the recipe
            std::ostringstream s;
            s << "layers[" << v.layer << "]: a sound starts at " << v.at << " s, after the end";
            throw Fail(s.str());
        }
    return plan;
}

void Describe(const Plan& plan, RenderedSound& out) {
    out.channels = plan.channels;
    out.frames = plan.c.frames;
    out.loop = plan.loop;
}

/// Runs `body(where)`; a fault it throws empties `out` and becomes `error`,
/// led by the layer `where` names.
template <class Body>
bool Checked(RenderedSound& out, std::string& error, Body body) {
    // Emptied before the attempt and again after a fault, so a failed call leaves no half-filled
    // sound. On success `error` keeps what it held.
    out = RenderedSound{};
    std::string where;
    try {
        body(where);
        return true;
    } catch (const Fail& f) {
        error = where + f.message;
    } catch (const Json::exception& e) {
        error = where + e.what();
    }
    out = RenderedSound{};
    return false;
}

} // namespace

bool SoundSynth::Measure(const Json& recipe, RenderedSound& out, std::string& error) {
    // The seed does not affect the length, channels or loop flag, so any value would do. Silence
    // is found by rendering alone, so a recipe that passes here can still fail in Render.
    return Checked(out, error, [&](std::string& where) { Describe(Parse(recipe, 1, where), out); });
}

bool SoundSynth::Render(const Json& recipe, std::uint32_t seed, RenderedSound& out, std::string& error) {
    return Checked(out, error, [&](std::string& where) {
        const Plan plan = Parse(recipe, seed, where);
        const Context& c = plan.c;
        const int channels = plan.channels;
        const bool loop = plan.loop;
        const double peak = plan.peak, fade = plan.fade;
        Describe(plan, out);
        out.samples.assign(static_cast<std::size_t>(c.frames) * channels, 0.0f);
        // Reused from voice to voice and call to call to save allocations; each thread has its
        // own, so renders can run side by side.
        thread_local std::vector<float> scratch;
        for (const Voice& v : c.voices) {
            const long start = std::lround(v.at * Rate);
            // Without a duration the release ends with the clip: in a 2 s clip, a voice at 0.5 s
            // with a release of 0.08 s is held for 1.42 s. A start too close to the end gives a
            // hold of 0.
            const double hold = v.dur >= 0 ? v.dur : std::max(0.0, c.length - v.at - v.env.release);
            // A looping voice may wrap round but is cut after one full clip length.
            const long used = loop ? c.frames : c.frames - start; // what is mixed into the clip
            RenderVoice(v, hold, used, scratch);
            // Equal-power panning: the centre gives each side cos(π/4), about 0.71, and -1 gives
            // everything to the left. In mono the pan has no effect.
            const float gl = static_cast<float>(v.gain * (channels == 2 ? std::cos((v.pan + 1) * Pi / 4) : 1.0));
            const float gr = static_cast<float>(v.gain * std::sin((v.pan + 1) * Pi / 4));
            // Looping clips fold every tail back to the start, so the end
            // flows into the beginning exactly as it will when it loops.
            const std::size_t frames = static_cast<std::size_t>(c.frames);
            std::size_t left = loop ? std::min(scratch.size(), frames) : std::min(scratch.size(), frames - static_cast<std::size_t>(start));
            const float* src = scratch.data();
            std::size_t at = static_cast<std::size_t>(start);
            while (left > 0) {
                // Copies up to the clip's end and then goes on from frame 0. With 1000 frames, a
                // start at 900 and 300 samples, that is 100 at the end and 200 at the beginning.
                // Without looping `left` already fits, so one round is enough.
                const std::size_t run = std::min(left, frames - at);
                float* dst = out.samples.data() + at * channels;
                if (channels == 2)
                    for (std::size_t i = 0; i < run; ++i) {
                        dst[2 * i] += src[i] * gl;
                        dst[2 * i + 1] += src[i] * gr;
                    }
                else
                    for (std::size_t i = 0; i < run; ++i) dst[i] += src[i] * gl;
                src += run;
                left -= run;
                at = 0;
            }
        }
        float top = 0;
        for (float s : out.samples) top = std::max(top, std::fabs(s));
        // Tested before scaling, which would otherwise divide by zero or blow up a trace of sound
        // to full level.
        if (!(top > 1e-6f)) throw Fail("the recipe renders silence");
        if (peak > 0) {
            const float scale = static_cast<float>(peak) / top;
            for (float& s : out.samples) s *= scale;
        }
        // Done after scaling, so the fades do not influence the measured peak. A loop is left out
        // because a fade would make a dip at its seam.
        if (!loop && fade > 0) {
            // At most half the clip, so the two fades cannot overlap. A fade shorter than one
            // sample gives 0 and skips the loop, division included.
            const int edge = std::min(static_cast<int>(fade * Rate), c.frames / 2);
            for (int i = 0; i < edge; ++i) {
                // Starts at 0, so the first and last frames are silent: with an edge of 4 the
                // factors are 0, 0.25, 0.5 and 0.75, mirrored at the end.
                const float g = static_cast<float>(i) / static_cast<float>(edge);
                for (int ch = 0; ch < channels; ++ch) {
                    out.samples[static_cast<std::size_t>(i) * channels + ch] *= g;
                    out.samples[static_cast<std::size_t>(c.frames - 1 - i) * channels + ch] *= g;
                }
            }
        }
    });
}

} // namespace engine
