#include "combat/fire_fixture.h"

// The instant-hit ray aims along the shoot point's forward axis and kills
// through the death sequence, so every kill scores once whichever of the ray
// and the bullet arrives first.

TEST_F(FireTest, TheRayKillsWhatTheShootPointFacesAndTheBulletScoresNothingMore) {
    // An upright form's Euler angles taken as a vector point straight up: "Above" stays.
    // A trigger volume in the line of fire (a detection volume, a bullet in flight) does not shield "Ahead".
    build(3, "," + enemy("Ahead", {8, 0, 0}, 5) + "," + enemy("Above", {0, 8, 0}, 100) +
                 R"(, {"name": "Volume", "position": [4, 0, 0],
                      "components": [{"type": "BoxCollider", "size": [1, 3, 3], "isTrigger": true}]})");
    object("Shootpoint").transform().setLocalEulerAngles({0, 90, 0});
    fire().FireBullet();
    EXPECT_EQ(score(), 5) << "the ray runs the death sequence at once";
    EXPECT_TRUE(gone("Ahead"));
    step(60); // the bullet flies through where the enemy was
    EXPECT_EQ(score(), 5);
    EXPECT_EQ(replacements(), 1);
    EXPECT_FALSE(gone("Above"));
}

TEST_F(FireTest, ARayMeetingAnEnemyTheBulletKilledThisFrameDoesNotKillItAgain) {
    build(3, "," + enemy("Ahead", {0, 0, 10}, 5));
    host::Transform& muzzle = object("Shootpoint").transform();
    muzzle.setLocalEulerAngles({0, 180, 0});
    fire().FireBullet(); // away from the enemy
    ASSERT_EQ(score(), 0);
    // The first bullet arrives at the enemy in the same frame as the next shot.
    object("Pool/B0").transform().setPosition({0, 0, 10});
    muzzle.setLocalEulerAngles({0, 0, 0});
    pressQ();
    EXPECT_EQ(score(), 5);
    EXPECT_EQ(replacements(), 1);
    EXPECT_EQ(object("Pool/B0").transform().position(), Bullet::kParked) << "the bullet hit first";
    EXPECT_EQ(fire().bullet.get(), &object("Pool/B1")) << "and the next shot was fired";
}
