#pragma once
// The on-screen steering wheel: a touch grabs it and turns it round its
// centre, up to its lock either way; let go, it springs back to straight.
// Its turn, as a share of the lock, feeds the axis the car steers by.
#include "host/math.h"
#include "host/reflect.h"
#include "kits/car/axis_feed.h"

#include <string>

class SteeringWheel : public host::Component {
public:
    std::string axis = "Steering";
    // Degrees the wheel turns each way.
    float lock = 90;
    // Degrees per second it turns back when let go.
    float returnSpeed = 360;
    // Degrees, clockwise (a right turn) positive.
    float turn = 0;

    // The touch's place from the wheel's centre, y up.
    void grab(host::Vec2 fromCentre);
    void drag(host::Vec2 fromCentre);
    void release() { held_ = false; }
    bool held() const { return held_; }
    void update() override;
    void onDisable() override;

    static void reflect(host::TypeBuilder<SteeringWheel>& t);

private:
    AxisFeed feed_;
    bool held_ = false;
    bool aimed_ = false; // the touch has left the centre, so it has an angle
    float lastAngle_ = 0;
};
