// The mixer: made once per clip, scaled by source and master volume, silent
// at master volume 0, loops played for their length.
#include "sound_mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

// A low rate keeps the buffers small: a 4 s loop is 32000 samples.
constexpr int kRate = 8000;

// Mixes one block and returns it, one float per frame. The voices move on by that many frames, so
// successive calls hear successive stretches of the sound.
std::vector<float> mixAll(app::SoundMixer& m, int frames, float master) {
    std::vector<float> out(static_cast<size_t>(frames));
    m.mix(out.data(), frames, master);
    return out;
}

TEST(SoundMixer, MakesEachClipOnceAndSharesItsSamples) {
    app::SoundMixer m(kRate);
    auto a = m.sound("step 1", app::SoundKind::Footsteps, 0.3f);
    auto b = m.sound("step 1", app::SoundKind::Footsteps, 0.3f);
    m.sound("step 2", app::SoundKind::Footsteps, 0.3f);
    // Compares addresses, not contents: the second request must hand back the very same sound.
    // "step 2" has the same kind and length, so its separate entry shows that the name counts.
    EXPECT_EQ(a.get(), b.get());
    EXPECT_EQ(m.cachedSounds(), 2u);
}

TEST(SoundMixer, SourceVolumeScalesAndMasterZeroIsSilence) {
    app::SoundMixer full(kRate), half(kRate), muted(kRate);
    // Source volume is given when a sound starts, master volume with each mix.
    for (app::SoundMixer* m : {&full, &half, &muted})
        m->play(m->sound("explosion", app::SoundKind::Explosion, 1.5f), m == &half ? 0.5f : 1.0f);
    // 4000 frames are half a second of a 1.5 s explosion, so the voices are still running when
    // they are counted below.
    const std::vector<float> f = mixAll(full, 4000, 1);
    const std::vector<float> h = mixAll(half, 4000, 1);
    const std::vector<float> s = mixAll(muted, 4000, 0);
    const auto sound = full.sound("explosion", app::SoundKind::Explosion, 1.5f);
    double loudest = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        EXPECT_FLOAT_EQ(f[i], app::SoundMixer::kGain * sound->samples[i]);
        EXPECT_FLOAT_EQ(h[i], 0.5f * f[i]);
        EXPECT_EQ(s[i], 0.0f);
        loudest = std::max(loudest, static_cast<double>(std::fabs(f[i])));
    }
    // Without this the comparisons above would also pass on pure silence.
    EXPECT_GT(loudest, 0.1);
    // Muted, the voice still runs on, as the pause's silence lifts mid-sound.
    EXPECT_EQ(muted.voices(), 1u);
    EXPECT_NE(mixAll(muted, 100, 1), std::vector<float>(100, 0.0f));
}

TEST(SoundMixer, NothingAtVolumeZeroAndNoMoreThanTheVoiceLimit) {
    app::SoundMixer m(kRate);
    auto tick = m.sound("timer tick", app::SoundKind::TimerTick, 1);
    // Neither zero nor a volume that is not a number may take up a voice.
    m.play(tick, 0);
    m.play(tick, NAN);
    EXPECT_EQ(m.voices(), 0u);
    for (size_t i = 0; i < app::SoundMixer::kMaxVoices + 5; ++i)
        m.play(tick, 1);
    EXPECT_EQ(m.voices(), app::SoundMixer::kMaxVoices);
    // Many at once stay within [-1, 1].
    for (float x : mixAll(m, 400, 1))
        EXPECT_LE(std::fabs(x), 1.0f);
}

TEST(SoundMixer, AOneShotEndsWithItsSamplesALoopLastsItsLength) {
    app::SoundMixer m(kRate);
    auto tick = m.sound("timer tick", app::SoundKind::TimerTick, 1);
    auto music = m.sound("bootstrap music", app::SoundKind::Music, 10);
    m.play(tick, 1);
    m.play(music, 1);
    const auto tickFrames = static_cast<int>(tick->samples.size());
    // One frame short of its end the tick is still a voice; the next single frame finishes it.
    mixAll(m, tickFrames - 1, 1);
    EXPECT_EQ(m.voices(), 2u);
    mixAll(m, 1, 1);
    EXPECT_EQ(m.voices(), 1u);
    // The music's 4 s loop comes round again until its 10 s are up.
    const auto loop = static_cast<int>(music->samples.size());
    // The music has already played tickFrames frames, so output index loop - tickFrames + 100 is
    // its frame loop + 100, which wraps round to sample 100.
    const std::vector<float> next = mixAll(m, loop, 1);
    EXPECT_FLOAT_EQ(next[static_cast<size_t>(loop - tickFrames + 100)],
                    app::SoundMixer::kGain * music->samples[100]);
    // Brings the music to 79999 of its 80000 frames, one short of 10 s, so the last mix pins the
    // exact frame on which it stops.
    mixAll(m, 10 * kRate - loop - tickFrames - 1, 1);
    EXPECT_EQ(m.voices(), 1u);
    mixAll(m, 1, 1);
    EXPECT_EQ(m.voices(), 0u);
}

} // namespace
