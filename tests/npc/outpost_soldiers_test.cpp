// The Outpost's soldiers as the content builds them: a skeleton of drawn
// bones with the rifle in the right hand and the one capsule they are hit on,
// and the soldier controller posing each behaviour its own way.
#include "engine/engine.h"
#include "host/animation.h"
#include "host/physics.h"
#include "host/renderer.h"
#include "support/world_fixture.h"

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>

namespace {

// Sets the content directory, which the tests below need for loading the scene and for finding the
// controller by name.
testing_support::ContextOptions outpostOptions() {
    testing_support::ContextOptions o;
    o.content = testing_support::contentDir();
    return o;
}

class OutpostSoldiersTest : public testing_support::WorldTest {
protected:
    OutpostSoldiersTest() : WorldTest(outpostOptions()) {}
    // Looks the controller up on each call. The cast gives null for an asset of another type as
    // well as for a missing one, and the throw then fails the test, so callers can use the
    // reference without a check.
    const host::AnimatorController& soldier() {
        const auto* c = dynamic_cast<const host::AnimatorController*>(engine().assets().find("npc soldier"));
        if (!c) throw std::runtime_error("no npc soldier controller");
        return *c;
    }
};

// Searches depth first and counts the start itself, so asking for its own name gives it back. If a
// name occurs twice, the first in child order wins; null means that there is none.
const host::Transform* descendant(const host::Transform& t, std::string_view name) {
    if (t.gameObject().name() == name) return &t;
    for (const host::Transform* c : t.children())
        if (const host::Transform* found = descendant(*c, name)) return found;
    return nullptr;
}

using Pose = std::array<host::Quat, host::Animator::kBoneCount>;

// Compares bone by bone and keeps the largest angle, so a single bone that clearly differs is
// enough to tell two poses apart. Equal poses give 0.
float largestTurnApart(const Pose& a, const Pose& b) {
    float most = 0;
    for (size_t i = 0; i < a.size(); ++i)
        most = std::max(most, host::angle(a[i], b[i]));
    return most;
}

// Runs the same checks on five placed NPCs and the hunter template. The trace adds the path to a
// failure, and the fatal asserts stop the test before a null pointer is used.
TEST_F(OutpostSoldiersTest, EverySoldierIsDrawnBoneByBoneAndHitOnlyOnItsCapsule) {
    load("Outpost");
    step();
    int soldiers = 0;
    for (const char* path :
         {"NPCs/Guard", "NPCs/Patrol", "NPCs/Raider", "NPCs/Medic", "NPCs/Runner", "Templates/Hunter"}) {
        SCOPED_TRACE(path);
        host::GameObject& o = object(path);
        ++soldiers;
        const host::Transform* skeleton = o.transform().find("Model/root");
        ASSERT_NE(skeleton, nullptr);
        for (const char* bone : host::kSkeletonBones) {
            const host::Transform* b = descendant(*skeleton, bone);
            ASSERT_NE(b, nullptr) << bone;
            // The skeleton's top node is excused from having a renderer; each other bone must have
            // one.
            if (b != skeleton) {
                EXPECT_NE(b->gameObject().getComponent<host::Renderer>(), nullptr) << bone;
            }
        }
        // Unlike the search by name, the full path also fixes where the gun hangs: below the right
        // lower arm, so that it follows that arm in each pose.
        const host::Transform* gun = skeleton->find("pelvis/spine/upperarm_r/lowerarm_r/Gun");
        ASSERT_NE(gun, nullptr);
        EXPECT_NE(gun->gameObject().getComponent<host::Renderer>(), nullptr);
        // The visor shows where the soldier faces.
        const host::Transform* visor = skeleton->find("pelvis/spine/head/Visor");
        ASSERT_NE(visor, nullptr);
        // The dot product is how far the visor lies along the soldier's forward direction. With
        // forward at +Z, an offset of (0, 1.7, 0.1) gives 0.1 and passes; a visor at the back of
        // the head would give a negative number.
        EXPECT_GT(host::dot(visor->position() - o.transform().position(), o.transform().forward()), 0.05f);
        // Bones carry no colliders, so poses never move what shots hit.
        const auto colliders = o.getComponentsInChildren<host::Collider>(true);
        // Fatal, because the next line reads the first element.
        ASSERT_EQ(colliders.size(), 1u);
        EXPECT_EQ(&colliders[0]->gameObject(), &o);
    }
    EXPECT_EQ(soldiers, 6);
}

// Each case gets an animator of its own, so no parameter or half-finished transition carries over
// into the next pose.
TEST_F(OutpostSoldiersTest, EachBehaviourPosesTheSoldierItsOwnWayAndTheDeadLie) {
    load("Outpost");
    step();
    struct Case {
        const char* behaviour;
        std::function<void(host::Animator&)> set;
        // Steps between setting the parameters and reading the pose, which decide the moment that
        // is compared: 6 for the hit, 22 for the shot, 90 for the death.
        int frames;
    };
    const Case cases[] = {
        {"idle", [](host::Animator&) {}, 30},
        {"watch", [](host::Animator& a) { a.setBool("Watch", true); }, 30},
        {"walk",
         [](host::Animator& a) {
             a.setInteger("AnimState", 1);
             a.setFloat("Speed", 1);
         },
         30},
        {"run",
         [](host::Animator& a) {
             a.setInteger("AnimState", 2);
             a.setFloat("Speed", 1);
         },
         30},
        {"aim", [](host::Animator& a) { a.setBool("Aim", true); }, 30},
        // The rifle's kick, as the shot leaves.
        {"shoot",
         [](host::Animator& a) {
             a.setInteger("AnimState", 3);
             a.setTrigger("Attack");
         },
         22},
        {"hit", [](host::Animator& a) { a.setTrigger("Hit"); }, 6},
        {"death", [](host::Animator& a) { a.setBool("Dead", true); }, 90},
    };
    std::vector<Pose> poses;
    for (const Case& c : cases) {
        host::GameObject& o = world().createObject(std::string("Probe ") + c.behaviour);
        auto* a = o.addComponent<host::Animator>();
        a->controller = &soldier();
        // One step with untouched parameters, so that each case sets out from the controller's
        // starting state.
        step();
        c.set(*a);
        step(c.frames);
        poses.push_back(a->bonePose());
    }
    // The second index starts past the first, so each pair is compared once and no pose with
    // itself: 8 poses give 28 pairs. In each pair at least one bone must differ by more than 8
    // degrees.
    for (size_t i = 0; i < poses.size(); ++i)
        for (size_t j = i + 1; j < poses.size(); ++j)
            EXPECT_GT(largestTurnApart(poses[i], poses[j]), 8)
                << cases[i].behaviour << " / " << cases[j].behaviour;
    const size_t root = static_cast<size_t>(host::skeletonBone("root"));
    // Compares two booleans, so one line checks both directions: the root is tipped by more than
    // 60 degrees for the death, and is not for the other poses.
    for (size_t i = 0; i < poses.size(); ++i)
        EXPECT_EQ(host::angle(poses[i][root], host::Quat::identity()) > 60,
                  std::string(cases[i].behaviour) == "death")
            << cases[i].behaviour;
}

// The thigh's swing is in proportion to the speed up to 1 and then stays put. The stride's 24
// degrees become 12 at half speed and are still 24 at speed 3; the sprint's 45 become 22.5 at half
// speed.
TEST_F(OutpostSoldiersTest, StridesGrowWithSpeedUpToItsFullValue) {
    struct Case {
        const char* gait;
        float speed;
        float thighDegrees;
    } cases[] = {
        {"Stride", 0, 0}, {"Stride", 0.5f, 12},    {"Stride", 1, 24}, {"Stride", 3, 24},
        {"Sprint", 0, 0}, {"Sprint", 0.5f, 22.5f}, {"Sprint", 1, 45},
    };
    const size_t thigh = static_cast<size_t>(host::skeletonBone("thigh_l"));
    for (const Case& c : cases) {
        // No game object or world step is needed here: the gait is started by name and the pose is
        // read straight away.
        host::Animator a;
        a.setController(&soldier());
        a.setFloat("Speed", c.speed);
        a.play(c.gait, 1, 0);
        EXPECT_NEAR(host::angle(a.bonePose()[thigh], host::Quat::identity()), c.thighDegrees, 0.1f)
            << c.gait << " at " << c.speed;
    }
}

} // namespace
