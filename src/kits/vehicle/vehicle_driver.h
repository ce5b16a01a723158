#pragma once
// The vehicle kit's on-foot driver, on the player. While the player stands
// in a car's door trigger (a collider tagged "HandleTrigger") it shows the
// on-screen get-in button; on the get-in input (key F held in keyboard mode,
// the game control's driving flag in on-screen mode) it calls the trigger
// object's `Car_Enterace.enterCar` and moves the player into the car's seat;
// seated, it switches the checkpoint guide ball on and the pointer arrow off.
// On the get-out input it switches them back, calls `Car_Enterace.leaveCar`
// and puts the player beside the door.
//
// The seat and the place beside the door are transforms named `seatName` and
// `exitName` in the car (looked for from the trigger upwards); without an
// exit transform the player gets out at the trigger. Key F must be let go
// between getting in and getting out.
#include "host/physics.h"
#include "host/reflect.h"
#include "host/transform.h"

#include <string>
#include <vector>

class VehicleDriver : public host::Component {
public:
    enum State : int { OnFoot, Entering, Seated, Leaving };

    host::Ref<host::GameObject> getInButton;
    host::Ref<host::GameObject> guideBall;
    host::Ref<host::GameObject> pointerArrow;
    // The visible walking body, hidden while seated; may be left empty.
    host::Ref<host::GameObject> walker;
    std::string seatName = "Seat";
    std::string exitName = "Exit";
    // Seconds the player takes to move into the seat and out beside the door.
    float seatTime = 1;
    float exitTime = 0.5f;
    int state = OnFoot;

    VehicleDriver() = default;
    // Copies carry designer data only.
    VehicleDriver(const VehicleDriver& o);

    // The door trigger the player stands in, if any.
    host::Collider* door() const { return door_.get(); }

    void start() override;
    void update() override;
    void onTriggerEnter(host::Collider& other) override;
    void onTriggerExit(host::Collider& other) override;

    static void reflect(host::TypeBuilder<VehicleDriver>& t);

private:
    bool wantsIn();
    bool wantsOut();
    void getIn();
    void seat();
    void getOut();
    void stepOut();
    void showButton(bool show);
    // The player's body and solid colliders leave the simulation while seated.
    void setSolid(bool solid);

    host::Ref<host::Collider> door_;
    host::Ref<host::GameObject> entrance_; // the door trigger's object, with Car_Enterace
    host::Ref<host::Transform> home_;      // the player's parent before getting in
    std::vector<host::Ref<host::Collider>> stowed_;
    host::Vec3 from_;
    host::Quat fromRotation_;
    host::Vec3 to_;
    float progress_ = 0;
    bool wasKinematic_ = false;
    bool buttonShown_ = false;
    // Key F was let go since the last switch.
    bool keyReleased_ = true;
};
