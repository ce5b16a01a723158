// Perception and attack on the real physics world: friends, the rear blind zone, hearing, the 65 % rule,
// the shot's angle limit, a guard that fires, and a death by the player's weapon.
#include "host/world.h"
#include "kits/shooter_npc/waypoint_group.h"
#include "npc_fixture.h"

#include <cmath>

namespace npc_test {
namespace {

class PerceptionTest : public NpcTest {
protected:
    // A point `distance` from the origin, `degrees` off +Z (positive toward +X).
    static host::Vec3 around(float degrees, float distance) {
        // Sine goes to x and cosine to z because 0 degrees is +Z: at distance 10, 90 degrees gives
        // (10, 0, 0) and 180 gives (0, 0, -10).
        const float r = degrees * host::kDeg2Rad;
        return {distance * std::sin(r), 0, distance * std::cos(r)};
    }
    // A guard at the origin facing +Z, past its first second after spawning.
    AI& guard(const std::function<void(AI&)>& configure = {}) {
        AI& ai = npc("Guard", {0, 0, 0}, 2, configure);
        stepSeconds(1.2f);
        return ai;
    }
    int shots(AI& ai) { return ai.NPCAttackComponent->shotsFired; }
};

// The first half shows that the friend holds its fire with the player 4 units in front of it. The
// second brings in a hostile NPC, to prove that the same friend can fight.
TEST_F(PerceptionTest, AFriendIgnoresAPlayerWhoNeverHurtItAndFightsHostiles) {
    AI& friendly = npc("Friend", {0, 0, 0}, 1);
    placePlayer({0, 0, 4});
    stepSeconds(4);
    EXPECT_FALSE(friendly.target);
    EXPECT_EQ(shots(friendly), 0);
    // Without a player object the foe has only the friend to deal with. The player then moves
    // behind the friend, away from the line between the two.
    AI& foe = npc("Foe", {0, 0, 10}, 2, [](AI& a) { a.playerObj = nullptr; });
    placePlayer({8, 0, -8});
    stepSeconds(4);
    EXPECT_EQ(friendly.TargetAIComponent.get(), &foe);
    EXPECT_GT(shots(friendly), 0);
}

TEST_F(PerceptionTest, ThePlayerBehindAnUnalertedNpcIsUnseenUnlessSprinting) {
    // The blind zone is where the cosine to the NPC's nose is below -0.45 (past about 116.7 degrees).
    struct Case {
        float degrees;
        bool sprinting;
        bool seen;
    };
    // The cosine of 110 degrees is about -0.34 and that of 125 about -0.57, one on each side of
    // the limit. The last two cases share the angle of 180, so only the sprint can make the
    // difference.
    for (const Case c : {Case{0, false, true}, Case{110, false, true}, Case{125, false, false},
                         Case{180, false, false}, Case{180, true, true}}) {
        // A new world for each case, so that an NPC alerted in one does not influence the next.
        reopen();
        AI& ai = guard([](AI& a) { a.shootRange = 0; });
        walker->sprinting = c.sprinting;
        placePlayer(around(c.degrees, 9));
        // The target is set by hand and the check called without a step in between, so the NPC has
        // no time to turn and change the angle under test.
        ai.target = &player->transform();
        ai.targetEyeHeight = 0.5f;
        ai.CanSeeTarget();
        EXPECT_EQ(ai.targetVisible, c.seen) << c.degrees << (c.sprinting ? " sprinting" : "");
        // In these cases the blind zone is the only reason for not seeing the player, so the two
        // flags must be exact opposites.
        EXPECT_EQ(ai.playerIsBehind, !c.seen) << c.degrees;
    }
}

TEST_F(PerceptionTest, ShotsAreHeardWithinListenRangeUnlessSilent) {
    struct Case {
        const char* what;
        float distance;
        bool silent;
        float listenRange;
        bool heard;
    };
    // Silent and too far each change one thing about the near case: the first mutes the shot, the
    // second cuts the listen range to 8 while the player stays 10 away.
    for (const Case c : {Case{"near", 10, false, 30, true}, Case{"silent", 10, true, 30, false},
                         Case{"too far", 10, false, 8, false}}) {
        reopen();
        AI& ai = guard([&](AI& a) { a.listenRange = c.listenRange; });
        // Straight behind the guard, so that sight cannot stand in for hearing.
        placePlayer(around(180, c.distance));
        // Together with the 1.2 seconds in guard() this takes the clock to about 4.2, past the
        // first three and a half seconds in which no shot is heard.
        stepSeconds(3);
        ASSERT_FALSE(ai.heardPlayer) << c.what;
        weapon->silentShots = c.silent;
        // Only the time of the last shot is written and nothing is fired, so no hit can alert the
        // guard instead.
        weapon->lastShotTime = now();
        stepSeconds(0.4f);
        EXPECT_EQ(ai.heardPlayer, c.heard) << c.what;
        if (c.heard) {
            // Once it has heard, it aims at the lean object rather than the body.
            EXPECT_TRUE(ai.target.get() == &player->transform() || ai.target.get() == &lean->transform())
                << c.what;
            EXPECT_GT(ai.timeout, now()) << c.what;
        }
    }
}

// The shot comes at about 1.2 seconds and the check at about 1.7. The clock itself is tested too,
// so that longer waits in the set-up cannot carry the test past the limit unnoticed.
TEST_F(PerceptionTest, NoNpcHearsBeforeTheClockPassesThreeAndAHalfSeconds) {
    AI& ai = guard();
    placePlayer(around(180, 10));
    weapon->lastShotTime = now();
    stepSeconds(0.5f);
    EXPECT_LT(now(), 3.5f);
    EXPECT_FALSE(ai.heardPlayer);
}

TEST_F(PerceptionTest, HitsTurnTheNpcOnItsAttackerOnlyBelowSixtyFivePercent) {
    struct Case {
        const char* what;
        float damage;
        int attacker; // 0 none, 1 the player's weapon, 2 a hostile NPC, 3 an NPC of its own faction
        bool explosion;
        bool ignoreFriendlyFire;
        bool turns;
    };
    // Out of 100 hit points, damage of 30 leaves 70 % and 40 leaves 60 %, one on each side of the
    // line. The remaining cases all use 40, so the attacker, the explosion or the setting decides.
    for (const Case c : {
             Case{"above the line", 30, 1, false, false, false},
             Case{"below the line", 40, 1, false, false, true},
             Case{"explosion", 40, 1, true, false, false},
             Case{"no attacker", 40, 0, false, false, false},
             Case{"friendly fire ignored", 40, 1, false, true, false},
             Case{"hostile npc", 40, 2, false, false, true},
             Case{"own faction", 40, 3, false, false, false},
         }) {
        reopen();
        AI& ai = npc("Victim", {0, 0, 0}, 1, [&](AI& a) { a.ignoreFriendlyFire = c.ignoreFriendlyFire; });
        // The enemy and the mate are present in each case, needed or not, so the scene stays the
        // same and only the attacker that is passed in changes.
        AI& enemy = npc("Enemy", {0, 0, -30}, 2);
        AI& mate = npc("Mate", {3, 0, -30}, 1);
        stepSeconds(0.2f);
        // For the player the attacker is the gun's object, yet the target expected further down is
        // the player itself, so the NPC has to find the owner from the weapon.
        host::GameObject* who = c.attacker == 1   ? &weapon->gameObject()
                                : c.attacker == 2 ? &enemy.gameObject()
                                : c.attacker == 3 ? &mate.gameObject()
                                                  : nullptr;
        ai.CharacterDamageComponent->applyDamage(c.damage, who, c.explosion);
        // The time of the attack is noted for each hit, including those that do not turn the NPC.
        EXPECT_FLOAT_EQ(ai.attackedTime, now()) << c.what;
        EXPECT_EQ(ai.damaged, c.turns) << c.what;
        if (c.turns && c.attacker == 1) {
            EXPECT_EQ(ai.target.get(), &player->transform()) << c.what;
            EXPECT_TRUE(ai.playerAttacked) << c.what;
            EXPECT_FLOAT_EQ(ai.targetEyeHeight, 0.5f) << c.what;
        }
        if (c.turns && c.attacker == 2) {
            EXPECT_EQ(ai.TargetAIComponent.get(), &enemy) << c.what;
            // Another NPC is aimed at by its own eye height, whereas the player gets a fixed 0.5
            // in the branch above.
            EXPECT_FLOAT_EQ(ai.targetEyeHeight, enemy.eyeHeight) << c.what;
        }
    }
}

TEST_F(PerceptionTest, AShotNeedsTheAimWithinThreeDegrees) {
    // Short frames slow the turn, so the first pass sees the player still 4 degrees off the nose.
    for (const float degrees : {2.0f, 4.0f}) {
        reopen();
        // Frames of about 1.7 ms also mean that the angle is read very close to the moment when
        // the attack begins.
        world().time().setTargetFrameRate(600);
        AI& ai = guard([](AI& a) { a.playerAttacked = true; });
        placePlayer(around(degrees, 10));
        // Negative means that no attack has begun. The angle is taken once, at the first attack,
        // and the wait ends as soon as it is there.
        float angleAtShot = -1;
        bool turnedFirst = false;
        ASSERT_TRUE(stepUntil(
            [&] {
                if (ai.turning) turnedFirst = true;
                if (!ai.attackFinished && angleAtShot < 0) {
                    host::Vec3 aim = ai.lastVisibleTargetPosition - ai.eyePoint();
                    // Only the heading counts. The height difference between the eye and the
                    // target would otherwise make the angle larger.
                    aim.y = 0;
                    angleAtShot = host::angle(ai.transform().forward(), aim);
                }
                return angleAtShot >= 0;
            },
            3))
            << degrees;
        EXPECT_LT(angleAtShot, 3) << degrees;
        EXPECT_TRUE(turnedFirst) << degrees;
    }
}

TEST_F(PerceptionTest, APatrollingGuardThatSeesThePlayerStopsAndFiresWithinASecond) {
    host::GameObject& route = world().createObject("Route");
    WaypointGroup& g = *route.addComponent<WaypointGroup>();
    for (const host::Vec3 p : {host::Vec3{0, 0, 0}, host::Vec3{12, 0, 0}}) {
        host::GameObject& wp = world().createObject("WP", &route.transform());
        wp.transform().setPosition(p);
        g.wayPoints.emplace_back(&wp.transform());
    }
    AI& ai = npc("Guard", {0, 0, 0}, 2, [&](AI& a) {
        a.standWatch = false;
        a.waypointGroup = &g;
        a.walkSpeed = 2;
    });
    // At 2 units a second the guard covers at most 6 of the 12 units, so it is still between the
    // waypoints and walking.
    stepSeconds(3);
    ASSERT_GT(ai.agent->velocity().magnitude(), 0.5f);
    const host::Vec3 forward = ai.transform().forward();
    // Placed relative to where the walk has brought the guard, so the test does not depend on its
    // exact position.
    placePlayer(ai.transform().position() + forward * 10);
    ASSERT_TRUE(stepUntil([&] { return ai.targetVisible; }, 1.5f));
    const float seen = now();
    ASSERT_TRUE(stepUntil([&] { return shots(ai) > 0; }, 1.0f));
    EXPECT_LE(now() - seen, 1.0f);
    // The same 0.5 that proved it was walking now proves that it has stopped.
    EXPECT_LT(ai.agent->velocity().magnitude(), 0.5f);
    EXPECT_GT(ai.attackTime, now());
}

} // namespace
} // namespace npc_test
