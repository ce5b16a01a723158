/*
 * Checks the order of the farewell hooks when several objects are destroyed in one frame. Labelled
 * probes write their hooks to a shared journal, which is cleared before each test and again after
 * the first frame.
 */
#include "probe_component.h"
#include "support/world_fixture.h"

#include <string>
#include <vector>

using testing_support::WorldTest;

namespace {

class DestructionOrderTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        Journal::lines().clear();
    }
    host::GameObject& probed(const std::string& label, host::Transform* parent = nullptr) {
        host::GameObject& o = world().createObject(label, parent);
        o.addComponent<Probe>()->label = label;
        return o;
    }
    std::vector<std::string> goodbyes() const {
        std::vector<std::string> out;
        // Keeps only the two farewell hooks, in the order written, so other hooks in the journal
        // do not affect the comparison.
        for (const std::string& line : Journal::lines())
            if (line.ends_with(".onDisable") || line.ends_with(".onDestroy")) out.push_back(line);
        return out;
    }
};

// Requests against creation order, so an order by heap address would show.
TEST_F(DestructionOrderTest, HooksFollowTheRequestsEachObjectBeforeItsChildren) {
    host::GameObject& a = probed("a");
    host::GameObject& a1 = probed("a1", &a.transform());
    probed("a2", &a.transform());
    host::GameObject& b = probed("b");
    host::GameObject& c = probed("c");
    step();
    Journal::lines().clear();
    // Created as a, a1, a2, b, c but requested as c, a1, a, b, so creation order would give a
    // different list.
    world().destroy(c);
    world().destroy(a1);
    world().destroy(a);
    world().destroy(b);
    world().destroy(c); // a second request changes nothing
    step();
    // a1 was asked for before its parent; a2 comes with it.
    EXPECT_EQ(goodbyes(), (std::vector<std::string>{
                              "c.onDisable", "c.onDestroy", "a1.onDisable", "a1.onDestroy", "a.onDisable",
                              "a.onDestroy", "a2.onDisable", "a2.onDestroy", "b.onDisable", "b.onDestroy"}));
    EXPECT_TRUE(world().roots().empty());
}

} // namespace
