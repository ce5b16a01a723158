#pragma once
// Column-major 4x4 matrices for the draw passes, in the world's left-handed
// frame (+Z forward); projections map it to OpenGL's clip space.
#include "host/math.h"

#include <array>

namespace window {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    float& at(int row, int col) { return m[static_cast<size_t>(col * 4 + row)]; }
    float at(int row, int col) const { return m[static_cast<size_t>(col * 4 + row)]; }
    const float* data() const { return m.data(); }

    Mat4 operator*(const Mat4& o) const;

    // Translation, then rotation, then scale applied to a point: T * R * S.
    static Mat4 pose(host::Vec3 position, host::Quat rotation, host::Vec3 scale);
    // The inverse of a camera's pose (no scale).
    static Mat4 view(host::Vec3 position, host::Quat rotation);
    // Vertical field of view in degrees; depth from `near` to `far` ahead (+Z).
    static Mat4 perspective(float fovDegrees, float aspect, float near, float far);
    // Flattens points onto the plane y = `height` along the direction `light` travels.
    static Mat4 groundShadow(host::Vec3 light, float height);
};

} // namespace window
