#pragma once
// The level manager: scene loading for the menus' buttons, the chosen
// level's activation, score and target display, completion and its reward.
#include "host/reflect.h"
#include "host/routine.h"
#include "host/ui.h"

#include <string>
#include <vector>

class Level_manager : public host::Component {
public:
    std::vector<host::Ref<host::GameObject>> levels;
    static int LevelNum;
    int TargetScore = 0;
    int Score = 0;
    host::Ref<host::GameObject> CompletePanel;
    host::Ref<host::GameObject> TargetAchived;
    host::Ref<host::Text> Target;
    host::Ref<host::Text> ScoreText;

    void awake() override;
    void start() override;

    // Scene loading, bound to buttons.
    void LoadScene(std::string s);
    void LoadSceneSelection();
    void LoadSceneIntro();
    void QuitGame();
    void openUrl(std::string s);
    void RateUS();

    // Level play.
    void setLevel(int i);
    void UpdateScore();
    void UpdateTargetScore();
    void GameCompleted();
    void showCompletePanel();

    static void reflect(host::TypeBuilder<Level_manager>& t);

private:
    host::Routine loadAfter(std::string scene, bool wait);
};
