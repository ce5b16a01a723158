/*
 * Replaces an object with a ring of box-shaped bodies thrown outwards and upwards from its
 * position. The returned pointers are good only until the world destroys the fragments, after the
 * lifetime set here.
 */
#include "kits/fracture/mesh_fracture.h"

#include "host/physics.h"
#include "host/world.h"

std::vector<host::GameObject*> MeshFracture::breakApart(host::GameObject& object,
                                                        const FractureSettings& settings) {
    host::World& w = object.world();
    const host::Vec3 centre = object.transform().position();
    std::vector<host::GameObject*> fragments;
    // Four pieces head for 0, 90, 180 and 270 degrees, each up to 20 off. A count of zero or less
    // makes none, yet the object still goes.
    for (int i = 0; i < settings.pieces; ++i) {
        // Evenly round the centre, tilted upwards, with a random twist.
        const float turn = 360.0f * static_cast<float>(i) / static_cast<float>(settings.pieces) +
                           w.random().range(-20.0f, 20.0f);
        const host::Vec3 out = host::Quat::euler(-35.0f, turn, 0) * host::Vec3::forward();
        host::GameObject& piece = w.createObject(object.name() + " fragment");
        piece.setLayer(object.layer());
        piece.transform().setPosition(centre + out * settings.fragmentSize);
        piece.addComponent<host::BoxCollider>()->size = host::Vec3::one() * settings.fragmentSize;
        piece.addComponent<host::Rigidbody>()->setVelocity(out * settings.speed);
        w.destroy(piece, settings.lifetime);
        fragments.push_back(&piece);
    }
    w.destroy(object);
    return fragments;
}
