#pragma once
// The headless debug draw: keeps the shapes that are current, so tests can
// read them and a front end can draw them (or install its own DebugDraw).
#include "host/debug_draw.h"

#include <string>
#include <vector>

namespace engine {

using DebugShape = host::DebugShape;

class DebugDrawRecorder final : public host::DebugDraw {
public:
    void line(host::Vec3 from, host::Vec3 to, host::Color color, float duration) override;
    void box(host::Vec3 center, host::Vec3 halfExtents, host::Quat rotation, host::Color color,
             float duration) override;
    void sphere(host::Vec3 center, float radius, host::Color color, float duration) override;
    void capsule(host::Vec3 a, host::Vec3 b, float radius, host::Color color, float duration) override;
    void text(host::Vec3 at, std::string_view text, host::Color color, float duration) override;
    void beginFrame(double now) override;

    // In the order they were drawn.
    const std::vector<DebugShape>& shapes() const { return shapes_; }

private:
    struct Expiry {
        // Game time at which it goes; a shape without a duration goes with its frame.
        double until = 0;
        bool thisFrameOnly = true;
    };
    void add(DebugShape shape, float duration);
    double now_ = 0;
    std::vector<DebugShape> shapes_;
    std::vector<Expiry> expiry_; // one per shape
};

} // namespace engine
