/*
 * Puts one enemy soldier and a tagged player on a flat ground and checks when the soldier chases,
 * engages, turns and does damage. Each test calls build, which loads a scene from JSON text and
 * steps it, then moves, turns or switches objects by name and steps again before reading the
 * outcome. The state under test lives in the scene's components and in the static
 * healthbarscript::current, so the helpers look objects up afresh rather than caching them.
 */
#include "combat/enemy_ai.h"
#include "combat/fire_enemy.h"
#include "combat/healthbarscript.h"
#include "combat/run_ai.h"
#include "engine/engine.h"
#include "host/animation.h"
#include "host/navigation.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

namespace {

// A soldier at the origin with its detection volume (a 6-unit box), chase
// object, attack effect and pain effect; two player forms, the car inactive.
class SimpleEnemyTest : public WorldTest {
protected:
    // healthbarscript::current is static and would outlive a world, so the fixture is handed a
    // reset for it. The rate of 50 frames per second makes a step 0.02 s, which the turn-rate test
    // counts on.
    SimpleEnemyTest()
        : WorldTest({.targetFrameRate = 50, .resets = {[] { healthbarscript::current = 0; }}}) {}

    void SetUp() override {
        WorldTest::SetUp();
        host::AnimatorControllerDefinition def;
        def.parameters = {{"run", host::AnimatorParameterType::Bool},
                          {"inRange", host::AnimatorParameterType::Bool}};
        // Must be registered before build loads the scene, whose Animator names this controller.
        // The two Bool parameters are the ones the expect helpers read.
        engine().assets().add<host::AnimatorController>("soldier", def);
    }

    // Both arguments are spliced into the JSON with std::to_string, so 20 becomes 20.000000. The
    // agent's speed of 0 keeps the soldier at the origin, so only the player's moves change the
    // distance. The default of 20 is far outside the volume, which reaches 3 units each way; the
    // tests that start engaged pass 2.
    void build(float damping = 0, float playerZ = 20) {
        load(R"({"name": "t", "objects": [
            {"name": "Ground", "components": [{"type": "NavMeshSurface", "center": [0, -0.5, 0], "size": [80, 1, 80]}]},
            {"name": "Game Manager", "components": [{"type": "healthbarscript"}]},
            {"name": "Soldier", "components": [{"type": "Animator", "controller": "soldier"},
                                               {"type": "NavMeshAgent", "speed": 0}]},
            {"name": "Detection", "components": [
                {"type": "BoxCollider", "size": [6, 6, 6], "isTrigger": true},
                {"type": "EnemyAi", "Soldier": "Soldier", "RunCube": "Run", "MyPainEffect": "Pain", "Damping": )" +
             std::to_string(damping) + R"(}]},
            {"name": "Run", "components": [{"type": "RunAi", "Soldier": "Soldier"}]},
            {"name": "Attack", "active": false, "components": [
                {"type": "FireEnemy", "DetectionCube": "Detection", "MyPainEffect": "Pain"}]},
            {"name": "Pain", "active": false, "components": [{"type": "ReducePlayerHealth"}]},
            {"name": "Robot", "tag": "Player", "position": [0, 0, )" +
             std::to_string(playerZ) + R"(], "components": [
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]},
            {"name": "Car", "tag": "Player", "active": false, "components": [
                {"type": "BoxCollider"}, {"type": "Rigidbody", "isKinematic": true}]}
        ]})");
        step(3);
    }

    // These accessors dereference the lookup directly, so build has to run first.
    EnemyAi& ai() { return *object("Detection").getComponent<EnemyAi>(); }
    host::Animator& soldierAnimator() { return *object("Soldier").getComponent<host::Animator>(); }
    host::NavMeshAgent& agent() { return *object("Soldier").getComponent<host::NavMeshAgent>(); }
    // Setting the position alone changes nothing in the enemy's state; the steps after it let the
    // trigger volume notice the move.
    void movePlayer(const std::string& form, float z) {
        object(form).transform().setPosition({0, 0, z});
        step(3);
    }

    // Chasing and engaging are exact opposites in five places: the range flag, the Run object,
    // both animator parameters and the agent. A new piece of state belongs in both helpers.
    void expectChasing(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_FALSE(ai().EnemyInRange);
        EXPECT_TRUE(object("Run").activeSelf());
        EXPECT_TRUE(soldierAnimator().getBool("run"));
        EXPECT_FALSE(soldierAnimator().getBool("inRange"));
        EXPECT_TRUE(agent().enabled());
    }
    void expectEngaging(const std::string& where) {
        SCOPED_TRACE(where);
        EXPECT_TRUE(ai().EnemyInRange);
        EXPECT_FALSE(object("Run").activeSelf());
        EXPECT_FALSE(soldierAnimator().getBool("run"));
        EXPECT_TRUE(soldierAnimator().getBool("inRange"));
        EXPECT_FALSE(agent().enabled());
    }
};

} // namespace

TEST_F(SimpleEnemyTest, ChasesOutsideTheVolumeAndEngagesInside) {
    build();
    expectChasing("at the start");
    // The ground spans 40 units each way with its top at y = 0, so both z = 20 and z = -15 are
    // reachable destinations.
    EXPECT_NEAR(host::distance(agent().destination(), {0, 0, 20}), 0, 0.5f);
    movePlayer("Robot", 2);
    expectEngaging("after entering");
    movePlayer("Robot", -15);
    expectChasing("after leaving");
    EXPECT_NEAR(host::distance(agent().destination(), {0, 0, -15}), 0, 0.5f)
        << "the chase follows the player";
    movePlayer("Robot", -1);
    expectEngaging("after entering again");
}

// The player stands straight ahead, so the y component is sin(yaw / 2) of the soldier's own turn.
// It is compared with 0.02 without taking its size: 2 degrees gives 0.017, 3 gives 0.026, and -170
// gives about -0.996, which still passes.
TEST_F(SimpleEnemyTest, TheFacingTestReadsOnlyTheYComponent) {
    struct Row {
        float yaw; // the soldier's turn away from the player, who stands straight ahead
        bool facing;
    };
    const Row rows[] = {
        {0, true},    {2, true}, // y = sin(1 deg), under 0.02
        {3, false},              // y = sin(1.5 deg), over 0.02
        {30, false},             // turned right
        {-30, true},             // turned left: a negative y counts as facing
        {-90, true},             // even side-on
        {-170, true},            // even turned nearly round
        {170, false},
    };
    build(0, 2);
    for (const Row& row : rows) {
        object("Soldier").transform().setRotation(host::Quat::euler(0, row.yaw, 0));
        // Switched on by hand so that a row expecting it hidden proves the AI turned it off, not
        // that it was never on.
        object("Pain").setActive(true);
        step();
        EXPECT_EQ(ai().ZeroAngle, row.facing) << row.yaw;
        EXPECT_EQ(object("Pain").activeSelf(), row.facing)
            << "turned away hides the pain effect; " << row.yaw;
        EXPECT_NEAR(host::angle(object("Soldier").transform().rotation(), host::Quat::euler(0, row.yaw, 0)),
                    0, 0.01f)
            << "no damping, no turn";
        object("Pain").setActive(false);
    }
}

TEST_F(SimpleEnemyTest, TheSoldierTurnsTowardThePlayerAtTheDampingRate) {
    build(2, 2);
    object("Soldier").transform().setRotation(host::Quat::euler(0, 90, 0));
    step();
    // One step of 0.02 s at damping 2 slerps 4% of the 90 degrees.
    EXPECT_NEAR(object("Soldier").transform().eulerAngles().y, 86.4f, 0.01f);
    // After 201 steps in all, 90 * 0.96^201 leaves about 0.025 degrees, well inside the 0.1
    // tolerance.
    step(200);
    EXPECT_NEAR(host::angle(object("Soldier").transform().rotation(), host::Quat::identity()), 0, 0.1f);
    EXPECT_TRUE(ai().ZeroAngle);
}

TEST_F(SimpleEnemyTest, TheAttackHurtsOnlyWhileTheSoldierFacesThePlayer) {
    build(0, 2);
    step();
    host::GameObject& attack = object("Attack");
    // No step runs inside the loop, so the pain effect and its damage must follow from the
    // activation itself. Three hits cost 0.9, which is 0.3 each.
    for (int hit = 0; hit < 3; ++hit) {
        attack.setActive(true);
        EXPECT_TRUE(object("Pain").activeSelf());
        attack.setActive(false);
        EXPECT_FALSE(object("Pain").activeSelf());
    }
    EXPECT_FLOAT_EQ(healthbarscript::current, 100 - 0.9f);
    // At 45 degrees y is about 0.38, over the limit. The step is needed for the AI to refresh its
    // facing flag before the next attack.
    object("Soldier").transform().setRotation(host::Quat::euler(0, 45, 0));
    step();
    attack.setActive(true);
    EXPECT_FALSE(object("Pain").activeSelf()) << "turned away";
    EXPECT_FLOAT_EQ(healthbarscript::current, 100 - 0.9f);
}

TEST_F(SimpleEnemyTest, ThePainEffectOutlastsThePlayerLeavingUntilTheAttackEnds) {
    build(0, 2);
    step();
    object("Attack").setActive(true);
    ASSERT_TRUE(object("Pain").activeSelf());
    // Leaving flips the enemy back to chasing but does not touch the pain effect; deactivating
    // Attack is what hides it.
    movePlayer("Robot", 20);
    expectChasing("after leaving");
    EXPECT_TRUE(object("Pain").activeSelf());
    object("Attack").setActive(false);
    EXPECT_FALSE(object("Pain").activeSelf());
}

TEST_F(SimpleEnemyTest, AFormSwitchInsideTheVolumeIsFoundByTagWithoutLeaving) {
    build(0, 2);
    EXPECT_EQ(ai().Player.get(), &object("Robot"));
    // The car is placed while still inactive, so it first appears already inside the volume.
    object("Car").transform().setPosition({0, 0, 2});
    object("Robot").setActive(false);
    object("Car").setActive(true);
    step();
    EXPECT_EQ(ai().Player.get(), &object("Car")) << "the next physics step finds the new form";
    expectEngaging("after the switch");
    movePlayer("Car", 20);
    expectChasing("after the car left");
    // Run was inactive during the switch, so its RunAi has to pick up the new form once the chase
    // resumes.
    EXPECT_EQ(object("Run").getComponent<RunAi>()->Player.get(), &object("Car"));
}

TEST_F(SimpleEnemyTest, WithoutAPlayerTheEnemyHasNoTarget) {
    build(0, 2);
    // The car starts inactive, so this leaves no active object tagged Player.
    object("Robot").setActive(false);
    object("Soldier").transform().setRotation(host::Quat::euler(0, 40, 0));
    step(5);
    EXPECT_EQ(ai().Player.get(), nullptr);
    EXPECT_NEAR(host::angle(object("Soldier").transform().rotation(), host::Quat::euler(0, 40, 0)), 0, 0.01f);
}
