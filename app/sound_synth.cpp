#include "sound_synth.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// xorshift32: a noise of its own per clip, seeded from the clip's name.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    std::uint32_t bits() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    float white() { return static_cast<float>(bits()) / 2147483648.0f - 1.0f; }
    float unit() { return static_cast<float>(bits() >> 8) / 16777216.0f; }

private:
    std::uint32_t state_;
};

class LowPass {
public:
    LowPass(double hz, int rate) : rate_(rate) { setCutoff(hz); }
    void setCutoff(double hz) { a_ = static_cast<float>(1 - std::exp(-kTwoPi * hz / rate_)); }
    float operator()(float x) { return y_ += a_ * (x - y_); }

private:
    int rate_;
    float a_ = 1, y_ = 0;
};

// A sine whose frequency may change every sample.
class Oscillator {
public:
    explicit Oscillator(int rate, double phase = 0) : rate_(rate), phase_(phase) {}
    double step(double hz) {
        const double p = phase_;
        phase_ = std::fmod(phase_ + kTwoPi * hz / rate_, kTwoPi);
        return p;
    }
    float sine(double hz) { return static_cast<float>(std::sin(step(hz))); }

private:
    int rate_;
    double phase_;
};

struct Range {
    float least, most, usual; // seconds
};

Range rangeOf(SoundKind kind) {
    switch (kind) {
    case SoundKind::Shot:
        return {0.15f, 0.5f, 0.3f};
    case SoundKind::Explosion:
        return {0.8f, 3.0f, 1.5f};
    case SoundKind::Missile:
        return {0.6f, 2.5f, 1.2f};
    case SoundKind::Footsteps:
        return {0.08f, 0.18f, 0.14f};
    case SoundKind::Engine:
        return {1.0f, 60.0f, 10.0f};
    case SoundKind::Transformation:
        return {0.5f, 4.0f, 4.0f};
    case SoundKind::Button:
        return {0.04f, 0.12f, 0.08f};
    case SoundKind::Siren:
        return {0.8f, 4.0f, 2.5f};
    case SoundKind::Typewriter:
        return {0.015f, 0.05f, 0.035f};
    case SoundKind::TimerTick:
        return {0.03f, 0.12f, 0.08f};
    case SoundKind::Music:
        return {4.0f, 600.0f, 60.0f};
    case SoundKind::Tone:
        break;
    }
    return {0.05f, 0.6f, 0.2f};
}

// Everything one kind's maker needs: the clip's seed and noise, its length.
struct Make {
    std::uint32_t seed;
    Noise noise;
    int rate;
    double seconds;
    size_t count() const { return static_cast<size_t>(std::lround(seconds * rate)); }
    double at(size_t i) const { return static_cast<double>(i) / rate; }
    // 0.9 .. 1.1 from the seed, to set one clip apart from another of its kind.
    float spread(int salt) const {
        Noise n(seed ^ (0x85ebca6bu * static_cast<std::uint32_t>(salt + 1)));
        return 0.9f + 0.2f * n.unit();
    }
};

float rise(double t, double seconds) { return static_cast<float>(std::min(1.0, t / seconds)); }
float decay(double t, double tau) { return static_cast<float>(std::exp(-t / tau)); }
// 1 until `share` of the length is left, then a straight fall to 0 at the end.
float taper(double t, double length, double share) {
    return static_cast<float>(std::clamp((length - t) / (share * length), 0.0, 1.0));
}

void scaleToPeak(std::vector<float>& s, float peak) {
    float most = 0;
    for (float x : s)
        most = std::max(most, std::fabs(x));
    if (most > 0)
        for (float& x : s)
            x *= peak / most;
}

// Noise crack of ~10 ms over a thump falling from ~140 Hz: all but a trace
// of it in the first 50 ms.
std::vector<float> shot(Make& m) {
    std::vector<float> s(m.count());
    Oscillator thump(m.rate);
    const double f0 = 140 * m.spread(0);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const float crack = m.noise.white() * decay(t, 0.010);
        const float body =
            thump.sine(f0 * (0.35 + 0.65 * std::exp(-t / 0.03))) * decay(t, 0.025) * rise(t, 0.001);
        s[i] = (0.7f * crack + 0.8f * body) * taper(t, m.seconds, 0.2);
    }
    scaleToPeak(s, 0.9f);
    return s;
}

// Noise through two low passes closing from ~1.5 kHz to 150 Hz, over a sub
// bass dropping from 55 to 28 Hz.
std::vector<float> explosion(Make& m) {
    const size_t n = m.count();
    std::vector<float> rumble(n), sub(n);
    LowPass a(1550, m.rate), b(1550, m.rate);
    Oscillator low(m.rate);
    const double L = m.seconds;
    for (size_t i = 0; i < n; ++i) {
        const double t = m.at(i);
        const double cutoff = 150 + 1400 * std::exp(-t / (0.25 * L));
        a.setCutoff(cutoff);
        b.setCutoff(cutoff);
        rumble[i] = b(a(m.noise.white())) * rise(t, 0.004) * decay(t, 0.3 * L);
        sub[i] = low.sine(28 + 27 * std::exp(-t / (0.2 * L))) * rise(t, 0.01) * decay(t, 0.35 * L);
    }
    scaleToPeak(rumble, 1);
    scaleToPeak(sub, 1);
    for (size_t i = 0; i < n; ++i)
        rumble[i] = (0.7f * rumble[i] + 0.5f * sub[i]) * taper(m.at(i), L, 0.1);
    scaleToPeak(rumble, 1);
    return rumble;
}

// Noise through a band pass sweeping up from 250 Hz to 3 kHz: a whoosh that rises.
std::vector<float> missile(Make& m) {
    std::vector<float> s(m.count());
    float low = 0, band = 0;
    const double L = m.seconds;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const double centre = std::min(250 * std::pow(12.0, t / L), 0.2 * m.rate);
        const auto f = static_cast<float>(2 * std::sin(kTwoPi / 2 * centre / m.rate));
        const float high = m.noise.white() - low - 0.5f * band;
        band += f * high;
        low += f * band;
        s[i] = band * rise(t, 0.08) * taper(t, L, 0.25);
    }
    scaleToPeak(s, 0.7f);
    return s;
}

// The number a name ends in ("step 3" → 3), or 0.
unsigned trailingNumber(std::string_view name) {
    size_t start = name.size();
    while (start > 0 && name[start - 1] >= '0' && name[start - 1] <= '9')
        --start;
    unsigned n = 0;
    for (size_t i = start; i < name.size() && i < start + 6; ++i)
        n = n * 10 + static_cast<unsigned>(name[i] - '0');
    return n;
}

// A low thud (80..116 Hz by the step's number), a click on its front and a
// short scuff of muffled noise.
std::vector<float> footsteps(Make& m, unsigned step) {
    std::vector<float> s(m.count());
    Oscillator thud(m.rate);
    LowPass clickCut(2000, m.rate), scuffCut(600, m.rate);
    const double f0 = (80 + 12 * (step % 4)) * (0.95 + 0.5 * (m.spread(1) - 0.9));
    const float click = 0.25f + 0.1f * static_cast<float>(step % 3);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const float w = m.noise.white();
        const float body =
            thud.sine(f0 * (0.6 + 0.4 * std::exp(-t / 0.02))) * decay(t, 0.03) * rise(t, 0.002);
        const float front = (w - clickCut(w)) * decay(t, 0.002) * click;
        const float scuff = scuffCut(w) * decay(t, 0.04) * 0.6f;
        s[i] = (body + front + scuff) * taper(t, m.seconds, 0.2);
    }
    scaleToPeak(s, 0.6f);
    return s;
}

// Band-limited sawtooth at an even whole number of Hz with a throb at half
// that rate, so one second of it loops without a seam.
std::vector<float> engine(Noise& noise, float throttle, int rate) {
    const double f = 2 * std::round((28 + 56 * std::clamp(throttle, 0.0f, 1.0f)) / 2);
    std::array<double, 16> phase{};
    for (double& p : phase)
        p = kTwoPi * noise.unit();
    const double throbPhase = kTwoPi * noise.unit();
    std::vector<float> s(static_cast<size_t>(rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = static_cast<double>(i) / rate;
        double saw = 0;
        for (size_t k = 1; k <= phase.size() && k * f < 0.45 * rate; ++k)
            saw += std::sin(kTwoPi * static_cast<double>(k) * f * t + phase[k - 1]) / static_cast<double>(k);
        const double throb = 1 + 0.35 * std::sin(kTwoPi * f / 2 * t + throbPhase);
        s[i] = static_cast<float>(saw * throb * (1 + 0.1 * std::sin(kTwoPi * 2 * t)));
    }
    scaleToPeak(s, 0.5f);
    return s;
}

// FM with an inharmonic modulator (ratio √2) whose carrier climbs three
// octaves over the length, doubled a little off pitch to shimmer.
std::vector<float> transformation(Make& m) {
    std::vector<float> s(m.count());
    Oscillator carrier(m.rate), modulator(m.rate), carrier2(m.rate), modulator2(m.rate);
    const double start = 180 * std::pow(2.0, static_cast<double>(m.seed % 7) / 12);
    const double L = m.seconds;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const double fc = start * std::pow(8.0, t / L);
        const double index = 5 - 3 * t / L;
        const double one = std::sin(carrier.step(fc) + index * std::sin(modulator.step(fc * 1.414)));
        const double two =
            std::sin(carrier2.step(fc * 1.007) + index * std::sin(modulator2.step(fc * 1.007 * 1.414)));
        const double tremolo = (1 + 0.25 * std::sin(kTwoPi * 7 * t)) / 1.25;
        s[i] = static_cast<float>((one + 0.5 * two) * tremolo) * rise(t, 0.15) *
               static_cast<float>(std::clamp((L - t) / 0.4, 0.0, 1.0));
    }
    scaleToPeak(s, 0.6f);
    return s;
}

// A sine blip on a pentatonic step above 880 Hz, with a little octave.
std::vector<float> button(Make& m) {
    constexpr std::array<int, 5> kSteps = {0, 2, 4, 7, 9};
    const double f = 880 * std::pow(2.0, kSteps[m.seed % kSteps.size()] / 12.0);
    std::vector<float> s(m.count());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const double tone = std::sin(kTwoPi * f * t) + 0.2 * std::sin(kTwoPi * 2 * f * t);
        s[i] = static_cast<float>(tone) * rise(t, 0.002) * decay(t, 0.025) * taper(t, m.seconds, 0.2);
    }
    scaleToPeak(s, 0.5f);
    return s;
}

// Two tones, ~650 and ~930 Hz, taking turns every 0.35 s with a 15 ms glide.
std::vector<float> siren(Make& m) {
    const double low = 650 * m.spread(2), high = low * 1.43;
    std::vector<float> s(m.count());
    Oscillator osc(m.rate);
    const double glide = 1 - std::exp(-1.0 / (0.015 * m.rate));
    double f = low;
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        f += ((static_cast<long>(t / 0.35) % 2 == 0 ? low : high) - f) * glide;
        const double p = osc.step(f);
        const double tone = std::sin(p) + 0.25 * std::sin(3 * p);
        s[i] = static_cast<float>(tone) * rise(t, 0.02) *
               static_cast<float>(std::clamp((m.seconds - t) / 0.06, 0.0, 1.0));
    }
    scaleToPeak(s, 0.5f);
    return s;
}

// A click of bright noise a few ms long over a ~3.2 kHz ping.
std::vector<float> typewriter(Make& m) {
    std::vector<float> s(m.count());
    LowPass cut(3000, m.rate);
    const double f = 3200 * m.spread(3);
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const float w = m.noise.white();
        const float ping = static_cast<float>(std::sin(kTwoPi * f * t)) * decay(t, 0.006) * 0.5f;
        s[i] = ((w - cut(w)) * decay(t, 0.003) + ping) * taper(t, m.seconds, 0.2);
    }
    scaleToPeak(s, 0.5f);
    return s;
}

// A woodblock: ~1 kHz and its inharmonic partial at 2.76 times, struck by a
// click of noise.
std::vector<float> timerTick(Make& m) {
    std::vector<float> s(m.count());
    const double f = 1000 * (0.95 + 0.5 * (m.spread(4) - 0.9));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const float wood = static_cast<float>(std::sin(kTwoPi * f * t)) * decay(t, 0.015) +
                           0.5f * static_cast<float>(std::sin(kTwoPi * 2.76 * f * t)) * decay(t, 0.008);
        s[i] = (wood + 0.3f * m.noise.white() * decay(t, 0.001)) * taper(t, m.seconds, 0.2);
    }
    scaleToPeak(s, 0.6f);
    return s;
}

// A 4 s loop: four chords (i, VI, III, VII of a minor key on ~110 Hz), each
// four arpeggiated quarter-second notes over its root an octave down. Every
// note ends at silence, so the loop has no seam.
std::vector<float> music(Make& m) {
    constexpr double kNote = 0.25;
    constexpr std::array<std::array<int, 4>, 4> kChords = {
        {{0, 3, 7, 12}, {-4, 0, 3, 8}, {3, 7, 10, 15}, {-2, 2, 5, 10}}};
    const double root = 110 * std::pow(2.0, static_cast<double>(m.seed % 5) / 12);
    std::vector<float> s(static_cast<size_t>(kNote * 16 * m.rate));
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const auto note = static_cast<size_t>(t / kNote);
        const std::array<int, 4>& chord = kChords[(note / 4) % 4];
        const double u = t - static_cast<double>(note) * kNote;         // into the note
        const double c = t - static_cast<double>(note / 4) * 4 * kNote; // into the chord
        const double f = 2 * root * std::pow(2.0, chord[note % 4] / 12.0);
        const double arp = std::sin(kTwoPi * f * u) + 0.3 * std::sin(2 * kTwoPi * f * u) +
                           0.1 * std::sin(3 * kTwoPi * f * u);
        const double arpEnv = std::min(1.0, u / 0.005) * std::exp(-u / 0.09) * (1 - u / kNote);
        const double bass = std::sin(kTwoPi * root * std::pow(2.0, chord[0] / 12.0) * c);
        const double bassEnv = std::min(1.0, c / 0.01) * (1 - c / (4 * kNote));
        s[i] = static_cast<float>(0.7 * arp * arpEnv + 0.4 * bass * bassEnv);
    }
    scaleToPeak(s, 0.25f);
    return s;
}

// The plain tone: 220 Hz × 2^(k/12), k = seed mod 25, with a noise share of
// (seed >> 8) mod 4 quarters, a 5 ms attack and a quadratic fall.
std::vector<float> tone(Make& m) {
    const double f = 220 * std::pow(2.0, static_cast<double>(m.seed % 25) / 12);
    const float noise = static_cast<float>((m.seed >> 8) % 4) * 0.25f;
    std::vector<float> s(m.count());
    for (size_t i = 0; i < s.size(); ++i) {
        const double t = m.at(i);
        const auto left = static_cast<float>(1 - t / m.seconds);
        const auto sine = static_cast<float>(std::sin(kTwoPi * f * t));
        s[i] = (sine * (1 - noise) + m.noise.white() * noise) * rise(t, 0.005) * left * left;
    }
    scaleToPeak(s, 0.5f);
    return s;
}

} // namespace

std::uint32_t soundSeed(std::string_view clipName) {
    std::uint32_t h = 2166136261u;
    for (char c : clipName)
        h = (h ^ static_cast<unsigned char>(c)) * 16777619u;
    return h;
}

Sound engineSound(std::uint32_t seed, float throttle, float seconds, int rate) {
    Noise noise(seed);
    const Range r = rangeOf(SoundKind::Engine);
    Sound out{engine(noise, throttle, rate), true, 0};
    out.seconds = std::isfinite(seconds) && seconds > 0 ? std::clamp(seconds, r.least, r.most) : r.usual;
    return out;
}

Sound synthesize(std::string_view clipName, SoundKind kind, float clipLength, int rate) {
    const std::uint32_t seed = soundSeed(clipName);
    if (kind == SoundKind::Engine) return engineSound(seed, 0, clipLength, rate);
    const Range r = rangeOf(kind);
    const float seconds =
        std::isfinite(clipLength) && clipLength > 0 ? std::clamp(clipLength, r.least, r.most) : r.usual;
    Make m{seed, Noise(seed), rate, seconds};
    Sound out;
    switch (kind) {
    case SoundKind::Shot:
        out.samples = shot(m);
        break;
    case SoundKind::Explosion:
        out.samples = explosion(m);
        break;
    case SoundKind::Missile:
        out.samples = missile(m);
        break;
    case SoundKind::Footsteps:
        out.samples = footsteps(m, trailingNumber(clipName));
        break;
    case SoundKind::Transformation:
        out.samples = transformation(m);
        break;
    case SoundKind::Button:
        out.samples = button(m);
        break;
    case SoundKind::Siren:
        out.samples = siren(m);
        break;
    case SoundKind::Typewriter:
        out.samples = typewriter(m);
        break;
    case SoundKind::TimerTick:
        out.samples = timerTick(m);
        break;
    case SoundKind::Music:
        out.samples = music(m);
        out.loops = true;
        break;
    case SoundKind::Engine:
    case SoundKind::Tone:
        out.samples = tone(m);
        break;
    }
    out.seconds = out.loops ? seconds : static_cast<double>(out.samples.size()) / rate;
    return out;
}

} // namespace app
