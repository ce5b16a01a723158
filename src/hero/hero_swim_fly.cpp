#include "hero/hero_ctrl.h"

void HeroCtrl::onTriggerEnter(host::Collider&) {}
void HeroCtrl::onTriggerExit(host::Collider&) {}
void HeroCtrl::_Swim() {}
void HeroCtrl::TakeOff() {}
void HeroCtrl::Floating(float, host::Vec3) {}
void HeroCtrl::_Fly() {}
void HeroCtrl::DiveRotation(float) {}
