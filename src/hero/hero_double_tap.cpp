#include "hero/hero_ctrl.h"

host::Routine HeroCtrl::DoubleTap(float, float) { co_return; }
host::Routine HeroCtrl::DoubleForward(float, float) { co_return; }
host::Routine HeroCtrl::DoubleBack(float, float) { co_return; }
host::Routine HeroCtrl::DoubleLeft(float, float) { co_return; }
host::Routine HeroCtrl::DoubleRight(float, float) { co_return; }
