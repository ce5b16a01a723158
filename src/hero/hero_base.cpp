#include "hero/hero_ctrl.h"

void HeroCtrl::_Base() {}
void HeroCtrl::turn() {}
void HeroCtrl::landingTimerGrounded() {}
void HeroCtrl::landingTimerAirborne() {}
