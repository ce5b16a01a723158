/*
 * Checks that delayed calls follow game time, run on inactive objects and can be cancelled, and
 * that destroying the object before its call is due does no harm.
 */
#include "probe_component.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

TEST_F(WorldTest, DelayedCallsRunByNameInGameTimeAndSurviveDeactivation) {
    world().time().setTargetFrameRate(10);
    host::GameObject& o = world().createObject("A");
    Probe* p = o.addComponent<Probe>();
    p->invoke("ping", 0.25f);
    p->invoke("ping", 0.45f);
    o.setActive(false);
    step(2);
    EXPECT_EQ(p->calls, 0);
    step(1);
    EXPECT_EQ(p->calls, 1) << "due at 0.25, run in the frame that reaches 0.3";
    EXPECT_TRUE(p->isInvoking("ping"));
    p->cancelInvoke("ping");
    // Runs on to 0.8 s, past the 0.45 s at which the cancelled second call was due.
    step(5);
    EXPECT_EQ(p->calls, 1);
}

TEST_F(WorldTest, DelayedCallsAreHeldAtTimeScaleZeroAndEndWithTheirObject) {
    host::GameObject& o = world().createObject("A");
    Probe* p = o.addComponent<Probe>();
    p->invoke("ping", 0.1f);
    world().time().setTimeScale(0);
    step(30);
    EXPECT_EQ(p->calls, 0);
    world().destroy(o);
    world().time().setTimeScale(1);
    step(30);
    EXPECT_TRUE(world().roots().empty());
}
