#include "hero/hero_ctrl.h"

void HeroCtrl::_Climb() {}
void HeroCtrl::CheckClimb() {}
void HeroCtrl::ClimbTo() {}
void HeroCtrl::PullUp() {}
void HeroCtrl::WallClimb() {}
void HeroCtrl::EdgeClimb() {}
void HeroCtrl::CornerLerp(float) {}
void HeroCtrl::MatchP(float, float, host::Vec3, host::Vec3) {}
void HeroCtrl::ExitClimb() {}
