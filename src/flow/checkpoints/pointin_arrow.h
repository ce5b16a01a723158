#pragma once
// A pointer arrow: faces its target and fades its material with distance.
// The material is shared, so every object drawn with it fades alike.
#include "host/material.h"
#include "host/reflect.h"

class PointinArrow : public host::Component {
public:
    host::Ref<host::GameObject> target;
    float Dist = 0;
    // Alpha at 10 units and farther.
    float transperancyValue = 0;
    // Nearer than 10 units, alpha is this over the distance (past 1 when very near).
    float MinDistance = 0;
    host::Material* m = nullptr;

    static constexpr float kFadeDistance = 10;

    void update() override;

    static void reflect(host::TypeBuilder<PointinArrow>& t) {
        t.field("target", &PointinArrow::target)
            .field("Dist", &PointinArrow::Dist)
            .field("transperancyValue", &PointinArrow::transperancyValue)
            .field("MinDistance", &PointinArrow::MinDistance)
            .field("m", &PointinArrow::m);
    }
};
