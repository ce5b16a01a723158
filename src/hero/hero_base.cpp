#include "hero/hero_ctrl.h"

void HeroCtrl::_Base() {}
