/*
 * Tests two small per-frame components: one that copies a character's walking into another
 * object's Animator, and one that turns its object. The first test sets a number on the hero's
 * Animator, runs a frame and reads a flag on the animal's; the second compares a rotation after a
 * fixed number of frames.
 */
#include "combat/custom_animation_controller.h"
#include "combat/rotation_script.h"
#include "engine/engine.h"
#include "host/animation.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

TEST_F(WorldTest, TheCompanionWalksWhileItsCharacterWalks) {
    host::AnimatorControllerDefinition walker;
    // Each controller has only its own parameter, so "move" can change only if the component
    // carries the state across.
    walker.parameters = {{"Forward", host::AnimatorParameterType::Float}};
    host::AnimatorControllerDefinition animal;
    animal.parameters = {{"move", host::AnimatorParameterType::Bool}};
    engine().assets().add<host::AnimatorController>("walker", walker);
    engine().assets().add<host::AnimatorController>("animal", animal);
    load(R"({"name": "t", "objects": [
        {"name": "Animal", "components": [{"type": "Animator", "controller": "animal"}]},
        {"name": "Hero", "components": [{"type": "Animator", "controller": "walker"},
                                        {"type": "CustomAnimationController", "OtherAnimal": "Animal"}]}]})");
    host::Animator& hero = *object("Hero").getComponent<host::Animator>();
    host::Animator& other = *object("Animal").getComponent<host::Animator>();
    // The limit is 0.1 and lies outside the walking range: 0.1 gives false and 0.11 true. The
    // expected values alternate, so every row has to change the flag.
    const struct {
        float forward;
        bool move;
    } rows[] = {{0.5f, true}, {0.1f, false}, {0.11f, true}, {-1, false}};
    for (const auto& row : rows) {
        hero.setFloat("Forward", row.forward);
        step();
        EXPECT_EQ(other.getBool("move"), row.move) << row.forward;
    }
    const host::OperationInfo* run = host::findType("CustomAnimationController")->operation("PlayRun");
    ASSERT_NE(run, nullptr);
    // The last row left the flag false. No step follows the call, because the next frame would set
    // the flag from "Forward" again.
    run->call(object("Hero").getComponent<CustomAnimationController>(), {});
    EXPECT_TRUE(other.getBool("move")) << "an animation event can make it run";
}

TEST_F(WorldTest, TheSpinnerTurnsAFixedAnglePerFrame) {
    // "Bare" has no Animator and neither has the "Fan" it names, so its component must get through
    // the ten frames with nothing to read or set.
    load(R"({"name": "t", "objects": [
        {"name": "Fan", "components": [{"type": "rotation_script", "speed": 3}]},
        {"name": "Bare", "components": [{"type": "CustomAnimationController", "OtherAnimal": "Fan"}]}]})");
    // A frame is 0.05 s here, so 3 degrees a second would give 1.5 degrees after ten frames, while
    // 3 a frame gives 30.
    world().time().setTargetFrameRate(20);
    step(10);
    EXPECT_NEAR(host::angle(object("Fan").transform().rotation(), host::Quat::euler(30, 0, 0)), 0, 0.01f)
        << "ten frames of 3 degrees about x, whatever the frame length";
}
