/*
 * Checks which pooled bullet each shot takes and what becomes of it until it is switched off.
 * FireTest::build() makes the scene, a shot comes from the Q key or from a direct FireBullet()
 * call, and steps of 0.02 s place every check on a timeline. A bullet's state outlasts a single
 * shot: the pool wraps around to bullets still waiting out their lifetime, and a delayed hit reads
 * the bullet's Enemy when it lands, not when it was touched.
 */
#include "combat/fire_fixture.h"
#include "engine/services/log_recorder.h"
#include "forms/traffic_car.h"

namespace {
// Gives -1 for a pointer that is none of the four. The pool has to hold all four, because a
// missing object is looked up as null and would match a null bullet.
int poolIndex(FireTest& t, host::GameObject* bullet) {
    for (int i = 0; i < 4; ++i)
        if (bullet == t.world().findPath("Pool/B" + std::to_string(i))) return i;
    return -1;
}
} // namespace

// One shot by key and six by direct call make seven, enough to wrap past index 2 twice.
TEST_F(FireTest, FourBulletsCycleThroughTheFirstThreeAndNeverFireTheLast) {
    build(4);
    std::vector<int> fired;
    pressQ();
    fired.push_back(poolIndex(*this, fire().bullet.get()));
    for (int shot = 0; shot < 6; ++shot) {
        fire().FireBullet();
        fired.push_back(poolIndex(*this, fire().bullet.get()));
        step(5);
    }
    EXPECT_EQ(fired, (std::vector<int>{0, 1, 2, 0, 1, 2, 0}));
    EXPECT_FALSE(object("Pool/B3").activeSelf());
}

TEST_F(FireTest, APoolOfFewerThanTwoLogsOnceAndFiresNothing) {
    for (int size : {0, 1}) {
        SCOPED_TRACE(size);
        // Each size starts from a new SetUp, so the errors counted below belong to this pool
        // alone.
        SetUp();
        build(size);
        pressQ();
        // With the key press these make three attempts, which together may log one error.
        fire().FireBullet();
        fire().FireBullet();
        step();
        int errors = 0;
        for (const auto& e : log().entries())
            errors += e.level == host::LogLevel::Error ? 1 : 0;
        EXPECT_EQ(errors, 1);
        EXPECT_EQ(fire().bullet.get(), nullptr);
        if (size == 1) {
            EXPECT_FALSE(object("Pool/B0").activeSelf());
        }
    }
}

TEST_F(FireTest, WithoutAnyShootPointNothingIsFired) {
    build(3);
    // Clearing the pointer alone is not enough: while the object is active, Fire finds it again,
    // as the end of this test shows.
    object("Shootpoint").setActive(false);
    fire().shootpoint = nullptr;
    pressQ();
    EXPECT_FALSE(object("Pool/B0").activeSelf());
    EXPECT_EQ(fire().shootpoint.get(), nullptr);
    object("Shootpoint").setActive(true);
    step();
    EXPECT_EQ(fire().shootpoint.get(), &object("Shootpoint")) << "found again at the next frame";
}

TEST_F(FireTest, ABulletParksAfterAHitAndSwitchesOffOneAndAHalfSecondsAfterItsFirstShot) {
    // parks tells whether hitting the target should send the bullet to Bullet::kParked.
    struct Case {
        const char* what;
        std::string target;
        bool parks;
    };
    // Layer 2 keeps the targets out of the instant-hit ray, so only the bullet reaches them.
    const Case cases[] = {
        {"enemy", enemy("Target", {0, 0, 5}, 7, 2), true},
        {"traffic car", R"({"name": "Target", "tag": "TrafficCar", "layer": 2, "position": [0, 0, 5],
            "components": [{"type": "BoxCollider", "size": [2, 2, 2]}, {"type": "TrafficCar", "RelevantSet": "Lot"}]},
            {"name": "Lot", "children": [{"name": "Spot", "position": [-50, 0, 0]}]})",
         true},
        {"wall", R"({"name": "Target", "layer": 2, "position": [0, 0, 5],
            "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]})",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        build(2, "," + c.target);
        fire().FireBullet();
        host::GameObject& bullet = object("Pool/B0");
        // 20 frames are 0.4 s, time enough for the bullet to pass the target's box, which spans z
        // from 4 to 6.
        step(20);
        EXPECT_EQ(bullet.transform().position() == Bullet::kParked, c.parks);
        EXPECT_TRUE(bullet.activeSelf()) << "a parked bullet waits out its lifetime";
        if (std::string(c.what) == "enemy") {
            EXPECT_EQ(score(), 7);
            EXPECT_TRUE(gone("Target"));
            // The bullet must let go of the enemy it killed, since the same bullet is fired again
            // below.
            EXPECT_EQ(bullet.getComponent<Bullet>()->Enemy.get(), nullptr);
        }
        if (std::string(c.what) == "traffic car") {
            EXPECT_EQ(world().find("Target")->transform().position(), host::Vec3(-50, 0, 0)) << "relocated";
        }
        if (!c.parks) {
            EXPECT_GT(bullet.transform().position().z, 6) << "other colliders are ignored";
        }

        step(30); // 1.0 s: the pool wraps around to the same bullet
        fire().FireBullet();
        EXPECT_EQ(bullet.transform().position(), host::Vec3::zero()) << "back at the shoot point";
        step(20); // 1.4 s
        EXPECT_TRUE(bullet.activeSelf());
        // A lifetime counted from the second shot at 1.0 s would last until 2.5 s. Being off at
        // 1.6 s shows that the first shot's timer keeps running through a reuse.
        step(10); // 1.6 s
        EXPECT_FALSE(bullet.activeSelf()) << "the first shot's lifetime ends it";
    }
}

// The rewards differ, 1 for the first enemy and 10 for the second, so the score tells which one a
// hit landed on.
TEST_F(FireTest, AFireProjectilesTwoDelayedHitsBothLandOnTheSecondEnemy) {
    build(2, "," + enemy("First", {0, 0, 3}, 1, 2) + "," + enemy("Second", {0, 0, 7}, 10, 2), true);
    fire().FireBullet();
    host::GameObject& bullet = object("Pool/B0");
    step(15); // 0.3 s: both touched, neither hit yet
    // Enemy holds one object, the last one touched, so both pending hits now point at "Second".
    EXPECT_EQ(bullet.getComponent<Bullet>()->Enemy.get(), &object("Second"));
    EXPECT_EQ(score(), 0);
    step(30); // 0.9 s: the first delayed hit has landed on the second enemy
    EXPECT_EQ(score(), 10);
    EXPECT_TRUE(gone("Second"));
    EXPECT_FALSE(gone("First"));
    step(30); // 1.5 s: the second found it gone
    EXPECT_EQ(score(), 10);
    // One replacement means one death: the second hit did not run the death sequence on an enemy
    // already gone.
    EXPECT_EQ(replacements(), 1);
    EXPECT_FALSE(gone("First"));
    // 125 frames in all make 2.5 s, well past the 1.5 s after which an ordinary bullet is switched
    // off.
    step(50);
    EXPECT_TRUE(bullet.activeSelf()) << "a fire projectile never times out";
    EXPECT_NE(bullet.transform().position(), Bullet::kParked);
}
