/*
 * Builds the animator controllers and the hero object that the tests run against. The controller
 * functions return plain definitions made of parameters, states and transitions; prepare() stores
 * four of them as assets, keeps their addresses, sets up input and loads a flat level. buildHero()
 * hands those addresses to a new hero, adds a skeleton and, on request, ragdoll parts and weapon
 * models, then steps the world, so prepare() has to run first. The climb_test controller is a
 * separate, finer climbing graph that prepare() does not install. Transitions find their states by
 * name, so a renamed state must be changed in its transitions too.
 */
#include "hero_fixture.h"

#include "climb_controller.h"
#include "engine/engine.h"
#include "hero_controllers.h"
#include "host/animation.h"

#include <utility>
#include <vector>

namespace hero_test {

// MoveTree.Move is the hub of this graph. Ground actions can start from four locomotion states but
// come back to the hub, which then passes on to the gait whose flag is still set. A sprinting hero
// who punches goes SprintTree.TreeS, PunchCombo.Punch1, MoveTree.Move and, with Sprinting still
// on, SprintTree.TreeS again.
host::AnimatorControllerDefinition baseController() {
    host::AnimatorControllerDefinition def;
    def.parameters = params(
        {"AxisX", "AxisY", "MouseX", "WaterLevel"}, {"RandomM"},
        {"Grounded",   "Jump",      "CanLand",        "Balancing", "Walking",  "Sprinting", "Sneaking",
         "Dance",      "Pull",      "Push",           "Throw",     "Attack1",  "Attack2",   "Evade_F",
         "Evade_B",    "Evade_L",   "Evade_R",        "StandUp",   "WallRunL", "WallRunR",  "WallRunUp",
         "WallLow",    "WallHigh",  "Sword",          "Bow",       "Rifle",    "Pistol",    "Climb",
         "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",       "Overhang", "WallClimb", "HangL",
         "HangR",      "CornerL",   "CornerR"});
    // params() starts each parameter at 0. With CanLand at 0 a grounded fall would skip Jump.Land
    // and go straight to the hub, so landing has to be switched on here.
    for (auto& p : def.parameters)
        if (p.name == "CanLand") p.defaultValue = 1;

    const std::string move = "MoveTree.Move";
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.layer.defaultState = move;
    // States that name AxisY as their velocity scale tie their root motion to the forward input,
    // in the air as well as on the ground. The evades and the ledge jump name no scale and carry a
    // fixed velocity. state() divides speeds by kPlayback: 2.5 is stored as about 2.08, which
    // playback at 1.2 brings back to 2.5.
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
    // Pairs each gait's state with the flag that selects it. The list feeds both the shared action
    // exits and the transitions to and from the hub, so a gait added here gets both.
    const std::vector<std::pair<std::string, std::string>> gaits = {
        {"WalkTree.TreeW", "Walking"}, {"SprintTree.TreeS", "Sprinting"}, {"SneakTree.TreeSn", "Sneaking"}};
    std::vector<std::string> locomotion = {move};
    for (const auto& g : gaits)
        locomotion.push_back(g.first);
    // A transition names a single source state, so the whole set of exits is repeated for the hub
    // and the three gaits.
    for (const std::string& from : locomotion) {
        // Rows with more conditions stand before the wider row they overlap. Jump with WallLow
        // also satisfies plain Jump, and Attack1 with Sword also satisfies the punch row, so keep
        // the narrow ones first. The dances need RandomM to be 1, 2 or 3; at its default of 0 the
        // Dance flag alone starts nothing.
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
    // Gaits connect through the hub and not to one another. Going from Walking to Sprinting means
    // leaving WalkTree.TreeW when its flag drops, then entering SprintTree.TreeS from the hub,
    // with a 0.2 blend for each part.
    for (const auto& [tree, flag] : gaits) {
        l.go(move, tree, {on(flag)}, 0.2f);
        l.go(tree, move, {off(flag)}, 0.2f);
    }
    // Wall runs start from the plain jump or the fall. A ledge jump has to reach Jump.Fall before
    // it can turn into one.
    for (const char* air : {"Jump.Jump", "Jump.Fall"})
        l.go(air, "WallRun.RunL", {on("WallRunL")}, 0.05f)
            .go(air, "WallRun.RunR", {on("WallRunR")}, 0.05f)
            .go(air, "WallRun.RunUp", {on("WallRunUp")}, 0.05f);
    // Neither jump has a Grounded exit, so even a hero already back on the ground passes through
    // Jump.Fall. From there Grounded with CanLand plays the landing, and Grounded alone returns to
    // the hub. Both rows match when CanLand is on, so the landing row comes first.
    l.after("Jump.Jump", "Jump.Fall")
        .after("Jump.LedgeJump", "Jump.Fall")
        .go("Jump.Fall", "Jump.Land", {on("Grounded"), on("CanLand")}, 0.05f)
        .go("Jump.Fall", move, {on("Grounded")})
        .after("Jump.Land", move);
    // Conditions in one transition must hold together, so the run drops into a fall once all three
    // wall flags are off. Touching the ground ends it whatever the flags say.
    for (const char* wall : {"WallRun.RunL", "WallRun.RunR", "WallRun.RunUp"})
        l.go(wall, move, {on("Grounded")})
            .go(wall, "Jump.Fall", {off("WallRunL"), off("WallRunR"), off("WallRunUp")});
    // A swing that can chain has two exits: at 0.9 of its length if the attack flag is on then,
    // otherwise at its end to the hub. Punch1 is 0.6 long, so the chain point lies at 0.54. The
    // last swing of a combo has just the exit to the hub.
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
    // The shooting states loop, so they last as long as Attack1 is held rather than for a set
    // number of shots.
    for (const char* shot : {"Shoot.Bow", "Shoot.Rifle", "Shoot.Pistol"})
        l.go(shot, move, {off("Attack1")});
    // The forward evade alone has a recovery state, with a tag of its own. It takes 0.5 plus 0.2
    // of clip time before heading back to the hub, against 0.5 for the other directions.
    l.after("Evade.Evade_F", "Evade.Recover_F", 1, {}, 0.05f)
        .after("Evade.Recover_F", move)
        .after("Evade.Evade_B", move)
        .after("Evade.Evade_L", move)
        .after("Evade.Evade_R", move);
    // One-shot moves run to their end and need no flag to be cleared. A request flag still set at
    // that point can start the move again from the hub.
    for (const char* s : {"Dance.Dance1", "Dance.Dance2", "Dance.Dance3", "Action.Pull", "Action.Push",
                          "Action.Throw", "StandUp.StandUp"})
        l.after(s, move);

    // Layer order fixes the indices: the base layer is 0, Feet 1 and Aim 2. The two IK layers hold
    // a single idle state each.
    def.layers = {l.layer, ikLayer("Feet"), ikLayer("Aim")};
    return def;
}

// A coarse climbing graph in which Climb.Hang is the hub. The four start flags share Climb.Pre and
// return to the hang when it ends, with no separate state for the travel itself. A flag still set
// on return sends the hang into its move again, so flags have to be cleared in time.
host::AnimatorControllerDefinition climbController() {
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

host::AnimatorControllerDefinition swimController() {
    host::AnimatorControllerDefinition def;
    def.parameters = params({"AxisX", "AxisY", "MouseX", "WaterLevel"}, {}, {"Grounded"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    l.state("Swim.Tread", "", 1, true).state("Swim.Stroke", "", 1, true);
    l.go("Swim.Tread", "Swim.Stroke", {{"AxisY", AnimatorConditionMode::Greater, 0.1f}})
        .go("Swim.Stroke", "Swim.Tread", {{"AxisY", AnimatorConditionMode::Less, 0.1f}});
    def.layers = {l.layer};
    return def;
}

// Same two-state switch on AxisY as swimming, with Jump as an extra parameter and no WaterLevel.
host::AnimatorControllerDefinition flyController() {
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

namespace climb_test {

host::AnimatorControllerDefinition controller() {
    host::AnimatorControllerDefinition def;
    def.parameters =
        hero_test::params({"AxisX", "AxisY", "MouseX"}, {"RandomM"},
                          {"Grounded", "Jump", "Climb", "ClimbShort", "ClimbDown", "ClimbDownShort", "Top",
                           "Overhang", "WallClimb", "HangL", "HangR", "CornerL", "CornerR"});
    LayerBuilder l;
    l.layer.name = "Base Layer";
    // The climbing moves, the wall state and the corners loop because a flag ends them, not their
    // length. A move may therefore take as long as the distance needs.
    l.state("Hang.Idle", "Hang", 1, true)
        .state("Hang.Shimmy", "Hang", 1, true)
        .state("Hang.EndL", "Hang", 1, true)
        .state("Hang.EndR", "Hang", 1, true)
        .state("Climb.Pre", "Pre", kPreLength, false)
        .state("Climb.Up", "Climb", 0.8f, true)
        .state("Climb.UpShort", "Climb", 0.5f, true)
        .state("Climb.Down", "Climb", 0.8f, true)
        .state("Climb.DownShort", "Climb", 0.5f, true)
        .state("Climb.Overhang", "Oh", 0.6f, false)
        .state("Climb.Top", "Top", kTopLength, false)
        .state("Climb.Wall", "Wall", 1, true)
        .state("Corner.CornerL", "Corner", 0.8f, true)
        .state("Corner.CornerR", "Corner", 0.8f, true)
        .state("Climb.Jump", "Jump", 0.4f, false);

    const std::pair<const char*, const char*> starts[] = {{"Climb", "Climb.Up"},
                                                          {"ClimbShort", "Climb.UpShort"},
                                                          {"ClimbDown", "Climb.Down"},
                                                          {"ClimbDownShort", "Climb.DownShort"}};
    // Each start flag runs the same path: ClimbShort takes Hang.Idle to Climb.Pre, then to
    // Climb.UpShort, and back to Hang.Idle once it is cleared. The flag must stay on through
    // Climb.Pre, because the exits added here ask for it at the end of that state. Zero blend
    // times keep the preparation's length exact.
    for (const auto& [flag, move] : starts) {
        l.go("Hang.Idle", "Climb.Pre", {on(flag)}, 0);
        l.after("Climb.Pre", move, 1, {on(flag)}, 0);
        l.go(move, "Hang.Idle", {off(flag)});
    }
    // Climbing over the top is open from the end poses as well, while corners and end poses start
    // just from the idle hang or the shimmy.
    for (const char* hold : {"Hang.Idle", "Hang.Shimmy", "Hang.EndL", "Hang.EndR"})
        l.go(hold, "Climb.Top", {on("Top")}, 0);
    for (const char* hold : {"Hang.Idle", "Hang.Shimmy"})
        l.go(hold, "Corner.CornerL", {on("CornerL")})
            .go(hold, "Corner.CornerR", {on("CornerR")})
            .go(hold, "Hang.EndL", {on("HangL")})
            .go(hold, "Hang.EndR", {on("HangR")});
    // Either direction of AxisX starts the shimmy, which takes two rows because conditions within
    // a row are joined by "and". The way back uses that: both limits in one row mean AxisX lies
    // between -0.1 and 0.1. At -0.5 the second row starts the shimmy; at -0.05 the hero returns to
    // idle.
    l.go("Hang.Idle", "Climb.Overhang", {on("Overhang")})
        .after("Climb.Overhang", "Hang.Idle")
        .go("Hang.Idle", "Climb.Wall", {on("WallClimb")})
        .go("Climb.Wall", "Hang.Idle", {off("WallClimb")})
        .go("Hang.Idle", "Hang.Shimmy", {{"AxisX", host::AnimatorConditionMode::Greater, 0.1f}})
        .go("Hang.Idle", "Hang.Shimmy", {{"AxisX", host::AnimatorConditionMode::Less, -0.1f}})
        .go("Hang.Shimmy", "Hang.Idle",
            {{"AxisX", host::AnimatorConditionMode::Less, 0.1f},
             {"AxisX", host::AnimatorConditionMode::Greater, -0.1f}})
        .go("Hang.EndL", "Hang.Idle", {off("HangL")})
        .go("Hang.EndR", "Hang.Idle", {off("HangR")})
        .go("Corner.CornerL", "Hang.Idle", {off("CornerL")})
        .go("Corner.CornerR", "Hang.Idle", {off("CornerR")})
        .go("", "Climb.Jump", {on("Jump")}, 0.05f)
        .after("Climb.Jump", "Hang.Idle");
    def.layers = {l.layer};
    return def;
}

} // namespace climb_test

// The controller addresses kept here are what buildHero() passes on, so the asset store must keep
// these objects alive and in place while a hero uses them.
void HeroTest::prepare() {
    auto& assets = engine().assets();
    baseC = &assets.add<host::AnimatorController>("HeroBase", hero_test::baseController());
    climbC = &assets.add<host::AnimatorController>("HeroClimb", hero_test::climbController());
    swimC = &assets.add<host::AnimatorController>("HeroSwim", hero_test::swimController());
    flyC = &assets.add<host::AnimatorController>("HeroFly", hero_test::flyController());
    world().input().configure(
        {{{"Horizontal", host::Key::D, host::Key::A}, {"Vertical", host::Key::W, host::Key::S}, {"Mouse X"}},
         {{"Jump", {host::Key::Space}}}});
    // The ground box is 1 high and centred at -0.5, which puts its top at height 0. A hero placed
    // at height 0 thus starts with its feet on the floor, up to 100 from the origin along either
    // axis.
    load(R"({"name": "hero test", "objects": [
        {"name": "Ground", "components": [
            {"type": "BoxCollider", "center": [0, -0.5, 0], "size": [200, 1, 200]}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, 3, -5]}]})");
}

// The configure callback runs after the defaults, skeleton and weapon models are in place, so it
// can override them, and before the step, so the first update already sees its changes. The caller
// receives a hero that has been stepped once. Without the animator option the hero still gets its
// controllers but has no Animator.
HeroCtrl& HeroTest::buildHero(const HeroOptions& o) {
    host::GameObject& root = world().createObject("Hero");
    root.transform().setPosition(o.position);
    if (o.animator) {
        auto* anim = root.addComponent<host::Animator>();
        anim->controller = baseC;
    }
    auto* capsule = root.addComponent<host::CapsuleCollider>();
    capsule->radius = 0.35f;
    root.addComponent<host::Rigidbody>();
    HeroCtrl& ctrl = *root.addComponent<HeroCtrl>();
    ctrl.animCtrl = {baseC, climbC, swimC, flyC};
    skeleton(root, o.ragdoll);
    if (o.weapons) weaponModels(root, ctrl);
    if (o.configure) o.configure(ctrl);
    step();
    return ctrl;
}

// The position is relative to the parent, so offsets add up along the chain: the head sits at 1 +
// 0.25 + 0.5 = 1.75 above the hero's origin.
host::GameObject& HeroTest::bone(const std::string& name, host::GameObject& parent, host::Vec3 local) {
    host::GameObject& b = world().createObject(name, &parent.transform());
    b.transform().setLocalPosition(local);
    return b;
}

// Gives a bone its own body and capsule, on layer 8 to keep it apart from the hero's root, whose
// layer is left as created.
void HeroTest::part(host::GameObject& b, float radius, float height) {
    b.setLayer(8);
    b.addComponent<host::Rigidbody>();
    auto* c = b.addComponent<host::CapsuleCollider>();
    c->radius = radius;
    c->height = height;
}

// Bone names and nesting matter beyond this function, since weaponModels() looks up the spine and
// right forearm by path. The feet end at 1 - 0.05 - 0.45 - 0.45 = 0.05, just above the ground.
void HeroTest::skeleton(host::GameObject& hero, bool ragdoll) {
    host::GameObject& root = bone("root", hero, {0, 0, 0});
    host::GameObject& pelvis = bone("pelvis", root, {0, 1, 0});
    host::GameObject& spine = bone("spine", pelvis, {0, 0.25f, 0});
    host::GameObject& head = bone("head", spine, {0, 0.5f, 0});
    std::vector<std::pair<host::GameObject*, std::pair<float, float>>> parts = {
        {&pelvis, {0.15f, 0.4f}}, {&spine, {0.15f, 0.5f}}, {&head, {0.12f, 0.3f}}};
    for (const char* side : {"l", "r"}) {
        // Left is negative x, so one set of offsets serves both sides.
        const float x = side[0] == 'l' ? -1.0f : 1.0f;
        host::GameObject& upperarm = bone(std::string("upperarm_") + side, spine, {0.25f * x, 0.4f, 0});
        host::GameObject& lowerarm = bone(std::string("lowerarm_") + side, upperarm, {0, -0.3f, 0});
        host::GameObject& thigh = bone(std::string("thigh_") + side, pelvis, {0.12f * x, -0.05f, 0});
        host::GameObject& calf = bone(std::string("calf_") + side, thigh, {0, -0.45f, 0});
        bone(std::string("foot_") + side, calf, {0, -0.45f, 0.05f});
        for (host::GameObject* limb : {&upperarm, &lowerarm, &thigh, &calf})
            parts.push_back({limb, {0.06f, 0.35f}});
    }
    // Eleven bones become parts: pelvis, spine, head and four per side. The root bone and the feet
    // stay plain transforms, as do all bones when no ragdoll is asked for.
    if (ragdoll)
        for (auto& [b, size] : parts)
            part(*b, size.first, size.second);
}

// Needs the finished skeleton. Hand models hang from the right forearm, the last bone of that arm,
// and holstered ones from the spine, so both follow the bones as they move.
void HeroTest::weaponModels(host::GameObject& hero, HeroCtrl& ctrl) {
    host::Transform* spine = hero.transform().find("root/pelvis/spine");
    host::Transform* hand = hero.transform().find("root/pelvis/spine/upperarm_r/lowerarm_r");
    auto model = [&](const char* name, host::Transform* at) {
        host::GameObject& m = world().createObject(name, at);
        m.addComponent<host::Renderer>();
        return host::Ref<host::GameObject>(&m);
    };
    Weapons& w = ctrl.weapons;
    w.sword_Hand = model("sword_Hand", hand);
    w.sword_Holster = model("sword_Holster", spine);
    w.bow_Hand = model("bow_Hand", hand);
    w.bow_Holster = model("bow_Holster", spine);
    w.bow_Quiver = model("bow_Quiver", spine);
    w.rifle_Hand = model("rifle_Hand", hand);
    w.rifle_Holster = model("rifle_Holster", spine);
    w.pistol_Hand = model("pistol_Hand", hand);
    w.pistol_Holster = model("pistol_Holster", spine);
}
