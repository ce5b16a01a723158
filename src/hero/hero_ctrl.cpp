#include "hero/hero_ctrl.h"

void HeroCtrl::start() {}
void HeroCtrl::fixedUpdate() {}
void HeroCtrl::onAnimatorMove() {}
void HeroCtrl::lateUpdate() {}
void HeroCtrl::onAnimatorIK(int) {}
void HeroCtrl::reflect(host::TypeBuilder<HeroCtrl>&) {}
void HeroCtrl::sampleInput() {}
void HeroCtrl::probeGround() {}
void HeroCtrl::feedParameters() {}
void HeroCtrl::dispatch() {}
bool HeroCtrl::swapController(const host::AnimatorController*, BaseState, bool) { return false; }

TRIFORM_COMPONENT(HeroCtrl)
