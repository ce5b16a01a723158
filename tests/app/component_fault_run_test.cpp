#include "support/script_run.h"

#include "host/reflect.h"
#include "host/world.h"

#include <gtest/gtest.h>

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
    testing_support::ScriptRun run({.frameRate = 10});
    std::string printed;
    EXPECT_NO_THROW(
        printed =
            run.play("frame 2 call Rig Faulty.fire\nframe 3 probe Rig Faulty.frames\n",
                     R"({"name": "t", "objects": [{"name": "Rig", "components": [{"type": "Faulty"}]}]})"));
    EXPECT_EQ(printed, "[1 0.100] error: Faulty.update: boom\n"
                       "[1 0.100] error: Faulty.fire: misfire\n"
                       "[2 0.200] error: Faulty.update: boom\n"
                       "probe Rig Faulty.frames = 2\n"
                       "[3 0.300] error: Faulty.update: boom\n");
    EXPECT_EQ(run.world().time().frameCount(), 3);
}

} // namespace
