/*
 * Builds animator controller definitions as plain data for the hero tests, one function for each
 * of the ground, climb, swim and fly modes. Each function declares its parameters, fills a
 * LayerBuilder with states and then transitions, and copies the finished layer into the
 * definition. Transitions refer to states and parameters by string, so a renamed state or flag has
 * to be changed in the tests that compare those strings as well. Transitions are stored in call
 * order, and where two from the same state can hold at once the more specific one is added first.
 */
#pragma once
// The hero's four animator controllers, built in code: every parameter, state
// name and tag the hero uses, with root motion at walking-pace speeds. Root
// motion speeds below are what the animator delivers at the hero's playback
// speed (1.2), before the hero's own factor.
#include "host/animator_controller.h"

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace hero_test {

// Clip lengths given to state() are not corrected for this factor, while root motion speeds are. A
// length of 0.6 therefore plays in 0.6 / 1.2 = 0.5 s, which is the time the tests count with.
inline constexpr float kPlayback = 1.2f;
inline constexpr float kMoveSpeed = 2.5f;
inline constexpr float kWalkSpeed = 1.0f;
inline constexpr float kSneakSpeed = 0.8f;
inline constexpr float kSprintSpeed = 4.5f;

using host::AnimatorConditionMode;
using host::AnimatorParameterType;

inline host::AnimatorCondition on(std::string p) { return {std::move(p), AnimatorConditionMode::If, 0}; }
inline host::AnimatorCondition off(std::string p) { return {std::move(p), AnimatorConditionMode::IfNot, 0}; }
inline host::AnimatorCondition equals(std::string p, float v) {
    return {std::move(p), AnimatorConditionMode::Equals, v};
}

// Collects one layer through chained calls: each method appends to the layer and returns the
// builder itself. Names are not checked against the states already added, so a misspelt one goes
// unnoticed here.
struct LayerBuilder {
    host::AnimatorLayer layer;

    LayerBuilder& state(std::string name, std::string tag, float length, bool loop, host::Vec3 velocity = {},
                        std::string scale = {}) {
        host::AnimatorState s;
        s.name = std::move(name);
        s.tag = std::move(tag);
        s.length = length;
        s.loop = loop;
        // Divided by the playback speed so that playing at 1.2 brings it back: 2.5 is stored as
        // about 2.08 and delivered as 2.5.
        s.rootMotion.velocity = velocity * (1.0f / kPlayback);
        // Names a float parameter, not a number. The locomotion states pass AxisY, which ties
        // their speed to the forward input; evades pass nothing and keep a fixed speed.
        s.rootMotion.velocityScale = std::move(scale);
        layer.states.push_back(std::move(s));
        return *this;
    }
    // Sets no exit time, so the conditions alone decide when the transition is taken. The duration
    // is the blend time, 0.1 unless given.
    LayerBuilder& go(std::string from, std::string to, std::vector<host::AnimatorCondition> conditions,
                     float duration = 0.1f) {
        host::AnimatorTransition t;
        t.from = std::move(from);
        t.to = std::move(to);
        t.conditions = std::move(conditions);
        t.duration = duration;
        layer.transitions.push_back(std::move(t));
        return *this;
    }
    // At the end of `from`'s play-through (or at `exit` of it), when the conditions hold then.
    LayerBuilder& after(std::string from, std::string to, float exit = 1,
                        std::vector<host::AnimatorCondition> conditions = {}, float duration = 0.1f) {
        go(std::move(from), std::move(to), std::move(conditions), duration);
        // Amends the transition that go() has just appended, so nothing may be added between the
        // two lines. The value is a fraction of the play-through: 0.9 of a 0.5 s blow is 0.45 s.
        layer.transitions.back().exitTime = exit;
        return *this;
    }
};

inline std::vector<host::AnimatorParameter> params(std::initializer_list<const char*> floats,
                                                   std::initializer_list<const char*> ints,
                                                   std::initializer_list<const char*> bools) {
    // Floats come first, then ints, then bools, and each starts at 0. A parameter that needs
    // another default has to be changed afterwards, as baseController() does for CanLand.
    std::vector<host::AnimatorParameter> out;
    for (const char* n : floats)
        out.push_back({n, AnimatorParameterType::Float, 0});
    for (const char* n : ints)
        out.push_back({n, AnimatorParameterType::Int, 0});
    for (const char* n : bools)
        out.push_back({n, AnimatorParameterType::Bool, 0});
    return out;
}

inline host::AnimatorLayer ikLayer(std::string name) {
    LayerBuilder l;
    l.layer.name = std::move(name);
    l.layer.ik = true;
    // The state's name is built from the layer's, so the name must be set before this line: "Feet"
    // gives "Feet.Idle". With a single looping state and no transitions, the layer exists for its
    // ik flag.
    l.state(l.layer.name + ".Idle", "", 1, true);
    return l.layer;
}

// Ground, combat and ragdoll.
inline host::AnimatorControllerDefinition baseController() {
    host::AnimatorControllerDefinition def;
    // The names from Climb to CornerR drive no transition in this controller; climbController()
    // declares the same eleven.
    def.parameters = params(
        {"AxisX", "AxisY", "MouseX", "WaterLevel"}, {"RandomM"},
        {"Grounded",   "Jump",      "CanLand",        "Balancing", "Walking",  "Sprinting", "Sneaking",
         "Dance",      "Pull",      "Push",           "Throw",     "Attack1",  "Attack2",   "Evade_F",
         "Evade_B",    "Evade_L",   "Evade_R",        "StandUp",   "WallRunL", "WallRunR",  "WallRunUp",
         "WallLow",    "WallHigh",  "Sword",          "Bow",       "Rifle",    "Pistol",    "Climb",
         "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",       "Overhang", "WallClimb", "HangL",
         "HangR",      "CornerL",   "CornerR"});
    // With CanLand up, a fall that reaches the ground plays Jump.Land; with it down, the same fall
    // blends straight into MoveTree.Move.
    for (auto& p : def.parameters)
        if (p.name == "CanLand") p.defaultValue = 1;

    const std::string move = "MoveTree.Move";
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.layer.defaultState = move;
    // Tags group states that are handled alike: both punches and all three left slashes carry
    // Attack1, both kicks and the right slashes Attack2. Evade.Recover_F is the exception among
    // the evades, tagged Evade_F instead of Evade, so a check for the Evade tag ends before the
    // recovery does.
    l.state(move, "MoveTree", 1, true, {0, 0, kMoveSpeed}, "AxisY")
        .state("WalkTree.TreeW", "WalkTree", 1, true, {0, 0, kWalkSpeed}, "AxisY")
        .state("SprintTree.TreeS", "SprintTree", 1, true, {0, 0, kSprintSpeed}, "AxisY")
        .state("SneakTree.TreeSn", "SneakTree", 1, true, {0, 0, kSneakSpeed}, "AxisY")
        .state("Jump.Jump", "Jump", 0.5f, false, {0, 0, kMoveSpeed}, "AxisY")
        .state("Jump.LedgeJump", "LedgeJump", 0.6f, false, {0, 1.5f, 1.5f})
        .state("Jump.Fall", "Fall", 2.5f, true, {0, 0, kMoveSpeed}, "AxisY")
        .state("Jump.Land", "Land", 0.3f, false)
        .state("Dance.Dance1", "Dance", 2, false)
        .state("Dance.Dance2", "Dance", 2, false)
        .state("Dance.Dance3", "Dance", 2, false)
        .state("Action.Pull", "Action", 1, false)
        .state("Action.Push", "Action", 1, false)
        .state("Action.Throw", "Action", 1, false)
        .state("PunchCombo.Punch1", "Attack1", 0.6f, false)
        .state("PunchCombo.Punch2", "Attack1", 0.6f, false)
        .state("KickCombo.Kick1", "Attack2", 0.7f, false)
        .state("KickCombo.Kick2", "Attack2", 0.7f, false)
        .state("SwordCombo_L.slash1", "Attack1", 0.6f, false)
        .state("SwordCombo_L.slash2", "Attack1", 0.6f, false)
        .state("SwordCombo_L.slash2.5", "Attack1", 0.8f, false)
        .state("SwordCombo_R.slash3", "Attack2", 0.6f, false)
        .state("SwordCombo_R.slash4", "Attack2", 0.6f, false)
        .state("SwordCombo_R.slash5", "Attack2", 0.8f, false)
        .state("Shoot.Bow", "Shoot", 0.5f, true)
        .state("Shoot.Rifle", "Shoot", 0.2f, true)
        .state("Shoot.Pistol", "Shoot", 0.3f, true)
        .state("Evade.Evade_F", "Evade", 0.5f, false, {0, 0, 4})
        .state("Evade.Recover_F", "Evade_F", 0.2f, false)
        .state("Evade.Evade_B", "Evade", 0.5f, false, {0, 0, -3})
        .state("Evade.Evade_L", "Evade", 0.5f, false, {-3, 0, 0})
        .state("Evade.Evade_R", "Evade", 0.5f, false, {3, 0, 0})
        .state("WallRun.RunL", "WallRun", 0.5f, true)
        .state("WallRun.RunR", "WallRun", 0.5f, true)
        .state("WallRun.RunUp", "WallRun", 0.5f, true)
        .state("StandUp.StandUp", "StandUp", 1.5f, false);

    l.go("", "StandUp.StandUp", {on("StandUp")});
    // Used twice: to list the states that share the ground exits, and to link each gait with
    // MoveTree.Move. A gait added here gets both, but still needs its own state and parameter.
    const std::vector<std::pair<std::string, std::string>> gaits = {
        {"WalkTree.TreeW", "Walking"}, {"SprintTree.TreeS", "Sprinting"}, {"SneakTree.TreeSn", "Sneaking"}};
    std::vector<std::string> locomotion = {move};
    for (const auto& g : gaits)
        locomotion.push_back(g.first);
    // Gives the four ground states the same exits, so an action can start from any gait. Dances
    // also need RandomM at 1, 2 or 3; at its default of 0 the Dance flag starts nothing.
    for (const std::string& from : locomotion) {
        // Order matters in this chain. With Jump and WallLow both up, the plain jump's condition
        // holds too, so the ledge jump is listed ahead of it. In the same way the sword, bow,
        // rifle and pistol entries precede the bare punch, and the right-hand sword entry precedes
        // the kick.
        l.go(from, "Jump.LedgeJump", {on("Jump"), on("WallLow")}, 0.05f)
            .go(from, "Jump.Jump", {on("Jump")}, 0.05f)
            .go(from, "Jump.Fall", {off("Grounded")}, 0.15f)
            .go(from, "Evade.Evade_F", {on("Evade_F")}, 0.05f)
            .go(from, "Evade.Evade_B", {on("Evade_B")}, 0.05f)
            .go(from, "Evade.Evade_L", {on("Evade_L")}, 0.05f)
            .go(from, "Evade.Evade_R", {on("Evade_R")}, 0.05f)
            .go(from, "SwordCombo_L.slash1", {on("Attack1"), on("Sword")}, 0.05f)
            .go(from, "Shoot.Bow", {on("Attack1"), on("Bow")}, 0.05f)
            .go(from, "Shoot.Rifle", {on("Attack1"), on("Rifle")}, 0.05f)
            .go(from, "Shoot.Pistol", {on("Attack1"), on("Pistol")}, 0.05f)
            .go(from, "PunchCombo.Punch1", {on("Attack1")}, 0.05f)
            .go(from, "SwordCombo_R.slash3", {on("Attack2"), on("Sword")}, 0.05f)
            .go(from, "KickCombo.Kick1", {on("Attack2")}, 0.05f)
            .go(from, "Dance.Dance1", {on("Dance"), equals("RandomM", 1)})
            .go(from, "Dance.Dance2", {on("Dance"), equals("RandomM", 2)})
            .go(from, "Dance.Dance3", {on("Dance"), equals("RandomM", 3)})
            .go(from, "Action.Pull", {on("Pull")})
            .go(from, "Action.Push", {on("Push")})
            .go(from, "Action.Throw", {on("Throw")});
    }
    // Gaits connect only through MoveTree.Move, so going from walking to sprinting takes two
    // blends of 0.2 s. These links follow the action exits, so a raised attack or jump flag is
    // listed ahead of a gait change.
    for (const auto& [tree, flag] : gaits) {
        l.go(move, tree, {on(flag)}, 0.2f);
        l.go(tree, move, {off(flag)}, 0.2f);
    }
    // Jump.LedgeJump is left out: it has to run into Jump.Fall before a wall run can begin.
    for (const char* air : {"Jump.Jump", "Jump.Fall"})
        l.go(air, "WallRun.RunL", {on("WallRunL")}, 0.05f)
            .go(air, "WallRun.RunR", {on("WallRunR")}, 0.05f)
            .go(air, "WallRun.RunUp", {on("WallRunUp")}, 0.05f);
    // Jump.Jump has no exit on Grounded. It plays its full 0.5 / 1.2 = 0.42 s even after an early
    // touchdown, and lands by way of Jump.Fall.
    l.after("Jump.Jump", "Jump.Fall")
        .after("Jump.LedgeJump", "Jump.Fall")
        .go("Jump.Fall", "Jump.Land", {on("Grounded"), on("CanLand")}, 0.05f)
        .go("Jump.Fall", move, {on("Grounded")})
        .after("Jump.Land", move);
    // Touching the ground ends the run even with a flag still up. In the air all three flags must
    // be down, so changing from one flag to another does not drop the hero.
    for (const char* wall : {"WallRun.RunL", "WallRun.RunR", "WallRun.RunUp"})
        l.go(wall, move, {on("Grounded")})
            .go(wall, "Jump.Fall", {off("WallRunL"), off("WallRunR"), off("WallRunUp")});
    // Each blow that can chain has two exits. At 90 % it moves to the next blow if the attack flag
    // is up; otherwise it plays to its end and returns to MoveTree.Move. For slash1 the flag
    // counts at 0.45 s, so raising it at 0.47 s is too late. The last blow has no chain exit,
    // which ends the combo.
    l.after("PunchCombo.Punch1", "PunchCombo.Punch2", 0.9f, {on("Attack1")})
        .after("PunchCombo.Punch1", move)
        .after("PunchCombo.Punch2", move)
        .after("KickCombo.Kick1", "KickCombo.Kick2", 0.9f, {on("Attack2")})
        .after("KickCombo.Kick1", move)
        .after("KickCombo.Kick2", move)
        .after("SwordCombo_L.slash1", "SwordCombo_L.slash2", 0.9f, {on("Attack1")})
        .after("SwordCombo_L.slash1", move)
        .after("SwordCombo_L.slash2", "SwordCombo_L.slash2.5", 0.9f, {on("Attack1")})
        .after("SwordCombo_L.slash2", move)
        .after("SwordCombo_L.slash2.5", move)
        .after("SwordCombo_R.slash3", "SwordCombo_R.slash4", 0.9f, {on("Attack2")})
        .after("SwordCombo_R.slash3", move)
        .after("SwordCombo_R.slash4", "SwordCombo_R.slash5", 0.9f, {on("Attack2")})
        .after("SwordCombo_R.slash4", move)
        .after("SwordCombo_R.slash5", move);
    // No exit time here: the looping shot repeats until Attack1 goes down.
    for (const char* shot : {"Shoot.Bow", "Shoot.Rifle", "Shoot.Pistol"})
        l.go(shot, move, {off("Attack1")});
    // Only the forward evade passes through a recovery state, 0.2 / 1.2 = 0.17 s long; the others
    // return directly.
    l.after("Evade.Evade_F", "Evade.Recover_F", 1, {}, 0.05f)
        .after("Evade.Recover_F", move)
        .after("Evade.Evade_B", move)
        .after("Evade.Evade_L", move)
        .after("Evade.Evade_R", move);
    // These play once and return without a condition. The flag that started a dance or action has
    // to be down by then, or MoveTree.Move would start it again.
    for (const char* s : {"Dance.Dance1", "Dance.Dance2", "Dance.Dance3", "Action.Pull", "Action.Push",
                          "Action.Throw", "StandUp.StandUp"})
        l.after(s, move);

    // The base layer must stay first: the tests read and play its states through layer index 0.
    def.layers = {l.layer, ikLayer("Feet"), ikLayer("Aim")};
    return def;
}

// Climb.Hang is the hub: every other state is entered from it by a flag, plays once and returns to
// it. The clips carry no root motion, so moving the hero along the wall is left to code outside
// the animator.
inline host::AnimatorControllerDefinition climbController() {
    host::AnimatorControllerDefinition def;
    def.parameters = params({"AxisX", "AxisY", "MouseX"}, {"RandomM"},
                            {"Grounded", "Jump", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",
                             "Overhang", "WallClimb", "HangL", "HangR", "CornerL", "CornerR"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.state("Climb.Hang", "", 1, true)
        .state("Climb.Pre", "Pre", 0.4f, false)
        .state("Climb.Overhang", "Oh", 0.8f, false)
        .state("Climb.Top", "Top", 1.2f, false)
        .state("Climb.Jump", "Jump", 0.4f, false);
    // All four start flags share one preparation state, 0.4 / 1.2 = 0.33 s long. Climb.Hang tests
    // the flags again afterwards, so one that is still up starts the preparation over.
    for (const char* start : {"Climb", "ClimbShort", "ClimbDown", "ClimbDownShort"})
        l.go("Climb.Hang", "Climb.Pre", {on(start)}, 0.05f);
    l.after("Climb.Pre", "Climb.Hang")
        .go("Climb.Hang", "Climb.Overhang", {on("Overhang")})
        .after("Climb.Overhang", "Climb.Hang")
        .go("Climb.Hang", "Climb.Top", {on("Top")})
        .after("Climb.Top", "Climb.Hang")
        .go("Climb.Hang", "Climb.Jump", {on("Jump")})
        .after("Climb.Jump", "Climb.Hang");
    def.layers = {l.layer};
    return def;
}

inline host::AnimatorControllerDefinition swimController() {
    host::AnimatorControllerDefinition def;
    def.parameters = params({"AxisX", "AxisY", "MouseX", "WaterLevel"}, {}, {"Grounded"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.state("Swim.Tread", "", 1, true).state("Swim.Stroke", "", 1, true);
    // At exactly 0.1 neither condition holds and the current state stays. Backward input is below
    // 0.1 as well, so it treads instead of stroking.
    l.go("Swim.Tread", "Swim.Stroke", {{"AxisY", AnimatorConditionMode::Greater, 0.1f}})
        .go("Swim.Stroke", "Swim.Tread", {{"AxisY", AnimatorConditionMode::Less, 0.1f}});
    def.layers = {l.layer};
    return def;
}

// Declares Jump although no transition uses it, so the flag can be set and read while this
// controller is active. Like the swim states, the two states here have no root motion and differ
// only by name.
inline host::AnimatorControllerDefinition flyController() {
    host::AnimatorControllerDefinition def;
    def.parameters = params({"AxisX", "AxisY", "MouseX"}, {}, {"Grounded", "Jump"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.state("Fly.Hover", "", 1, true).state("Fly.Forward", "", 1, true);
    l.go("Fly.Hover", "Fly.Forward", {{"AxisY", AnimatorConditionMode::Greater, 0.1f}})
        .go("Fly.Forward", "Fly.Hover", {{"AxisY", AnimatorConditionMode::Less, 0.1f}});
    def.layers = {l.layer};
    return def;
}

} // namespace hero_test
