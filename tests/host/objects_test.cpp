/*
 * Checks object lifetime, template copies, weak handles and parenting in a live world. Objects
 * come from inline JSON or are created directly, and step() runs the frame whose end completes a
 * requested destruction. Probe components supply references to follow and journal lines to
 * inspect.
 */
#include "probe_component.h"
#include "support/world_fixture.h"

using testing_support::WorldTest;

class ObjectsTest : public WorldTest {
protected:
    // The journal is static and outlasts a test, so the fixture is given a callback that clears
    // it.
    ObjectsTest() : WorldTest({.resets = {[] { Journal::lines().clear(); }}}) {}
};

TEST_F(ObjectsTest, DestructionTakesEffectAtTheEndOfTheFrame) {
    load(
        R"({"name": "t", "objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Probe"}]}]}]})");
    // Weak handles can still be tested once the objects are gone, which plain references could
    // not.
    host::Ref<host::GameObject> a = &object("A");
    host::Ref<host::GameObject> b = &object("A/B");
    world().destroy(*a);
    EXPECT_TRUE(a && b) << "still there until the frame ends";
    EXPECT_TRUE(a->destroying());
    step();
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    // Only B carries a Probe, with the default label "p", so this line shows that destroying A
    // reached its child's component.
    EXPECT_EQ(Journal::lines().back(), "p.onDestroy");
    EXPECT_EQ(world().findPath("A"), nullptr);
}

TEST_F(ObjectsTest, TemplateCopiesRemapInnerReferencesAndKeepOuterOnes) {
    load(R"({"name": "t", "objects": [
        {"name": "Outside"},
        {"name": "Template", "active": false, "children": [
            {"name": "Part", "components": [{"type": "Probe", "label": "inner", "other": "Template"}]},
            {"name": "Link", "components": [{"type": "Probe", "label": "outer", "other": "Outside"}]}
        ]}]})");
    // "Part" refers to the template's root, so its copy must refer to the new root. "Outside" is
    // not in the copied tree, so that reference must stay as it is.
    host::GameObject& copy =
        world().instantiate(object("Template"), host::Vec3(1, 2, 3), host::Quat::identity());
    copy.setActive(true);
    Probe* inner = copy.transform().find("Part")->gameObject().getComponent<Probe>();
    Probe* outer = copy.transform().find("Link")->gameObject().getComponent<Probe>();
    EXPECT_EQ(inner->other.get(), &copy);
    EXPECT_EQ(outer->other.get(), &object("Outside"));
    EXPECT_EQ(inner->label, "inner");
    EXPECT_EQ(copy.transform().position(), host::Vec3(1, 2, 3));
    EXPECT_FALSE(object("Template").activeSelf()) << "the template itself is untouched";
}

TEST_F(ObjectsTest, WeakHandlesEmptyWhenTheTargetGoesAndStayEmptyWhenTheSlotIsReused) {
    host::GameObject& a = world().createObject("A");
    host::Ref<host::GameObject> ref = &a;
    world().destroy(a);
    step();
    // A new object may take the freed slot; a handle that compared slots alone would then find B.
    world().createObject("B");
    EXPECT_FALSE(ref);
}

TEST_F(ObjectsTest, ParentingWithAndWithoutKeepingTheWorldPose) {
    host::GameObject& parent = world().createObject("P");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setRotation(host::Quat::euler(0, 90, 0));
    host::GameObject& child = world().createObject("C");
    child.transform().setPosition({0, 0, 5});
    child.transform().setParent(&parent.transform(), true);
    EXPECT_NEAR(host::distance(child.transform().position(), {0, 0, 5}), 0, 1e-4f);
    // Detaching with the world pose kept leaves C at (0, 0, 5), which the next call takes as its
    // local offset. The parent's 90 degree turn makes that (5, 0, 0), and its position adds 10 to
    // X.
    child.transform().setParent(nullptr, true);
    child.transform().setParent(&parent.transform(), false);
    // The same local offset now sits behind the parent's turn: +Z becomes +X.
    EXPECT_NEAR(host::distance(child.transform().position(), {15, 0, 0}), 0, 1e-4f);
    parent.setActive(false);
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    EXPECT_EQ(world().find("C"), nullptr) << "find sees active objects only";
    // Lookup by path still reaches the child under an inactive parent.
    EXPECT_EQ(world().findPath("P/C"), &child);
}
