/*
 * Turns each draw call into a DebugShape and keeps it until beginFrame finds it expired. shapes_
 * and expiry_ run in parallel, so both must change together. Durations count from the time given
 * to the latest beginFrame.
 */
#include "engine/services/debug_draw_recorder.h"

namespace engine {

using Kind = DebugShape::Kind;

void DebugDrawRecorder::add(DebugShape shape, float duration) {
    // Written as a negation so that a NaN duration, like zero or a negative one, lasts a single
    // frame.
    const bool thisFrameOnly = !(duration > 0);
    expiry_.push_back({thisFrameOnly ? now_ : now_ + duration, thisFrameOnly});
    shapes_.push_back(std::move(shape));
}

void DebugDrawRecorder::line(host::Vec3 from, host::Vec3 to, host::Color color, float duration) {
    add({Kind::Line, from, to, {}, 0, {}, color}, duration);
}

void DebugDrawRecorder::box(host::Vec3 center, host::Vec3 halfExtents, host::Quat rotation, host::Color color,
                            float duration) {
    add({Kind::Box, center, halfExtents, rotation, 0, {}, color}, duration);
}

void DebugDrawRecorder::sphere(host::Vec3 center, float radius, host::Color color, float duration) {
    add({Kind::Sphere, center, {}, {}, radius, {}, color}, duration);
}

void DebugDrawRecorder::capsule(host::Vec3 a, host::Vec3 b, float radius, host::Color color, float duration) {
    add({Kind::Capsule, a, b, {}, radius, {}, color}, duration);
}

void DebugDrawRecorder::text(host::Vec3 at, std::string_view text, host::Color color, float duration) {
    add({Kind::Text, at, {}, {}, 0, std::string(text), color}, duration);
}

void DebugDrawRecorder::beginFrame(double now) {
    now_ = now;
    std::size_t kept = 0;
    for (std::size_t i = 0; i < shapes_.size(); ++i) {
        if (expiry_[i].thisFrameOnly || now >= expiry_[i].until) continue;
        // Skips moving a shape onto itself, which could lose its text.
        if (i != kept) {
            shapes_[kept] = std::move(shapes_[i]);
            expiry_[kept] = expiry_[i];
        }
        ++kept;
    }
    shapes_.resize(kept);
    expiry_.resize(kept);
}

} // namespace engine
