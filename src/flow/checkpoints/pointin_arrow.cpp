#include "flow/checkpoints/pointin_arrow.h"

void PointinArrow::update() {
    if (!target) return;
    const host::Vec3 goal = target->transform().position();
    transform().lookAt(goal);
    Dist = host::distance(transform().position(), goal);
    // On the target itself the near rule has no value: the colour stays as it was.
    if (!m || Dist <= 0) return;
    const float alpha = Dist < kFadeDistance ? MinDistance / Dist : transperancyValue;
    host::Color c = m->color();
    c.a = alpha;
    m->setColor(c);
}

TRIFORM_COMPONENT(PointinArrow)
