#include "hero/hero_ctrl.h"

void HeroCtrl::_Swim() {}
void HeroCtrl::Floating(float, host::Vec3) {}
void HeroCtrl::_Fly() {}
void HeroCtrl::DiveRotation(float) {}
