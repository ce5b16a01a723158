/*
 * Checks that an exception escaping a component hook, a delayed call, a routine or a bound
 * operation ends up as an error in the log while the frame goes on. The throwing component keeps
 * its chosen failure and its call counts in static state, so a test sets the name and clears the
 * counts before it adds the component. The parameterized suite runs one table entry per hook: an
 * entry may build colliders first and may act after the first frame, and a second component proves
 * that later updates still ran. The remaining tests cover button bindings, scene listeners,
 * destruction and unnamed routines.
 */
#include "engine/engine.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/reflect.h"
#include "host/ui.h"
#include "support/world_fixture.h"

#include <functional>
#include <map>
#include <stdexcept>
#include <string>

using testing_support::WorldTest;

namespace {

// Throws "boom" from the one hook or operation named in `failIn`, and counts
// every call it receives.
class Thrower : public host::Component {
public:
    // Static, so all instances share it and its value carries over from one test to the next. It
    // is compared exactly with the name passed to hit(), where the routine reports "Spin" with a
    // capital.
    static inline std::string failIn;
    static inline std::map<std::string, int> calls;

    void awake() override { hit("awake"); }
    void onEnable() override { hit("onEnable"); }
    void start() override { hit("start"); }
    void fixedUpdate() override { hit("fixedUpdate"); }
    void update() override { hit("update"); }
    void lateUpdate() override { hit("lateUpdate"); }
    void onDisable() override { hit("onDisable"); }
    void onDestroy() override { hit("onDestroy"); }
    void onTriggerEnter(host::Collider&) override { hit("onTriggerEnter"); }
    void onTriggerStay(host::Collider&) override { hit("onTriggerStay"); }
    void onTriggerExit(host::Collider&) override { hit("onTriggerExit"); }
    void onCollisionEnter(const host::Collision&) override { hit("onCollisionEnter"); }
    void onAnimatorMove() override { hit("onAnimatorMove"); }
    void onAnimatorIK(int) override { hit("onAnimatorIK"); }
    void ping() { hit("ping"); }
    // The throw comes after the co_await, so it surfaces when the routine is resumed and not in
    // the code that created it.
    host::Routine spin() {
        co_await host::nextFrame();
        hit("Spin");
    }
    // Counts before it throws, so a failing call is still seen in `calls`.
    void hit(const std::string& what) {
        ++calls[what];
        if (what == failIn) throw std::runtime_error("boom");
    }

    // Makes ping() reachable by its string name, which both invoke("ping", ...) and a Binding's
    // operation rely on.
    static void reflect(host::TypeBuilder<Thrower>& t) { t.op("ping", &Thrower::ping); }
};

// Made after the thrower, so it comes later in every pass.
class Witness : public host::Component {
public:
    int updates = 0, lateUpdates = 0;
    void update() override { ++updates; }
    void lateUpdate() override { ++lateUpdates; }
};

} // namespace

TRIFORM_COMPONENT(Thrower)
TRIFORM_COMPONENT(Witness)

namespace {

struct FaultCase {
    using Arrange = std::function<void(host::World&, host::GameObject&)>;
    using Act = std::function<void(host::World&, Thrower&)>;
    // Not explicit and with defaults, so a table entry can be as short as {"awake"}. A function
    // left out stays empty and is tested before it is called.
    FaultCase(std::string h, Arrange ar = {}, Act ac = {})
        : hook(std::move(h)), arrange(std::move(ar)), act(std::move(ac)) {}

    // Serves as the name to fail in, the key into the call counts, part of the expected log text
    // and the test's name suffix, so all four must agree.
    std::string hook;
    // Builds what brings the hook about, around the thrower's object.
    Arrange arrange;
    // Runs after the first frame.
    Act act;
    friend void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.hook; }
};

// One looping state on a single layer. The layer's ik flag is there for the onAnimatorIK case; the
// onAnimatorMove case uses the same controller.
host::AnimatorController ikController() {
    host::AnimatorState idle;
    idle.name = "Idle";
    idle.loop = true;
    host::AnimatorLayer layer;
    layer.ik = true;
    layer.states = {idle};
    return host::AnimatorController("ik", {{}, {layer}});
}

// A ball moving through a trigger gate at the origin, or falling on a floor.
void throughGate(host::World& world, host::GameObject& o) {
    auto* gate = world.createObject("Gate").addComponent<host::BoxCollider>();
    gate->size = {1, 4, 4};
    gate->isTrigger = true;
    o.transform().setPosition({-1, 0, 0});
    o.addComponent<host::SphereCollider>()->radius = 0.25f;
    auto* body = o.addComponent<host::Rigidbody>();
    // Without gravity the ball keeps to the x axis and cannot drop out of the gate's height.
    body->useGravity = false;
    // At 10 units/s and 0.02 s per step the ball moves 0.2 units a step, about 6 units in 30
    // frames. Starting at x = -1 it enters the gate, stays inside for several steps and leaves on
    // the far side, so one arrangement serves all three trigger hooks.
    body->setVelocity({10, 0, 0});
}

// Sets no velocity and leaves useGravity at its default, so it is the fall that makes the contact.
void ontoFloor(host::World& world, host::GameObject& o) {
    world.createObject("Floor").addComponent<host::BoxCollider>()->size = {10, 1, 10};
    o.transform().setPosition({0, 1, 0});
    o.addComponent<host::SphereCollider>();
    o.addComponent<host::Rigidbody>();
}

class ComponentFaultTest : public WorldTest, public ::testing::WithParamInterface<FaultCase> {
protected:
    // The failing name has to be in place before the test body adds the thrower, or an early hook
    // such as awake could pass without throwing.
    void SetUp() override {
        WorldTest::SetUp();
        Thrower::failIn = GetParam().hook;
        Thrower::calls.clear();
        world().time().setTargetFrameRate(50); // one physics step per frame
    }
    // The animator receives this object's address, so it is a member of the fixture and outlives
    // the stepping in the test body.
    host::AnimatorController controller = ikController();
};

TEST_P(ComponentFaultTest, IsLoggedWithKindAndOperationAndTheFrameGoesOn) {
    const FaultCase& c = GetParam();
    host::GameObject& o = world().createObject("Faulty");
    if (c.arrange) c.arrange(world(), o);
    if (c.hook == "onAnimatorMove" || c.hook == "onAnimatorIK")
        o.addComponent<host::Animator>()->setController(&controller);
    auto* thrower = o.addComponent<Thrower>();
    auto* witness = world().createObject("Witness").addComponent<Witness>();
    // One frame runs before the act, so that disabling, destroying or scheduling hits a component
    // that has already been through a frame. With the 29 frames after it the total is the 30
    // expected below.
    step();
    if (c.act) c.act(world(), *thrower);
    step(29);

    EXPECT_GE(Thrower::calls[c.hook], 1) << "the hook was reached";
    EXPECT_TRUE(engine().log().contains("Thrower." + c.hook + ": boom"));
    // Nothing but errors may be logged, so a stray warning or info line fails the case too.
    for (const auto& e : engine().log().entries())
        EXPECT_EQ(e.level, host::LogLevel::Error) << e.text;
    EXPECT_EQ(world().time().frameCount(), 30);
    EXPECT_EQ(witness->updates, 30) << "later components still ran in every frame";
    EXPECT_EQ(witness->lateUpdates, 30);
}

// The ping entry waits 0.1 s, which is five frames of 0.02 s and so falls well within the 29
// frames that follow the act.
const FaultCase kCases[] = {
    {"awake"},
    {"onEnable"},
    {"start"},
    {"fixedUpdate"},
    {"update"},
    {"lateUpdate"},
    {"onDisable", {}, [](host::World&, Thrower& t) { t.gameObject().setActive(false); }},
    {"onDestroy", {}, [](host::World& w, Thrower& t) { w.destroy(t.gameObject()); }},
    {"onTriggerEnter", throughGate},
    {"onTriggerStay", throughGate},
    {"onTriggerExit", throughGate},
    {"onCollisionEnter", ontoFloor},
    {"onAnimatorMove"},
    {"onAnimatorIK"},
    // A delayed call by name.
    {"ping", {}, [](host::World&, Thrower& t) { t.invoke("ping", 0.1f); }},
    // A routine, named after its operation.
    {"Spin", {}, [](host::World&, Thrower& t) { t.startRoutine(t.spin(), "Spin"); }},
};

// The hook becomes the test's name, so entries must be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Hooks, ComponentFaultTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return info.param.hook; });

class BoundOperationFaultTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Thrower::failIn = "ping";
        Thrower::calls.clear();
    }
};

TEST_F(BoundOperationFaultTest, AButtonGoesOnToItsNextBinding) {
    host::GameObject& target = world().createObject("Target");
    target.addComponent<Thrower>();
    auto* button = world().createObject("Button").addComponent<host::Button>();
    host::Binding ping;
    ping.target = &target;
    ping.component = "Thrower";
    ping.operation = "ping";
    // The same binding twice: had the first throw ended the click, the count would be 1 instead of
    // 2.
    button->onClick = {ping, ping};
    button->click();
    EXPECT_EQ(Thrower::calls["ping"], 2);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Thrower.ping: boom", "Thrower.ping: boom"}));
}

TEST_F(BoundOperationFaultTest, ASceneLoadedListenerIsCalledThroughTheWrapper) {
    host::GameObject& kept = world().createObject("Kept");
    auto* thrower = kept.addComponent<Thrower>();
    // The listener captures a raw pointer to the thrower, so its object has to survive the load
    // that fires the listener.
    world().keepAcrossScenes(kept);
    world().scenes().addLoadedListener(*thrower, [thrower](const std::string&) { thrower->ping(); });
    load(R"({"name": "next", "objects": []})");
    // The lambda calls ping() directly, yet the entry is named after the listener's kind, not
    // after the operation that threw.
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Thrower.sceneLoaded: boom"}));
    step();
    EXPECT_EQ(world().time().frameCount(), 1);
}

TEST_F(WorldTest, AThrowFromOnDestroyStillDestroysTheObject) {
    Thrower::failIn = "onDestroy";
    Thrower::calls.clear();
    host::GameObject& o = world().createObject("Faulty");
    o.addComponent<Thrower>();
    // Destroying the parent takes the child along. Both throw, and two counts and two log entries
    // show that the first exception did not cut off the other onDestroy.
    world().createObject("Child", &o.transform()).addComponent<Thrower>();
    world().destroy(o);
    step();
    EXPECT_EQ(world().findPath("Faulty"), nullptr);
    EXPECT_EQ(Thrower::calls["onDestroy"], 2);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Thrower.onDestroy: boom", "Thrower.onDestroy: boom"}));
}

} // namespace

namespace {

TEST_F(WorldTest, AnUnnamedRoutineIsNamedRoutineInTheLog) {
    Thrower::failIn = "Spin";
    Thrower::calls.clear();
    auto* thrower = world().createObject("Faulty").addComponent<Thrower>();
    // Started without a name, so the log falls back to "routine". "Spin" in failIn still matches,
    // because hit() gets its text from the routine's body.
    thrower->startRoutine(thrower->spin());
    step(3);
    EXPECT_EQ(logTexts(), (std::vector<std::string>{"Thrower.routine: boom"}));
}

} // namespace
