// The registry refuses a name given twice, and a kind knows its ancestry without an instance.
#include "support/world_fixture.h"

#include "host/physics.h"
#include "host/reflect.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Has no TRIFORM_COMPONENT line, unlike the two kinds below. It serves as the type of
// PartHolder::part, so checking that reference needs a base kind that is not registered here.
class CountedBase : public host::Component {};

// Counts the instances made, so a load that makes more than it builds shows up.
class CountedPart : public CountedBase {
public:
    CountedPart() { ++made(); }
    // Copies are left out of the count on purpose; only the default constructor adds to made().
    CountedPart(const CountedPart& o) : CountedBase(o) {}
    // The counter is shared by the whole program and never reset, so tests take its value first
    // and compare against that. Being a local static, it is ready at its first use, even during
    // static initialisation.
    static int& made() {
        static int n = 0;
        return n;
    }
};

class PartHolder : public host::Component {
public:
    // Typed as the base, so a scene may point it at an object carrying any kind derived from
    // CountedBase, such as CountedPart.
    host::Ref<CountedBase> part;
    static void reflect(host::TypeBuilder<PartHolder>& t) { t.field("part", &PartHolder::part); }
};

class Impostor : public host::Component {};

} // namespace

// Registers the kinds under the names that the scenes below give as "type".
TRIFORM_COMPONENT(CountedPart)
TRIFORM_COMPONENT(PartHolder)

TEST(Registry, AKindIsOfItsOwnKindAndOfEveryBase) {
    using host::typeInfo;
    struct Case {
        const host::TypeInfo& kind;
        const host::TypeInfo& base;
        bool expected;
    } cases[] = {
        {typeInfo<host::BoxCollider>(), typeInfo<host::BoxCollider>(), true},
        {typeInfo<host::BoxCollider>(), typeInfo<host::Collider>(), true},
        {typeInfo<CountedPart>(), typeInfo<CountedBase>(), true},
        {typeInfo<host::Collider>(), typeInfo<host::BoxCollider>(), false}, // a base is not its derived kind
        {typeInfo<host::BoxCollider>(), typeInfo<host::SphereCollider>(), false}, // siblings
        {typeInfo<host::Rigidbody>(), typeInfo<host::Collider>(), false},
    };
    const int before = CountedPart::made();
    for (const Case& c : cases)
        EXPECT_EQ(c.kind.isKindOf(c.base), c.expected) << c.kind.name << " of " << c.base.name;
    EXPECT_EQ(CountedPart::made(), before);
}

TEST(Registry, ANameTakenByAnotherKindIsRefusedNamingBothFiles) {
    host::TypeInfo impostor;
    impostor.name = "Rigidbody";
    impostor.source = "impostor.cpp";
    const host::TypeInfo* registered = host::findType("Rigidbody");
    ASSERT_NE(registered, nullptr);
    try {
        host::registerType(impostor);
        FAIL() << "registered";
    } catch (const host::RegistryError& e) {
        EXPECT_STREQ(e.what(), ("two component kinds are registered as \"Rigidbody\": in " +
                                std::string(registered->source) + " and in impostor.cpp")
                                   .c_str());
    }
    // A refused registration must leave the registry as it was, with the name still leading to the
    // first TypeInfo.
    EXPECT_EQ(host::findType("Rigidbody"), registered);
}

TEST(RegistryDeathTest, AClashingRegistrationEndsTheProgramBeforeItRuns) {
    // In this style the child process runs the test program anew up to the statement under test,
    // instead of going on from a fork of this one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char* what;
        const host::TypeInfo& kind;
        const char* name;
        const char* message;
    } cases[] = {
        {"another kind under a taken name", host::typeInfo<Impostor>(), "Rigidbody",
         "two component kinds are registered as \"Rigidbody\": in [^ ]*physics_components.cpp and in "
         "clash.cpp"},
        {"a kind under a second name", host::typeInfo<host::BoxCollider>(), "Box",
         "one component kind is registered twice: as \"BoxCollider\" in [^ ]*physics_components.cpp and "
         "as \"Box\" in clash.cpp"},
    };
    // The call runs in a child process, so the registry of this one stays untouched. The messages
    // are regular expressions: "[^ ]*" stands for whatever folder comes before the file name.
    for (const Case& c : cases)
        EXPECT_EXIT(host::detail::registerNamed(c.kind, c.name, "clash.cpp"),
                    ::testing::ExitedWithCode(EXIT_FAILURE), c.message)
            << c.what;
}

TEST(RegistryScene, AReferenceToABaseKindIsCheckedWithoutMakingAnInstance) {
    // The target's components are read before the reference in one order and after it in the other.
    const char* scenes[] = {
        R"({"name": "t", "objects": [
            {"name": "Part", "components": [{"type": "CountedPart"}]},
            {"name": "Holder", "components": [{"type": "PartHolder", "part": "Part"}]}]})",
        R"({"name": "t", "objects": [
            {"name": "Holder", "components": [{"type": "PartHolder", "part": "Part"}]},
            {"name": "Part", "components": [{"type": "CountedPart"}]}]})",
    };
    // A new context for each order, so that no object of the first scene can satisfy the reference
    // in the second.
    for (const char* scene : scenes) {
        testing_support::TestContext e;
        const int before = CountedPart::made();
        e.load(scene);
        // One instance is the part itself. A higher count would mean that the loader had made
        // another just to learn whether CountedPart is a CountedBase.
        EXPECT_EQ(CountedPart::made(), before + 1) << "only the built part is made\n" << scene;
        host::GameObject* holder = e.world().findPath("Holder");
        host::GameObject* part = e.world().findPath("Part");
        ASSERT_TRUE(holder && part);
        EXPECT_EQ(holder->getComponent<PartHolder>()->part.get(), part->getComponent<CountedPart>());
    }
}

TEST(RegistryScene, AReferenceToAnObjectWithoutTheKindIsRefused) {
    testing_support::TestContext e;
    try {
        e.load(R"({"name": "t", "objects": [
            {"name": "Part", "components": [{"type": "Rigidbody"}]},
            {"name": "Holder", "components": [{"type": "PartHolder", "part": "Part"}]}]})");
        FAIL() << "loaded";
    } catch (const std::exception& error) {
        EXPECT_NE(std::string(error.what()).find(":3:78: \"Part\" has no "), std::string::npos)
            << error.what();
    }
}
