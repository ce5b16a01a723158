/*
 * Builds the draw passes' matrices for column vectors, so in a product the right-hand matrix acts
 * first. Each builder starts from the identity and overwrites the entries that differ.
 */
#include "mat4.h"

#include <cmath>

namespace window {

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r;
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 4; ++col) {
            float s = 0;
            for (int k = 0; k < 4; ++k)
                s += at(row, k) * o.at(k, col);
            r.at(row, col) = s;
        }
    return r;
}

Mat4 Mat4::pose(host::Vec3 p, host::Quat q, host::Vec3 s) {
    // Each column is where a unit axis ends up: rotated, then stretched by its scale.
    const host::Vec3 axes[3] = {q * host::Vec3::right() * s.x, q * host::Vec3::up() * s.y,
                                q * host::Vec3::forward() * s.z};
    Mat4 r;
    for (int col = 0; col < 3; ++col) {
        r.at(0, col) = axes[col].x;
        r.at(1, col) = axes[col].y;
        r.at(2, col) = axes[col].z;
    }
    r.at(0, 3) = p.x;
    r.at(1, 3) = p.y;
    r.at(2, 3) = p.z;
    return r;
}

Mat4 Mat4::view(host::Vec3 p, host::Quat q) {
    const host::Vec3 axes[3] = {q * host::Vec3::right(), q * host::Vec3::up(), q * host::Vec3::forward()};
    Mat4 r;
    // A rotation's inverse is its transpose, so the axes fill rows here. The last column is minus
    // the position measured along each axis, which brings the camera to the origin.
    for (int row = 0; row < 3; ++row) {
        r.at(row, 0) = axes[row].x;
        r.at(row, 1) = axes[row].y;
        r.at(row, 2) = axes[row].z;
        r.at(row, 3) = -(axes[row].x * p.x + axes[row].y * p.y + axes[row].z * p.z);
    }
    return r;
}

Mat4 Mat4::perspective(float fovDegrees, float aspect, float near, float far) {
    // Dividing by 360 halves the angle while converting to radians; 90 degrees gives f = 1.
    const float f = 1.0f / std::tan(fovDegrees * 3.14159265f / 360.0f);
    Mat4 r;
    r.at(0, 0) = f / aspect;
    r.at(1, 1) = f;
    // Left-handed: depth grows along +Z, so w takes +z.
    r.at(2, 2) = (far + near) / (far - near);
    // With these two entries z = near gives -near and z = far gives far, so after division by w
    // the depth runs from -1 to 1.
    r.at(2, 3) = -2 * far * near / (far - near);
    r.at(3, 2) = 1;
    r.at(3, 3) = 0;
    return r;
}

Mat4 Mat4::groundShadow(host::Vec3 light, float height) {
    Mat4 r;
    // A level light would never meet the plane and would divide by zero, so a slight downward
    // slope replaces it.
    const float ly = std::fabs(light.y) < 1e-3f ? -1e-3f : light.y;
    // Each point slides along the light until y is `height`. For light (1, -1, 0) and height 0,
    // the point (0, 2, 0) lands at x = 2.
    r.at(0, 1) = -light.x / ly;
    r.at(1, 1) = 0;
    r.at(2, 1) = -light.z / ly;
    r.at(0, 3) = light.x / ly * height;
    r.at(1, 3) = height;
    r.at(2, 3) = light.z / ly * height;
    return r;
}

} // namespace window
