#include "hero/hero_ctrl.h"

void HeroCtrl::FeetPlacementIK() {}
void HeroCtrl::AimLookIK() {}
