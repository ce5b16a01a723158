/*
 * Pins down the order in which delayed calls run, with frames of 0.1 s so that several fall due in
 * one pass. Components append to one shared static list, which therefore shows the order across
 * objects and is cleared before each test. The tests cover ties, calls queued or cancelled from
 * inside a pass, ownership of the calls and a delay that is not a number.
 */
#include "host/reflect.h"
#include "support/world_fixture.h"

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using testing_support::WorldTest;

namespace {

// Writes each call to a list; `then` runs inside the next call of "b".
class Caller : public host::Component {
public:
    static inline std::vector<std::string> seen;
    std::function<void(Caller&)> then;

    void a() { note("a"); }
    void b() {
        note("b");
        // The callback is taken out of the member before it runs, so it runs once and could set a
        // new one for the next b.
        if (then) std::exchange(then, nullptr)(*this);
    }
    void c() { note("c"); }
    void note(const char* op) { seen.push_back(gameObject().name() + "." + op); }

    static void reflect(host::TypeBuilder<Caller>& t) {
        t.op("a", &Caller::a).op("b", &Caller::b).op("c", &Caller::c);
    }
};

} // namespace

TRIFORM_COMPONENT(Caller)

namespace {

class DelayedCallOrderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Caller::seen.clear();
        world().time().setTargetFrameRate(10);
    }
    Caller& caller(const std::string& name) { return *world().createObject(name).addComponent<Caller>(); }
};

TEST_F(DelayedCallOrderTest, CallsDueTogetherRunByDueTimeThenRequestOrder) {
    Caller& x = caller("x");
    Caller& y = caller("y");
    x.invoke("a", 0.05f);
    y.invoke("a", 0.02f);
    y.invoke("b", 0.05f);
    x.invoke("c", 0.05f);
    x.invoke("b", 0.15f);
    step();
    // The first frame reaches 0.1 s: y.a is due at 0.02, then the three at 0.05 in the order
    // requested. x.b at 0.15 waits for the second frame.
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"y.a", "x.a", "y.b", "x.c"}));
    step();
    EXPECT_EQ(Caller::seen.back(), "x.b");
}

TEST_F(DelayedCallOrderTest, WhatAPassQueuesOrReschedulesWaitsForTheNextFrame) {
    Caller& x = caller("x");
    // Three intervals pass per frame; the repeat still runs once a frame, catching up later.
    x.invokeRepeating("a", 0, 0.03f);
    x.then = [](Caller& self) { self.invoke("c", 0); };
    x.invoke("b", 0);
    step();
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"x.a", "x.b"}));
    step();
    // The repeat's second run is due at 0.03, ahead of c, which was queued during the first pass,
    // so a comes before c.
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"x.a", "x.b", "x.a", "x.c"}));
}

TEST_F(DelayedCallOrderTest, ACallCancelledByAnEarlierOneOfThePassDoesNotRun) {
    Caller& x = caller("x");
    Caller& y = caller("y");
    x.invoke("b", 0.01f);
    // All three calls are due in the same frame, but b comes first at 0.01 and removes a before
    // its turn at 0.02.
    x.then = [&y](Caller&) { y.cancelInvoke("a"); };
    y.invoke("a", 0.02f);
    y.invoke("c", 0.03f);
    step();
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"x.b", "y.c"}));
    EXPECT_FALSE(y.isInvoking("a"));
}

TEST_F(DelayedCallOrderTest, CancellingAndAskingReachOnlyTheOwnersCalls) {
    Caller& x = caller("x");
    Caller& y = caller("y");
    x.invokeRepeating("a", 0.1f, 0.1f);
    x.invoke("c", 0.1f);
    y.invoke("a", 0.1f);
    EXPECT_TRUE(x.isInvoking("a"));
    EXPECT_FALSE(x.isInvoking("b"));
    x.cancelInvoke("a");
    EXPECT_FALSE(x.isInvoking("a"));
    EXPECT_TRUE(x.isInvoking("c"));
    EXPECT_TRUE(y.isInvoking("a"));
    step();
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"x.c", "y.a"}));
    EXPECT_FALSE(y.isInvoking("a")) << "a call made once is over";
    y.invokeRepeating("b", 0.5f, 1);
    world().destroy(y.gameObject());
    // Twenty frames are 2 s, well past the 0.5 s at which y.b would first have run.
    step(20);
    EXPECT_EQ(Caller::seen.size(), 2u) << "destruction ends the owner's calls";
}

TEST_F(DelayedCallOrderTest, ADelayThatIsNotANumberIsRefused) {
    Caller& x = caller("x");
    x.invoke("a", std::nanf(""));
    x.invoke("b", 0);
    EXPECT_FALSE(x.isInvoking("a"));
    step();
    EXPECT_EQ(Caller::seen, (std::vector<std::string>{"x.b"}));
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"delayed call Caller.a: the delay is not a number"}));
}

} // namespace
