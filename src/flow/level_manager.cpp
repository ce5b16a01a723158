/*
 * Takes a level from set-up to reward and carries out scene changes. At awake one entry of levels
 * is activated according to LevelNum, and shortly after start the target is displayed.
 * GameCompleted shows the achievement, pays the coins, raises the saved "lock" and schedules the
 * completion panel. The three loading operations share loadAfter, a routine that polls an
 * asynchronous load once a frame until it is done.
 */
#include "flow/level_manager.h"

#include "host/app.h"
#include "host/saturating.h"
#include "host/service_settings.h"
#include "host/world.h"

// Static, so a value set through one scene's manager is still there when the next scene's manager
// awakes. At 0 the index becomes -1 and no level is activated.
int Level_manager::LevelNum = 0;

void Level_manager::reflect(host::TypeBuilder<Level_manager>& t) {
    t.field("levels", &Level_manager::levels)
        .staticField("LevelNum", &Level_manager::LevelNum)
        .field("TargetScore", &Level_manager::TargetScore)
        .field("Score", &Level_manager::Score)
        .field("CompletePanel", &Level_manager::CompletePanel)
        .field("TargetAchived", &Level_manager::TargetAchived)
        .field("Target", &Level_manager::Target)
        .field("ScoreText", &Level_manager::ScoreText)
        .op("LoadScene", &Level_manager::LoadScene)
        .op("LoadSceneSelection", &Level_manager::LoadSceneSelection)
        .op("LoadSceneIntro", &Level_manager::LoadSceneIntro)
        .op("QuitGame", &Level_manager::QuitGame)
        .op("openUrl", &Level_manager::openUrl)
        .op("RateUS", &Level_manager::RateUS)
        .op("setLevel", &Level_manager::setLevel)
        .op("UpdateScore", &Level_manager::UpdateScore)
        .op("UpdateTargetScore", &Level_manager::UpdateTargetScore)
        .op("GameCompleted", &Level_manager::GameCompleted)
        .op("showCompletePanel", &Level_manager::showCompletePanel);
}

void Level_manager::awake() {
    // Above ten, one of the first ten designed levels is replayed at random.
    const int index = LevelNum <= 10 ? host::saturatingAdd(LevelNum, -1) : world().random().range(0, 10);
    if (index >= 0 && index < static_cast<int>(levels.size()) && levels[static_cast<size_t>(index)])
        levels[static_cast<size_t>(index)]->setActive(true);
}

// By then the chosen level's set-up has written the target.
void Level_manager::start() { invoke("UpdateTargetScore", 0.4f); }

// The scene name is passed by value because the routine outlives the call that started it and
// needs its own copy.
host::Routine Level_manager::loadAfter(std::string scene, bool wait) {
    if (wait) co_await host::seconds(0.9f);
    host::SceneLoad load = world().scenes().loadAsync(scene);
    while (!load.done())
        co_await host::nextFrame();
}

void Level_manager::LoadScene(std::string s) {
    // Time is restored before the routine starts, because the wait in loadAfter counts game time
    // and would never end at a time scale of 0.
    world().time().setTimeScale(1);
    world().audio().setMasterVolume(1);
    // Worked out before the name is moved: inside the call below, the order of the arguments is
    // not fixed and the comparison could see a moved-from string. "Mainmenu" is the one name that
    // loads without the 0.9 s wait.
    const bool wait = s != "Mainmenu";
    startRoutine(loadAfter(std::move(s), wait), "LoadScene");
}

void Level_manager::LoadSceneSelection() { startRoutine(loadAfter("GamePlay", true), "LoadSceneSelection"); }

void Level_manager::LoadSceneIntro() { startRoutine(loadAfter("Intro play", true), "LoadSceneIntro"); }

void Level_manager::QuitGame() { world().app().quit(); }

void Level_manager::openUrl(std::string s) { world().app().openUrl(s); }

void Level_manager::RateUS() {
    host::Application& app = world().app();
    app.openUrl(host::serviceSetting(world().settings(), host::kStoreLinkPrefix) + app.identifier);
}

void Level_manager::setLevel(int i) { LevelNum = i; }

void Level_manager::UpdateScore() {
    if (ScoreText) ScoreText->text = std::to_string(Score);
}

void Level_manager::UpdateTargetScore() {
    if (Target) Target->text = std::to_string(TargetScore);
}

void Level_manager::GameCompleted() {
    if (TargetAchived) TargetAchived->setActive(true);
    // The achievement object is shown at once, the completion panel 2 s later.
    invoke("showCompletePanel", 2);
    host::Settings& s = world().settings();
    // Saturating, so a balance near the int maximum stops there instead of overflowing.
    s.setInt("coins", host::saturatingAdd(s.getInt("coins"), 500));
    const int next = host::saturatingAdd(LevelNum, 1);
    // The saved value only rises here: completing level 3 saves 4, but with 7 already saved it
    // stays 7.
    if (s.getInt("lock") < next) s.setInt("lock", next);
}

void Level_manager::showCompletePanel() {
    if (CompletePanel) CompletePanel->setActive(true);
}

TRIFORM_COMPONENT(Level_manager)
