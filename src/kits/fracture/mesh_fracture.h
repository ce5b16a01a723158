#pragma once
// The mesh-fracture kit: breaks an object into a few fragment bodies that
// fly apart and vanish after a while; the object itself goes.
#include "host/game_object.h"

struct FractureSettings {
    int pieces = 4;
    float fragmentSize = 0.3f;
    float speed = 4;    // outward speed of the fragments
    float lifetime = 3; // seconds of game time before the fragments go
};

class MeshFracture {
public:
    // The fragments, in the order they were made.
    static std::vector<host::GameObject*> breakApart(host::GameObject& object,
                                                     const FractureSettings& settings = {});
};
