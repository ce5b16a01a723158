#include "hero/hero_ctrl.h"

void HeroCtrl::_PhysX() {}
void HeroCtrl::RagdollStartCheck() {}
void HeroCtrl::StartRagdoll() {}
void HeroCtrl::EndRagdoll(int) {}
void HeroCtrl::MainRotationRagDoll(float) {}
