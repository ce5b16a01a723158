// The registry's closest-target query (strictly nearer, first registered wins, the player rule) and
// its follow-move command.
#include "host/audio.h"
#include "host/world.h"
#include "kits/shooter_npc/npc_factions.h"
#include "npc_fixture.h"

#include <cmath>
#include <vector>

namespace npc_test {
namespace {

// The tests call the registry directly on NPCs that do not act, so no movement or perception of
// their own changes the answer.
class RegistryTest : public NpcTest {
protected:
    // An NPC that is listed but never acts: its object stays inactive.
    AI& listed(host::Vec3 at, int faction) {
        // The number of NPCs listed so far keeps the names apart as long as none has been removed;
        // the follow-move test tells by name who spoke.
        host::GameObject& o = world().createObject("Listed" + std::to_string(registry->npcs().size()));
        o.setActive(false);
        o.transform().setPosition(at);
        AI& ai = *o.addComponent<AI>();
        ai.factionNum = faction;
        // The object is not enabled here, so the link to the player and the entry in the registry
        // are made by hand.
        ai.playerTransform = &player->transform();
        registry->add(ai);
        return ai;
    }
    // Searches from the asker's own position for its own faction. The answer is not returned but
    // left in the asker's target fields, where the tests read it.
    void ask(AI& asker, float radius) {
        registry->findClosestTarget(asker.gameObject(), asker, asker.transform().position(), radius,
                                    asker.factionNum);
    }
};

TEST_F(RegistryTest, TheNearestHostileWinsAndAmongEqualsTheFirstRegistered) {
    struct Other {
        host::Vec3 at;
        int faction;
    };
    struct Case {
        const char* what;
        int askerFaction;
        std::vector<Other> others;
        int expected; // index into others, -1 for none
    };
    // The query radius is 10, so an NPC at 9 is in and one at exactly 10 is out. In the case of
    // equal distance all three stand 5 away, and a later one must not replace index 0.
    const std::vector<Case> cases = {
        {"nearer wins", 2, {{{5, 0, 0}, 1}, {{0, 0, 4}, 1}}, 1},
        {"equal distance: first registered", 2, {{{5, 0, 0}, 1}, {{-5, 0, 0}, 3}, {{0, 0, 5}, 1}}, 0},
        {"own faction ignored", 2, {{{1, 0, 0}, 2}, {{6, 0, 0}, 3}}, 1},
        {"at the radius is out", 2, {{{10, 0, 0}, 1}}, -1},
        {"faction 3 fights everyone else", 3, {{{9, 0, 0}, 7}, {{8, 0, 0}, 3}}, 0},
        {"other factions fight nobody", 5, {{{2, 0, 0}, 1}, {{3, 0, 0}, 3}}, -1},
    };
    for (const Case& c : cases) {
        reopen();
        // Far outside the radius, so that the player cannot win in place of an NPC.
        placePlayer({0, 0, 300});
        AI& asker = listed({0, 0, 0}, c.askerFaction);
        std::vector<AI*> others;
        // Registered in table order, which makes the expected index agree with the order that
        // settles a tie.
        for (const Other& o : c.others)
            others.push_back(&listed(o.at, o.faction));
        ask(asker, 10);
        if (c.expected < 0) {
            // The case ends here, before the cast below would turn -1 into a huge index.
            EXPECT_FALSE(asker.target) << c.what;
            continue;
        }
        const AI& want = *others[static_cast<size_t>(c.expected)];
        EXPECT_EQ(asker.TargetAIComponent.get(), &want) << c.what;
        EXPECT_EQ(asker.target.get(), &want.transform()) << c.what;
        EXPECT_FLOAT_EQ(asker.targetEyeHeight, want.eyeHeight) << c.what;
        // The query goes by faction and distance, so a newly picked target does not count as seen
        // yet.
        EXPECT_FALSE(asker.targetVisible) << c.what;
    }
}

TEST_F(RegistryTest, ThePlayerWinsWhenNearerUnlessTheAskerIsFriendly) {
    struct Case {
        const char* what;
        int faction;
        bool hunts;
        float playerZ;
        bool npcThere;
        bool playerExpected;
    };
    // The other NPC stands 5 away, so a player at 3 is nearer and one at 7 is not. The hunter
    // takes the player at 400, although the radius is 10 and a hostile NPC stands within it.
    for (const Case c : {
             Case{"player nearer than the npc", 2, false, 3, true, true},
             Case{"npc nearer than the player", 2, false, 7, true, false},
             Case{"player alone in range", 3, false, 9, false, true},
             Case{"friendly never picks the player", 1, false, 1, true, false},
             Case{"hunter picks the player out of range", 2, true, 400, true, true},
         }) {
        reopen();
        placePlayer({0, 0, c.playerZ});
        AI& asker = listed({0, 0, 0}, c.faction);
        asker.huntPlayer = c.hunts;
        // The other NPC has to be hostile to the asker: a friendly asker gets one of faction 2,
        // the others one of faction 1.
        if (c.npcThere) listed({5, 0, 0}, c.faction == 1 ? 2 : 1);
        ask(asker, 10);
        EXPECT_EQ(asker.target.get() == &player->transform(), c.playerExpected) << c.what;
        if (c.playerExpected) {
            EXPECT_FALSE(asker.TargetAIComponent) << c.what;
            // Picked by this query, the player gets an eye height of 0.25; being hit by the
            // player's weapon sets 0.5 instead.
            EXPECT_FLOAT_EQ(asker.targetEyeHeight, 0.25f) << c.what;
        }
    }
    // The counterpart of the hunter: at 12 the player is beyond the radius of 10, and an asker
    // that does not hunt ends up with no target.
    reopen();
    placePlayer({0, 0, 12});
    AI& alone = listed({0, 0, 0}, 2);
    ask(alone, 10);
    EXPECT_FALSE(alone.target);
}

TEST_F(RegistryTest, TheGridGivesTheFullScansAnswer) {
    // Spread over 400 x 400 with many exact ties; the answer must be the one a scan in registration order
    // keeps.
    placePlayer({0, 0, 5000});
    // The fixed seed repeats the same NPCs and queries in each run, so the query number in a
    // failure message is enough to find it again.
    host::Random random(11);
    std::vector<AI*> all;
    for (int i = 0; i < 1000; ++i) {
        // Whole coordinates make equal distances exactly equal in floating point too: offsets of
        // (3, 4) and (5, 0) both come from a squared length of 25.
        const host::Vec3 at{std::round(random.range(-200.0f, 200.0f)), 0,
                            std::round(random.range(-200.0f, 200.0f))};
        // The upper end is not included, as the index drawn from 0 to 1000 below also requires, so
        // the factions run from 1 to 3.
        all.push_back(&listed(at, random.range(1, 4)));
    }
    for (int q = 0; q < 300; ++q) {
        AI& asker = *all[static_cast<size_t>(random.range(0, 1000))];
        // Each tenth query spans nearly the whole field and the others stay within 40 units, so
        // both wide and narrow searches are compared with the scan.
        const float radius = q % 10 == 0 ? 500.0f : random.range(1.0f, 40.0f);
        const AI* expected = nullptr;
        float best = 0;
        for (AI* other : all) {
            if (other == &asker || !factionHostileTo(asker.factionNum, other->factionNum)) continue;
            const float d = host::distance(other->transform().position(), asker.transform().position());
            // Both comparisons are strict: the radius itself is out, and a tie keeps the one found
            // earlier. The first candidate gets in through the null check, so the starting value
            // of best does not matter.
            if (d < radius && (!expected || d < best)) {
                expected = other;
                best = d;
            }
        }
        // The same NPC can be drawn more than once, so an old answer is cleared first; otherwise
        // it could pass for the result of a query that found nothing.
        asker.target = nullptr;
        asker.TargetAIComponent = nullptr;
        ask(asker, radius);
        EXPECT_EQ(asker.TargetAIComponent.get(), expected) << "query " << q;
    }
}

TEST_F(RegistryTest, ADestroyedNpcIsNeverPickedAndLeavesTheList) {
    placePlayer({0, 0, 300});
    AI& asker = listed({0, 0, 0}, 2);
    AI& gone = listed({2, 0, 0}, 1);
    AI& kept = listed({6, 0, 0}, 1);
    // The destroyed NPC is the nearest, at 2 against 6, so it would win if it were still listed.
    // The step that follows lets the removal take effect before the query.
    world().destroy(gone.gameObject());
    step();
    ask(asker, 10);
    EXPECT_EQ(asker.TargetAIComponent.get(), &kept);
    EXPECT_EQ(registry->npcs(), (std::vector<ShooterNpc*>{&asker, &kept}));
}

TEST_F(RegistryTest, FollowMoveSendsFollowersAndOrderedFriendsButNotLeaders) {
    const host::AudioClip line("move_on", 1);
    AI& follower = listed({1, 0, 0}, 1);
    follower.followPlayer = true;
    AI& ordered = listed({2, 0, 0}, 1);
    ordered.orderedMove = true;
    // Both lines are the same clip, so the count at the end holds whichever of the two is chosen.
    ordered.moveToFx1 = &line;
    ordered.moveToFx2 = &line;
    AI& leader = listed({3, 0, 0}, 1);
    leader.followPlayer = true;
    leader.leadPlayer = true;
    AI& idle = listed({4, 0, 0}, 1);
    AI& hostile = listed({5, 0, 0}, 2);
    hostile.followPlayer = true;
    AI& second = listed({6, 0, 0}, 1);
    second.followPlayer = true;
    second.moveToFx1 = &line;
    // Switched on and off once, so the two that have a line go through being enabled before the
    // command, yet end up inactive like the rest.
    for (AI* a : {&ordered, &second}) {
        a->gameObject().setActive(true);
        a->gameObject().setActive(false);
    }

    const host::Vec3 point{9, 0, 9};
    registry->moveFollowers(point);
    // The order takes the place of following, and the spot itself becomes the new post of each NPC
    // that is sent.
    for (AI* sent : {&follower, &ordered, &second}) {
        EXPECT_TRUE(sent->orderedMove) << sent->gameObject().name();
        EXPECT_FALSE(sent->followPlayer) << sent->gameObject().name();
        EXPECT_LT(flatDistance(sent->startPosition, point), 0.01f) << sent->gameObject().name();
    }
    for (AI* kept : {&leader, &hostile}) {
        EXPECT_TRUE(kept->followPlayer) << kept->gameObject().name();
        EXPECT_FALSE(kept->orderedMove) << kept->gameObject().name();
    }
    EXPECT_FALSE(idle.orderedMove);
    // Only the first NPC with a line says it, heard everywhere.
    int said = 0;
    // The follower is listed first but has no line, and the second has one but comes later, so the
    // ordered NPC must be the one that speaks.
    for (const host::PlayRecord& p : world().audio().plays())
        if (p.clip == "move_on") {
            ++said;
            EXPECT_EQ(p.object, ordered.gameObject().name());
        }
    EXPECT_EQ(said, 1);
    EXPECT_EQ(ordered.vocalFx->spatialBlend, 0);
}

} // namespace
} // namespace npc_test
