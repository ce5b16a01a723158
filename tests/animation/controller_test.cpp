/*
 * Checks how animator controllers are read from JSON, how their names are resolved to indices and
 * how faulty definitions are refused. Most loader tests go through load(), which parses a text and
 * registers the result in an Assets under the key "c", or through loadError(), which turns the
 * expected ContentError into its message. Because messages carry line and column, the layout of
 * the JSON literals is part of the expectations. Controllers built in code are held to similar
 * rules but fail with std::invalid_argument. The last test takes the longer path, from files in a
 * content folder through engine::Content.
 */
#include "controller_builders.h"
#include "engine/animation/controller_loader.h"
#include "engine/content/content.h"
#include "engine/content/content_error.h"
#include "host/animation.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

using namespace anim_test;

namespace {

// The reference points at the controller held by assets, so the caller has to keep that object
// alive while using it. The parsed document ends with this call.
const host::AnimatorController& load(host::Assets& assets, const std::string& text) {
    const engine::json::Document v = engine::json::parse(text);
    engine::addAnimatorController(assets, "c", v, "assets.json");
    return *assets.find<host::AnimatorController>("c");
}

// A text that loads without complaint gives "no error", which then shows up as a plain mismatch.
// Exceptions of other types pass through and fail the test.
std::string loadError(const std::string& text) {
    host::Assets assets;
    try {
        load(assets, text);
    } catch (const engine::ContentError& e) {
        return e.what();
    }
    return "no error";
}

} // namespace

TEST(ControllerLoader, ReadsAFullDefinition) {
    host::Assets assets;
    const auto& c = load(assets, R"({"name": "c",
      "parameters": [{"name": "Forward", "type": "float", "default": 0.5}, {"name": "Mode", "type": "int", "default": 2},
                     {"name": "On", "type": "bool", "default": true}, {"name": "Go", "type": "trigger"}],
      "layers": [{"name": "Base", "default": "Move.Run",
                  "states": [{"name": "Idle"},
                             {"name": "Move.Run", "tag": "Move", "length": 2, "loop": true, "speed": 1.5,
                              "rootMotion": {"velocity": [0, 0, 3], "velocityScale": "Forward", "turnRate": 45}}],
                  "transitions": [{"to": "Idle", "duration": 0.2, "conditions": [{"parameter": "Go"}]},
                                  {"from": "Idle", "to": "Move.Run", "exitTime": 0.75,
                                   "conditions": [{"parameter": "Mode", "mode": "equals", "threshold": 2}]}]},
                 {"name": "Feet", "weight": 0, "ik": true, "states": [{"name": "Still"}]}]})");

    // The sizes are asserted before indexing, so a short list ends the test instead of being read
    // past its end.
    ASSERT_EQ(c.parameters().size(), 4u);
    // Defaults are held as floats whatever the parameter's type: the int 2 becomes 2.0 and true
    // becomes 1.0.
    EXPECT_FLOAT_EQ(c.parameters()[0].defaultValue, 0.5f);
    EXPECT_FLOAT_EQ(c.parameters()[1].defaultValue, 2.0f);
    EXPECT_FLOAT_EQ(c.parameters()[2].defaultValue, 1.0f);
    EXPECT_EQ(c.parameters()[3].type, AnimatorParameterType::Trigger);
    ASSERT_EQ(c.layers().size(), 2u);
    EXPECT_TRUE(c.layers()[1].ik);
    EXPECT_FLOAT_EQ(c.layers()[1].weight, 0.0f);
    const host::AnimatorState& run = c.layers()[0].states[1];
    EXPECT_EQ(run.tag, "Move");
    EXPECT_FLOAT_EQ(run.length, 2.0f);
    EXPECT_FLOAT_EQ(run.speed, 1.5f);
    EXPECT_FLOAT_EQ(run.rootMotion.velocity.z, 3.0f);
    EXPECT_FLOAT_EQ(run.rootMotion.turnRate, 45.0f);

    // The resolved layer holds indices in place of names. The default "Move.Run" is state 1, and
    // "Forward" is parameter 0. A -1 stands for something left out: the first transition gives no
    // "from", and the motion names no turn scale. A condition without a "mode" is read as If.
    const auto& r = c.resolved(0);
    EXPECT_EQ(r.defaultState, 1);
    ASSERT_EQ(r.transitions.size(), 2u);
    EXPECT_EQ(r.transitions[0].from, -1);
    EXPECT_EQ(r.transitions[0].conditions[0].mode, AnimatorConditionMode::If);
    EXPECT_EQ(r.transitions[1].from, 0);
    EXPECT_FLOAT_EQ(*r.transitions[1].exitTime, 0.75f);
    EXPECT_EQ(r.motion[1].velocityScale, 0);
    EXPECT_EQ(r.motion[1].turnScale, -1);
    // A state answers to its full dotted name and also to the part after the dot; an unknown name
    // gives -1.
    EXPECT_EQ(c.stateIndex(0, "Run"), 1);
    EXPECT_EQ(c.stateIndex(0, "Move.Run"), 1);
    EXPECT_EQ(c.stateIndex(0, "Walk"), -1);
}

TEST(ControllerLoader, ABareNameIsAnEmptyController) {
    host::Assets assets;
    // The JSON here is just a quoted string. The controller is still found under "c", the key
    // given to the loader, not under the name in the text.
    const auto& c = load(assets, R"("timer warning")");
    EXPECT_TRUE(c.layers().empty());
    EXPECT_TRUE(c.parameters().empty());
}

TEST(ControllerLoader, EveryFaultNamesItsSpot) {
    const std::string head =
        R"({"name": "c", "parameters": [{"name": "F", "type": "float"}, {"name": "B", "type": "bool"}],
"layers": [{"name": "Base", "states": [{"name": "A"}, {"name": "B"}],
)";
    // A fault is placed at the value concerned: "Nope" starts at column 58 of its tail, and the
    // unknown key "blend" is reported at its value in column 53. A transition lacking both
    // condition and exit time has no such value, so its opening brace at 17 is named.
    struct Case {
        const char* tail;
        const char* expected;
    } cases[] = {
        {R"("transitions": [{"to": "B", "conditions": [{"parameter": "Nope"}]}]}]})",
         "assets.json:3:58: no parameter \"Nope\""},
        {R"("transitions": [{"from": "A", "to": "Z", "exitTime": 1}]}]})",
         "assets.json:3:37: layer \"Base\" has no state \"Z\""},
        {R"("transitions": [{"from": "A", "to": "B", "exitTime": "late"}]}]})",
         "assets.json:3:54: \"exitTime\" must be a number, not a string"},
        {R"("transitions": [{"to": "B", "conditions": [{"parameter": "F", "mode": "if"}]}]}]})",
         "assets.json:3:71: parameter \"F\" cannot be tested with \"if\""},
        {R"("transitions": [{"to": "B", "conditions": [{"parameter": "B", "mode": "greater"}]}]}]})",
         "assets.json:3:71: parameter \"B\" cannot be tested with \"greater\""},
        {R"("transitions": [{"to": "B"}]}]})",
         "assets.json:3:17: a transition needs a condition or an exit time"},
        {R"("transitions": [{"to": "B", "exitTime": 1, "blend": 2}]}]})",
         "assets.json:3:53: unknown key \"blend\""},
        {R"("default": "Q"}]})", "assets.json:3:12: layer \"Base\" has no state \"Q\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(loadError(head + c.tail), c.expected) << c.tail;

    EXPECT_EQ(loadError(R"({"parameters": [{"name": "X", "type": "vector"}]})"),
              "assets.json:1:39: unknown parameter type \"vector\" (float, int, bool or trigger)");
    EXPECT_EQ(loadError(R"({"parameters": [{"name": "X", "type": "int", "default": 0.5}]})"),
              "assets.json:1:57: the default of \"X\" does not fit its type");
    // Of two equal names the second is the one reported: column 56 is where the later "X" stands.
    EXPECT_EQ(loadError(R"({"parameters": [{"name": "X", "type": "int"}, {"name": "X", "type": "bool"}]})"),
              "assets.json:1:56: parameter \"X\" is defined twice");
    // The parameter exists but is an int, which gives a different message from the misspelt name
    // in the next check.
    EXPECT_EQ(loadError(R"({"parameters": [{"name": "I", "type": "int"}], "layers": [{"states": [{"name": "A",
"rootMotion": {"velocityScale": "I"}}]}]})"),
              "assets.json:2:33: \"I\" is not a float parameter");
    EXPECT_EQ(
        loadError(R"({"parameters": [{"name": "Turn", "type": "float"}], "layers": [{"states": [{"name": "A",
"rootMotion": {"turnScale": "Trun"}}]}]})"),
        "assets.json:2:29: no parameter \"Trun\"");
    EXPECT_EQ(loadError(R"({"layers": [{"states": [{"name": "A", "length": 0}]}]})"),
              "assets.json:1:49: a state length must be positive");
    EXPECT_EQ(loadError(R"({"layers": [{"states": [{"name": "A"}, {"name": "A"}]}]})"),
              "assets.json:1:49: state \"A\" is defined twice");
}

TEST(AnimatorController, CodeBuiltDefinitionsAreCheckedToo) {
    // The controller is constructed inside this call, so that EXPECT_THROW sees what the
    // constructor throws.
    auto make = [](host::AnimatorControllerDefinition d) {
        return host::AnimatorController("c", std::move(d));
    };
    EXPECT_THROW(make({{}, {layer({state("A")}, {transition("A", "B", {})})}}), std::invalid_argument);
    EXPECT_THROW(make({{}, {layer({state("A"), state("B")}, {transition("A", "B", {{"X"}})})}}),
                 std::invalid_argument);
    EXPECT_THROW(
        make({{param("F", AnimatorParameterType::Float)},
              {layer({state("A"), state("B")}, {transition("A", "B", {{"F", AnimatorConditionMode::If}})})}}),
        std::invalid_argument);
    // Both states exist here, so what is refused is a transition that nothing could ever set off.
    EXPECT_THROW(make({{}, {layer({state("A"), state("B")}, {transition("A", "B")})}}),
                 std::invalid_argument);
    EXPECT_THROW(make({{}, {layer({state("A", 0)})}}), std::invalid_argument);
}

TEST(ControllerLoader, ContentAssetsHoldInlineControllers) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TRIFORM_BINARY_DIR) / "animation_content_test";
    // Clears what a run that stopped halfway may have left, since the removal at the end is
    // skipped when an assertion returns early.
    fs::remove_all(root);
    fs::create_directories(root / "scenes");
    // The stream is a temporary that closes at the end of the statement, so the text is on disk
    // before the content is opened.
    auto write = [&](const fs::path& p, const std::string& text) { std::ofstream(root / p) << text; };
    write("content.json", R"({"bootstrap": "S"})");
    write(
        "scenes/S.json",
        R"({"name": "S", "objects": [{"name": "o", "components": [{"type": "Animator", "controller": "walker"}]}]})");
    // The list mixes both forms: a bare name for an empty controller and an object with the full
    // definition.
    write("assets.json", R"({"animatorControllers": ["blank",
        {"name": "walker", "layers": [{"states": [{"name": "Walk", "loop": true}]}]}]})");
    auto content = engine::Content::open(root);
    const auto* walker = content->assets()->find<host::AnimatorController>("walker");
    ASSERT_NE(walker, nullptr);
    EXPECT_EQ(walker->layers()[0].states[0].name, "Walk");
    EXPECT_NE(content->assets()->find<host::AnimatorController>("blank"), nullptr);

    // Replaces the first version of the file. The layer has no name, so the message quotes an
    // empty one, and 2:75 is where "Run" starts.
    write("assets.json", R"({"animatorControllers": [
  {"name": "walker", "layers": [{"states": [{"name": "Walk"}], "default": "Run"}]}]})");
    try {
        engine::Content::open(root);
        FAIL() << "expected a content error";
    } catch (const engine::ContentError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (root / "assets.json").string() + ":2:75: layer \"\" has no state \"Run\"");
    }
    fs::remove_all(root);
}
