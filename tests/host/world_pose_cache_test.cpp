// The cached world pose against one recomputed from the local values up the
// chain, bit for bit, after every kind of change to a warmed-up hierarchy.
#include "host/game_object.h"
#include "support/world_fixture.h"

#include <functional>
#include <string>
#include <vector>

using host::GameObject;
using host::Quat;
using host::Transform;
using host::Vec3;
using testing_support::WorldTest;

namespace {

// World-space values expected for one transform, worked out without reading its cached pose.
struct Pose {
    Vec3 position;
    Quat rotation;
    Vec3 scale;
};

// Lists a parent before its children, so walking the list backwards meets descendants before their
// ancestors.
void gather(Transform& t, std::vector<Transform*>& out) {
    out.push_back(&t);
    for (Transform* child : t.children())
        gather(*child, out);
}

// Recurses to the root and combines local values on the way back down. For A under Root, the scale
// is (2, 2, 2) times (1, 0.5, 1), which is (2, 1, 2); the local position (0, 1, 0) is scaled to
// (0, 2, 0), unchanged by Root's turn about Y, and lands at (1, 4, 3). Results are compared
// without a tolerance, so regrouping these products could change the rounding and fail the tests.
Pose recomputed(const Transform& t) {
    if (!t.parent()) return {t.localPosition(), t.localRotation(), t.localScale()};
    const Pose up = recomputed(*t.parent());
    return {up.position + up.rotation * host::scale(up.scale, t.localPosition()),
            up.rotation * t.localRotation(), host::scale(up.scale, t.localScale())};
}

// Root/A/B/C/D with a side branch A/S/T, and a second root Other/O.
constexpr const char* kScene = R"({"name": "poses", "objects": [
    {"name": "Root", "position": [1, 2, 3], "rotation": [0, 30, 0], "scale": [2, 2, 2], "children": [
        {"name": "A", "position": [0, 1, 0], "rotation": [10, 0, 5], "scale": [1, 0.5, 1], "children": [
            {"name": "B", "position": [2, 0, 0], "rotation": [0, 0, 45], "children": [
                {"name": "C", "position": [0, 0, 1.5], "rotation": [20, 40, 0], "scale": [0.9, 1.1, 1], "children": [
                    {"name": "D", "position": [0.25, -1, 0], "rotation": [0, -60, 10]}]}]},
            {"name": "S", "position": [-1, 0, 0], "children": [{"name": "T", "position": [0, 3, 0]}]}]}]},
    {"name": "Other", "position": [-5, 0, 2], "rotation": [0, 90, 0], "scale": [1, 3, 1], "children": [
        {"name": "O", "position": [1, 1, 1]}]}]})";

// The nine transforms of kScene, in an order that mixes parents and descendants. The paths hold
// for the scene as loaded, so warming has to come before a change that moves or destroys objects.
const std::vector<std::string> kPaths = {"Root",       "Root/A/B/C/D", "Root/A",  "Root/A/B/C", "Root/A/B",
                                         "Root/A/S/T", "Root/A/S",     "Other/O", "Other"};

using Finder = std::function<Transform&(const std::string&)>;

// One named change to the freshly loaded scene. It gets a finder and not ready-made references, so
// a path is looked up at the moment the change uses it.
struct Case {
    std::string name;
    std::function<void(host::World&, const Finder&)> change;
};

} // namespace

class WorldPoseCacheTest : public WorldTest {
protected:
    void SetUp() override {
        WorldTest::SetUp();
        load(kScene);
    }

    Transform& at(const std::string& path) { return object(path).transform(); }

    // Leaves first, so each read has to bring a stale chain above it up to date.
    void expectFresh(const std::string& when) {
        // Collected from the current roots and not from kPaths, so template copies and reparented
        // objects are checked too.
        std::vector<Transform*> all;
        for (GameObject* root : world().roots())
            gather(root->transform(), all);
        for (auto it = all.rbegin(); it != all.rend(); ++it) {
            const Transform& t = **it;
            // Uses the local getters and parent links, so working out the expected pose does not
            // read the world pose under test.
            const Pose want = recomputed(t);
            const std::string& name = t.gameObject().name();
            EXPECT_EQ(t.position(), want.position) << when << ": " << name;
            EXPECT_EQ(t.rotation(), want.rotation) << when << ": " << name;
            EXPECT_EQ(t.lossyScale(), want.scale) << when << ": " << name;
        }
    }

    // Fills the cache by reading world positions and dropping the results. Without this, a change
    // might find nothing cached and a missed invalidation could go unnoticed.
    void warm() {
        for (const std::string& path : kPaths)
            (void)at(path).position();
    }
};

TEST_F(WorldPoseCacheTest, LocalChangesAtEachLevelReachEveryDescendant) {
    const std::vector<std::string> chain = {"Root", "Root/A", "Root/A/B", "Root/A/B/C", "Root/A/B/C/D"};
    for (const std::string& path : chain) {
        warm();
        // Each change builds on the current value, so it really differs from what was cached, and
        // later levels are tested under ancestors that have already changed.
        at(path).setLocalPosition(at(path).localPosition() + Vec3(0.5f, -0.25f, 1));
        expectFresh("position of " + path);
        warm();
        at(path).setLocalRotation(at(path).localRotation() * Quat::euler(7, 11, 13));
        expectFresh("rotation of " + path);
        warm();
        at(path).setLocalScale(host::scale(at(path).localScale(), {1.5f, 0.5f, 2}));
        expectFresh("scale of " + path);
    }
}

TEST_F(WorldPoseCacheTest, ChangesBelowAStaleTransformAndReadsOfOnlyPartOfTheChain) {
    warm();
    at("Root/A/B/C").setLocalPosition({9, 9, 9});
    (void)at("Root/A/B/C").position(); // C fresh again, D still stale
    // C is fresh and D stale at this point, so the change to Root has to make C stale again as
    // well as reach D.
    at("Root").setLocalRotation(Quat::euler(0, 70, 0));
    at("Root/A/B").setLocalScale({3, 1, 1}); // below a stale transform
    (void)at("Root/A/S").rotation();
    // The read just before brought S up to date while B's branch was left stale, so A now changes
    // above one fresh child and one stale child.
    at("Root/A").setLocalPosition({0, -4, 0});
    expectFresh("interleaved");
}

TEST_F(WorldPoseCacheTest, EveryKindOfChangeLeavesTheCacheFresh) {
    const Finder find = [this](const std::string& path) -> Transform& { return at(path); };
    const std::vector<Case> cases = {
        {"world position",
         [](auto&, auto t) {
             t("Root/A/B").setPosition({4, 5, 6});
         }},
        {"world rotation", [](auto&, auto t) { t("Root/A/B").setRotation(Quat::euler(30, 60, 90)); }},
        {"euler angles",
         [](auto&, auto t) {
             t("Root/A").setEulerAngles({0, 45, 0});
         }},
        {"translate in self space",
         [](auto&, auto t) {
             t("Root/A").translate({1, 2, 3});
         }},
        {"translate in world space",
         [](auto&, auto t) {
             t("Root/A").translate({1, 2, 3}, host::Space::World);
         }},
        {"rotate in world space",
         [](auto&, auto t) {
             t("Root/A").rotate({0, 1, 0}, 33, host::Space::World);
         }},
        {"rotate around a point",
         [](auto&, auto t) {
             t("Root/A/B").rotateAround({1, 1, 1}, {0, 0, 1}, 50);
         }},
        {"look at", [](auto&, auto t) { t("Root/A").lookAt(t("Other/O")); }},
        {"reparent keeping the world pose", [](auto&, auto t) { t("Root/A/B").setParent(&t("Other/O")); }},
        {"reparent keeping the local pose",
         [](auto&, auto t) { t("Root/A/B").setParent(&t("Other/O"), false); }},
        {"to a root keeping the world pose", [](auto&, auto t) { t("Root/A/B").setParent(nullptr); }},
        {"to a root keeping the local pose", [](auto&, auto t) { t("Root/A/B").setParent(nullptr, false); }},
        {"a root under a leaf", [](auto&, auto t) { t("Other").setParent(&t("Root/A/B/C/D")); }},
        {"a root under a leaf, local pose kept",
         [](auto&, auto t) { t("Other").setParent(&t("Root/A/B/C/D"), false); }},
        {"refused cycle", [](auto&, auto t) { t("Root/A").setParent(&t("Root/A/B/C")); }},
        {"sibling moves",
         [](auto&, auto t) {
             t("Root/A/S").setAsFirstSibling();
             t("Other").setSiblingIndex(0);
             t("Root/A/B").setAsLastSibling();
         }},
        {"moved, then its old parent moved",
         [](auto&, auto t) {
             // Both references are taken before the move, because afterwards this path no longer
             // leads to C. C must then ignore B's new position and follow S's rotation.
             Transform& c = t("Root/A/B/C");
             Transform& b = t("Root/A/B");
             c.setParent(&t("Root/A/S"));
             b.setLocalPosition({-3, 0, 0});
             t("Root/A/S").setLocalRotation(Quat::euler(0, 0, 80));
         }},
        {"a destroyed parent", [](host::World& w, auto t) { w.destroy(t("Root/A/B").gameObject()); }},
        {"a child saved from its destroyed parent",
         [](host::World& w, auto t) {
             // B can still be found by path after the destroy call in the same frame, which leaves
             // time to move C out from under it before the step.
             w.destroy(t("Root/A/B").gameObject());
             t("Root/A/B/C").setParent(&t("Other"));
         }},
        {"a template copy under another parent",
         [](host::World& w, auto t) {
             GameObject& copy = w.instantiate(t("Root/A").gameObject(), &t("Other/O"));
             copy.transform().setLocalPosition({0, 0, 7});
         }},
        {"a placed template copy",
         [](host::World& w, auto t) {
             // The leaf's position is read before the copy is rescaled, so the new scale has a
             // cached chain to make stale.
             GameObject& copy = w.instantiate(t("Root").gameObject(), {3, 3, 3}, Quat::euler(0, 15, 0));
             (void)copy.transform().find("A/B/C/D")->position();
             copy.transform().setLocalScale({0.5f, 0.5f, 0.5f});
             t("Root").setLocalScale({4, 4, 4}); // the original moves, the copy must not follow
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading undoes the previous case's reparenting and destruction. The pose is checked
        // right after the change and again after a step, which also covers work left for the end
        // of the frame.
        load(kScene);
        warm();
        c.change(world(), find);
        expectFresh(c.name + ", same frame");
        step();
        expectFresh(c.name + ", next frame");
    }
}

TEST_F(WorldPoseCacheTest, TemplateCopiesStartWithTheOriginalsPose) {
    warm();
    GameObject& copy = world().instantiate(object("Root"));
    // The path is relative to the copy, so it starts at A and leaves Root out.
    const Transform* leaf = copy.transform().find("A/B/C/D");
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->position(), at("Root/A/B/C/D").position());
    EXPECT_EQ(leaf->rotation(), at("Root/A/B/C/D").rotation());
}

TEST_F(WorldPoseCacheTest, PhysicsWriteBackUnderAMovingParent) {
    load(R"({"name": "fall", "objects": [
        {"name": "Carrier", "position": [0, 10, 0], "rotation": [0, 30, 0], "children": [
            {"name": "Ball", "position": [1, 0, 0], "components": [
                {"type": "SphereCollider"}, {"type": "Rigidbody"}], "children": [{"name": "Tip", "position": [0, 1, 0]}]}]}]})");
    for (int frame = 0; frame < 5; ++frame) {
        // The carrier moves and Tip's pose is cached before the step, so when physics moves Ball,
        // Tip holds a pose that must be renewed.
        at("Carrier").translate({0.1f, 0, 0});
        (void)at("Carrier/Ball/Tip").position();
        step();
        expectFresh("frame " + std::to_string(frame));
    }
    // Ball starts at height 10, level with its carrier, which moves sideways. A lower height shows
    // that physics did write to the transform; otherwise the checks in the loop could pass without
    // testing that.
    EXPECT_LT(at("Carrier/Ball").position().y, 10.0f) << "the body fell";
}
