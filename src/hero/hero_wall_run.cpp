#include "hero/hero_ctrl.h"

void HeroCtrl::WallGround() {}
void HeroCtrl::WallRun() {}
host::Routine HeroCtrl::WallRunCoolDown(float) { co_return; }
