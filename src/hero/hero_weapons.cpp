#include "hero/hero_ctrl.h"

host::Routine HeroCtrl::JustHolster() { co_return; }
host::Routine HeroCtrl::DrawHolster(float, host::Ref<host::Renderer>, host::Ref<host::Renderer>) {
    co_return;
}
host::Routine HeroCtrl::NextWeapon() { co_return; }
void HeroCtrl::DrawWeapon() {}
