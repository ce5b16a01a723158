#include "script_runner.h"

#include "host/reflect.h"
#include "host/world.h"

#include <gtest/gtest.h>

#include <sstream>
#include <stdexcept>
#include <string>

namespace {

// Fails every frame and when called; the run around it must not notice.
class Faulty : public host::Component {
public:
    int frames = 0;
    void update() override {
        ++frames;
        throw std::runtime_error("boom");
    }
    void fire() { throw std::logic_error("misfire"); }
    static void reflect(host::TypeBuilder<Faulty>& t) {
        t.field("frames", &Faulty::frames).op("fire", &Faulty::fire);
    }
};

} // namespace

TRIFORM_COMPONENT(Faulty)

namespace {

// What `triform run` does after reading its script: a run that ends
// normally is a run with status 0.
TEST(ComponentFaultRun, AScriptedRunGoesOnPastAThrowingComponent) {
    std::ostringstream out;
    engine::EngineOptions o;
    o.logEcho = &out;
    o.frameRate = 10;
    engine::Engine engine(o);
    const app::Script script = app::parseScript("frame 2 call Rig Faulty.fire\n"
                                                "frame 3 probe Rig Faulty.frames\n",
                                                "t.txt");
    app::ScriptRunner runner(engine, script, out);
    ASSERT_TRUE(runner.applyBefore());
    engine.loadJson(R"({"name": "t", "objects": [{"name": "Rig", "components": [{"type": "Faulty"}]}]})");
    EXPECT_NO_THROW(runner.run({}));
    EXPECT_EQ(out.str(), "[1 0.100] error: Faulty.update: boom\n"
                         "[1 0.100] error: Faulty.fire: misfire\n"
                         "[2 0.200] error: Faulty.update: boom\n"
                         "probe Rig Faulty.frames = 2\n"
                         "[3 0.300] error: Faulty.update: boom\n");
    EXPECT_EQ(engine.world().time().frameCount(), 3);
}

} // namespace
