// Which kind each clip sounds as: declared on the clip, else by its name.
#include "sound_kind.h"

#include "engine/content/content.h"
#include "host/assets.h"
#include "host/audio.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using app::SoundKind;

TEST(SoundKind, NamesFollowTheRuleTableInOrder) {
    // Case does not matter, as "Gun" shows. "toast" is a plain tone, so beginning with "to" is not
    // enough for a transformation; "to car" is one. A name that no rule matches, the empty one
    // included, falls back to Tone.
    const std::pair<const char*, SoundKind> cases[] = {
        {"step 1", SoundKind::Footsteps},
        {"Footstep grass", SoundKind::Footsteps},
        {"explosion", SoundKind::Explosion},
        {"big blast", SoundKind::Explosion},
        {"missile fire", SoundKind::Missile},
        {"rocket", SoundKind::Missile},
        {"shot", SoundKind::Shot},
        {"Gun", SoundKind::Shot},
        {"car engine", SoundKind::Engine},
        {"to car", SoundKind::Transformation},
        {"lion to robot", SoundKind::Transformation},
        {"transform", SoundKind::Transformation},
        {"siren", SoundKind::Siren},
        {"typing", SoundKind::Typewriter},
        {"timer tick", SoundKind::TimerTick},
        {"bootstrap music", SoundKind::Music},
        {"button press", SoundKind::Button},
        {"hello there", SoundKind::Tone},
        {"", SoundKind::Tone},
        {"toast", SoundKind::Tone},
    };
    for (const auto& [name, kind] : cases)
        EXPECT_EQ(app::soundKindFor(name), kind) << name;
}

TEST(SoundKind, ADeclaredKindWinsOverTheName) {
    // The name alone would make this one a footstep, so the result can only come from the second
    // argument.
    EXPECT_EQ(app::soundKindFor("step 1", "shot"), SoundKind::Shot);
    EXPECT_EQ(app::soundKindFor("anything", "timer tick"), SoundKind::TimerTick);
    // An unknown declared kind (content refuses it) leaves the name's rule.
    EXPECT_EQ(app::soundKindFor("step 1", "whistle"), SoundKind::Footsteps);
    // Content's list and the kinds' names agree, both ways.
    for (std::string_view k : host::AudioClip::kSoundKinds)
        EXPECT_TRUE(app::soundKindNamed(k)) << k;
    // Walks the enum by number, so Tone has to remain its last member: a kind added after it would
    // go unchecked here. The list must also keep the enum's order, since the kind's number is used
    // as its index.
    for (int k = 0; k <= static_cast<int>(SoundKind::Tone); ++k)
        EXPECT_EQ(host::AudioClip::kSoundKinds[static_cast<size_t>(k)],
                  app::soundKindName(static_cast<SoundKind>(k)));
}

TEST(SoundKind, EveryClipOfTheGameSoundsAsItsKind) {
    // Opens the game's real content rather than a made-up sample, so renaming a clip or changing
    // its declared kind there can fail this test.
    const auto content = engine::Content::open(std::filesystem::path(TRIFORM_SOURCE_DIR) / "content");
    // The clips are looked up by these exact names.
    const std::pair<const char*, SoundKind> clips[] = {
        {"bootstrap music", SoundKind::Music},
        {"timer tick", SoundKind::TimerTick},
        {"siren", SoundKind::Siren},
        {"step 1", SoundKind::Footsteps},
        {"step 2", SoundKind::Footsteps},
        {"step 3", SoundKind::Footsteps},
        {"explosion", SoundKind::Explosion},
        {"to car", SoundKind::Transformation},
        {"to robot", SoundKind::Transformation},
        {"to lion", SoundKind::Transformation},
        {"lion to robot", SoundKind::Transformation},
        {"typing", SoundKind::Typewriter},
        {"shot", SoundKind::Shot},
    };
    for (const auto& [name, kind] : clips) {
        const auto* clip = content->assets()->find<host::AudioClip>(name);
        // Stops the test when a clip is missing, because the next line reads through the pointer.
        ASSERT_TRUE(clip) << name;
        // Passes both the name and the declared kind, so the result covers the two rules together
        // and not the name's rule alone.
        EXPECT_EQ(app::soundKindFor(clip->name(), clip->soundKind()), kind) << name;
    }
    // The shots' clip declares its kind; the rest go by their names.
    EXPECT_EQ(content->assets()->find<host::AudioClip>("shot")->soundKind(), "shot");
    EXPECT_EQ(content->assets()->find<host::AudioClip>("siren")->soundKind(), "");
}

} // namespace
