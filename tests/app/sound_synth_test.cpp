// Each kind of clip sounds like its kind, the same on every run, within
// [-1, 1]: measured on the samples by energy, length and spectrum.
#include "sound_synth.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace {

using app::SoundKind;
constexpr int kRate = 48000;
// Has to be a power of two for the transform below. At 48000 samples a second a frame lasts about
// 43 ms and a bin is about 23.4 Hz wide, which limits how exact the measured pitches can be.
constexpr size_t kFrame = 2048;

std::vector<float> samplesOf(const char* name, SoundKind kind, float length = 0) {
    return app::synthesize(name, kind, length, kRate).samples;
}

// Measured on the samples themselves, which for a loop is the length of one round and not its
// playing time.
double seconds(const std::vector<float>& s) { return static_cast<double>(s.size()) / kRate; }

// Power per bin of a Hann-windowed frame starting at `from`, 0 .. kFrame/2.
std::vector<double> spectrum(const std::vector<float>& s, size_t from) {
    std::vector<std::complex<double>> a(kFrame);
    for (size_t i = 0; i < kFrame; ++i) {
        // The Hann weight is 0 at the frame's start and 1 at its middle, so cutting a frame out of
        // a longer sound does not smear power across the bins through hard edges.
        const double w = 0.5 - 0.5 * std::cos(2 * std::numbers::pi * static_cast<double>(i) / kFrame);
        // Past the end of the samples the frame is filled with zeros, so clicks shorter than a
        // frame can be measured too.
        a[i] = from + i < s.size() ? w * s[from + i] : 0.0;
    }
    // Puts the input into bit-reversed order for the in-place transform. j counts with its bits
    // mirrored: i = 1 gives 1024 and i = 2 gives 512. Swapping just when i < j keeps a pair from
    // being swapped back.
    for (size_t i = 1, j = 0; i < kFrame; ++i) {
        size_t bit = kFrame >> 1;
        for (; j & bit; bit >>= 1)
            j ^= bit;
        j ^= bit;
        if (i < j) std::swap(a[i], a[j]);
    }
    // Joins neighbouring transforms of half the length into one of length len, from 2 up to
    // kFrame. This works in place only because of the reordering above.
    for (size_t len = 2; len <= kFrame; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / static_cast<double>(len));
        for (size_t i = 0; i < kFrame; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = a[i + k], v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
            }
        }
    }
    // For real samples the upper half of the bins mirrors the lower, so the bins up to kFrame/2
    // hold all there is to know.
    std::vector<double> power(kFrame / 2 + 1);
    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm(a[k]);
    return power;
}

double binHz(size_t k) { return static_cast<double>(k) * kRate / kFrame; }

// The power-weighted mean frequency of the samples in [from, to).
double centroid(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    // Makes the default mean the end of the samples.
    to = std::min(to, s.size());
    double weighted = 0, total = 0;
    // Frames overlap by half, so sound that the window fades at one frame's edge is weighed near
    // the middle of the next. The last frames start before `to` but may read beyond it.
    for (size_t at = from; at < to; at += kFrame / 2) {
        const std::vector<double> p = spectrum(s, at);
        for (size_t k = 0; k < p.size(); ++k) {
            weighted += binHz(k) * p[k];
            total += p[k];
        }
    }
    // Silence has no centre; 0 avoids a division by zero.
    return total > 0 ? weighted / total : 0;
}

double loudestHz(const std::vector<float>& s, size_t from) {
    const std::vector<double> p = spectrum(s, from);
    // The search skips bin 0, the constant offset, but the index is counted from begin() so that
    // it remains the bin's number.
    return binHz(static_cast<size_t>(std::max_element(p.begin() + 1, p.end()) - p.begin()));
}

// Sums the squares over [from, to), cut off at the end of the samples. The tests compare such sums
// with one another, so the unit does not matter.
double energy(const std::vector<float>& s, size_t from = 0, size_t to = SIZE_MAX) {
    double e = 0;
    const size_t end = std::min(to, s.size());
    for (size_t i = from; i < end; ++i)
        e += static_cast<double>(s[i]) * s[i];
    return e;
}

// Turns seconds into a sample index, rounding down: 0.05 s is 2400.
size_t at(double t) { return static_cast<size_t>(t * kRate); }

TEST(SoundSynth, EveryKindIsTheSameTwiceAndStaysWithinOne) {
    // Counts on Tone being the last kind.
    for (int k = 0; k <= static_cast<int>(SoundKind::Tone); ++k) {
        const auto kind = static_cast<SoundKind>(k);
        SCOPED_TRACE(std::string(app::soundKindName(kind)));
        const app::Sound a = app::synthesize("clip", kind, 1, kRate);
        const app::Sound b = app::synthesize("clip", kind, 1, kRate);
        ASSERT_FALSE(a.samples.empty());
        EXPECT_EQ(a.samples, b.samples);
        EXPECT_TRUE(
            std::ranges::all_of(a.samples, [](float x) { return std::isfinite(x) && std::fabs(x) <= 1; }));
        EXPECT_GT(energy(a.samples), 0);
        // Another name is another clip of the kind.
        if (kind != SoundKind::Button && kind != SoundKind::Music) {
            // The name varies the sound within its kind. Buttons and music are left out, so
            // nothing is asked of them here.
            EXPECT_NE(a.samples, app::synthesize("other clip", kind, 1, kRate).samples);
        }
    }
}

TEST(SoundSynth, LengthsHeldToTheKindsOwnRange) {
    struct Case {
        SoundKind kind;
        float clipLength;
        double least, most;
    };
    // Covers lengths beyond a kind's range and ones that are no length at all. An explosion of
    // 0.01 s is stretched to 0.8 s and a tone of 5 s cut to 0.6 s, while NAN, -1 and INFINITY must
    // still end up within finite bounds.
    const Case cases[] = {
        {SoundKind::Shot, 10, 0.15, 0.5},
        {SoundKind::Shot, NAN, 0.15, 0.5},
        {SoundKind::Explosion, 1.5f, 1.49, 1.51},
        {SoundKind::Explosion, 0.01f, 0.8, 0.8},
        {SoundKind::Footsteps, 0.3f, 0.08, 0.18},
        {SoundKind::Typewriter, 0.1f, 0.015, 0.05},
        {SoundKind::TimerTick, 1, 0.03, 0.12},
        {SoundKind::Button, -1, 0.04, 0.12},
        {SoundKind::Transformation, 4, 3.99, 4.01},
        {SoundKind::Siren, 2.5f, 2.49, 2.51},
        {SoundKind::Music, 95, 94.9, 95.1},
        {SoundKind::Engine, INFINITY, 1, 60},
        {SoundKind::Tone, 5, 0.6, 0.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(app::soundKindName(c.kind)) + " " + std::to_string(c.clipLength));
        const app::Sound s = app::synthesize("clip", c.kind, c.clipLength, kRate);
        EXPECT_GE(s.seconds, c.least - 1e-3);
        EXPECT_LE(s.seconds, c.most + 1e-3);
        // A loop's samples hold a single round, so its playing time may be far longer than they
        // are, and the two are compared just for one-shots.
        if (!s.loops) {
            EXPECT_NEAR(s.seconds, seconds(s.samples), 1e-3);
        }
    }
}

TEST(SoundSynth, AShotIsOverInFiftyMillisecondsAndAnExplosionIsLongerAndLower) {
    const std::vector<float> shot = samplesOf("shot", SoundKind::Shot);
    // More than 95% of the shot's energy lies in its first 2400 samples, whereas the explosion
    // must have less than half of its own there.
    EXPECT_GT(energy(shot, 0, at(0.05)), 0.95 * energy(shot));
    const std::vector<float> boom = samplesOf("explosion", SoundKind::Explosion, 1.5f);
    EXPECT_GT(seconds(boom), 3 * seconds(shot));
    EXPECT_LT(energy(boom, 0, at(0.05)), 0.5 * energy(boom));
    EXPECT_LT(centroid(boom), 0.5 * centroid(shot));
    // The sub bass and the closing filter keep its power low.
    EXPECT_LT(centroid(boom), 600);
}

TEST(SoundSynth, FootstepsAreShortLowThudsThatDifferByStep) {
    // The clips differ in name alone, so a difference between them comes from the name.
    const std::vector<float> one = samplesOf("step 1", SoundKind::Footsteps, 0.3f);
    const std::vector<float> two = samplesOf("step 2", SoundKind::Footsteps, 0.3f);
    EXPECT_LE(seconds(one), 0.18);
    EXPECT_NE(one, two);
    for (const auto* s : {&one, &two}) {
        EXPECT_GT(energy(*s, 0, at(0.1)), 0.9 * energy(*s));
        EXPECT_LT(loudestHz(*s, 0), 200);
    }
    EXPECT_LT(centroid(one), centroid(samplesOf("shot", SoundKind::Shot)));
}

TEST(SoundSynth, TheSirenTakesTurnsBetweenTwoPitchBands) {
    const std::vector<float> s = samplesOf("siren", SoundKind::Siren, 2.5f);
    std::vector<double> peaks;
    // Takes whole frames that do not overlap, 58 of them for 2.5 s, and notes the strongest pitch
    // of each.
    for (size_t from = 0; from + kFrame <= s.size(); from += kFrame)
        peaks.push_back(loudestHz(s, from));
    const auto [low, high] = std::ranges::minmax(peaks);
    // Stops here if the pitches lie too close. With a ratio above 1.3 the two bands below, 8% wide
    // each, cannot overlap, as 1.08 * 1.08 is about 1.17.
    ASSERT_GT(high, 1.3 * low);
    int inLow = 0, inHigh = 0, turns = 0;
    bool wasHigh = false;
    for (size_t i = 0; i < peaks.size(); ++i) {
        // A frame caught between the two pitches belongs to neither band.
        const bool isLow = peaks[i]<1.08 * low, isHigh = peaks[i]> high / 1.08;
        inLow += isLow;
        inHigh += isHigh;
        // wasHigh keeps the last band through the frames in between, so a passage from one pitch
        // to the other counts as one turn however many frames it takes.
        if ((isLow || isHigh) && i > 0 && isHigh != wasHigh) ++turns;
        if (isLow || isHigh) wasHigh = isHigh;
    }
    const auto frames = static_cast<double>(peaks.size());
    EXPECT_GT(inLow, frames / 4);
    EXPECT_GT(inHigh, frames / 4);
    // Leaves up to a fifth of the frames for the passages between the pitches.
    EXPECT_GT(inLow + inHigh, 0.8 * frames);
    EXPECT_GE(turns, 5);
}

TEST(SoundSynth, SweepsRiseOverTheirLength) {
    for (SoundKind kind : {SoundKind::Missile, SoundKind::Transformation}) {
        SCOPED_TRACE(std::string(app::soundKindName(kind)));
        const std::vector<float> s = samplesOf("to car", kind, 4);
        // Thirds of the samples really made, since a kind may hold the requested 4 s to a range of
        // its own.
        const size_t third = s.size() / 3;
        EXPECT_GT(centroid(s, 2 * third, s.size()), 2 * centroid(s, 0, third));
    }
}

TEST(SoundSynth, ClicksAreShortAndBright) {
    const std::vector<float> typing = samplesOf("typing", SoundKind::Typewriter, 0.1f);
    const std::vector<float> tick = samplesOf("timer tick", SoundKind::TimerTick, 1);
    const std::vector<float> blip = samplesOf("button", SoundKind::Button);
    EXPECT_LE(seconds(typing), 0.05);
    EXPECT_LE(seconds(tick), 0.12);
    EXPECT_LE(seconds(blip), 0.12);
    EXPECT_GT(centroid(typing), 2500);
    // The woodblock rings near 1 kHz, the button on a sine at 880 Hz or a few steps above.
    EXPECT_NEAR(loudestHz(tick, 0), 1000, 120);
    // The limit is below 880 because pitches are read in steps of a bin: 880 Hz lies between bins
    // 37 and 38, at about 867 and 891 Hz.
    EXPECT_GE(loudestHz(blip, 0), 860);
    EXPECT_LE(loudestHz(blip, 0), 1500);
    EXPECT_GT(centroid(typing), centroid(samplesOf("step 1", SoundKind::Footsteps)) * 4);
}

TEST(SoundSynth, TheEngineLoopsWithoutASeamAndRisesWithThrottle) {
    // The arguments are seed, throttle, length and rate. Both sounds share a seed, so they differ
    // by throttle alone.
    const app::Sound idle = app::engineSound(7, 0, 10, kRate);
    const app::Sound full = app::engineSound(7, 1, 10, kRate);
    ASSERT_TRUE(idle.loops);
    // One round is exactly a second, although 10 s were asked for.
    EXPECT_EQ(idle.samples.size(), static_cast<size_t>(kRate));
    // Across the seam the wave moves no more than between any two neighbours.
    float steepest = 0;
    // Finds the largest step between neighbouring samples. When the loop repeats, its last sample
    // is followed by its first, so a larger step there would be heard as a click.
    for (size_t i = 1; i < idle.samples.size(); ++i)
        steepest = std::max(steepest, std::fabs(idle.samples[i] - idle.samples[i - 1]));
    EXPECT_LE(std::fabs(idle.samples.front() - idle.samples.back()), steepest);
    // Its pitch climbs with the throttle, and with it the spectrum's centre.
    EXPECT_GT(centroid(full.samples), 1.5 * centroid(idle.samples));
    // An engine clip is the idling engine, throttle 0, with its seed taken from the clip's name.
    EXPECT_EQ(app::synthesize("engine", SoundKind::Engine, 10, kRate).samples,
              app::engineSound(app::soundSeed("engine"), 0, 10, kRate).samples);
}

TEST(SoundSynth, MusicIsAQuietArpeggioLoop) {
    const app::Sound m = app::synthesize("bootstrap music", SoundKind::Music, 95, kRate);
    ASSERT_TRUE(m.loops);
    // The 95 s are the playing time; the samples hold one round of 4 s.
    EXPECT_NEAR(seconds(m.samples), 4, 1e-3);
    EXPECT_LE(std::ranges::max(m.samples, {}, [](float x) { return std::fabs(x); }), 0.25f + 1e-6f);
    // Start and end lie close to zero, so the round joins up without a jump.
    EXPECT_LT(std::fabs(m.samples.front()), 1e-3f);
    EXPECT_LT(std::fabs(m.samples.back()), 1e-2f);
    std::set<int> pitches;
    // Listens 0.02 s into each quarter of a second, 16 times from 0.02 to 3.77 s, so the last
    // frame still fits in the loop.
    for (double t = 0.02; t < 4; t += 0.25) {
        const std::vector<double> p = spectrum(m.samples, at(t));
        // The arpeggio's notes sit above the bass, an octave up from ~110 Hz.
        size_t best = 0;
        // Bins up to 190 Hz are passed over to leave out the bass; the first one considered is bin
        // 9 at about 211 Hz. While best is 0, none has been chosen yet.
        for (size_t k = 1; k < p.size(); ++k)
            if (binHz(k) > 190 && (best == 0 || p[k] > p[best])) best = k;
        // Semitones above 110 Hz, rounded: bin 19 at about 445 Hz gives 24. Near 220 Hz a bin is
        // wider than a semitone, so the numbers are approximate, and the test asks just how many
        // different ones occur.
        pitches.insert(static_cast<int>(std::lround(12 * std::log2(binHz(best) / 110))));
    }
    EXPECT_GE(pitches.size(), 5u);
}

} // namespace
