/*
 * Moves a projectile forward and applies its hits by tag: enemies are killed, traffic cars
 * relocated. An ordinary bullet acts at once and parks itself far away until its timer switches it
 * off, while a `Fire` one notes its target and acts through a delayed call.
 */
#include "combat/bullet.h"

#include "combat/enemy_hits.h"
#include "host/physics.h"
#include "host/world.h"

void Bullet::reflect(host::TypeBuilder<Bullet>& t) {
    t.field("speed", &Bullet::speed)
        .field("Fire", &Bullet::Fire)
        .field("Enemy", &Bullet::Enemy)
        .op("FireDestroy", &Bullet::FireDestroy);
}

// Each activation starts a new timer, which lets a pooled bullet be used again.
void Bullet::onEnable() {
    if (!Fire) startRoutine(expire(), "expire");
}

host::Routine Bullet::expire() {
    co_await host::seconds(kLifetime);
    gameObject().setActive(false);
}

// `speed` is distance per physics step, not per second.
void Bullet::fixedUpdate() { transform().translate(host::Vec3::forward() * speed, host::Space::Self); }

void Bullet::onTriggerEnter(host::Collider& other) {
    host::GameObject& hit = other.gameObject();
    if (hit.compareTag("Enemy")) {
        Enemy = &hit;
        if (Fire) {
            invoke("FireDestroy", kFireDelay);
            return;
        }
        transform().setPosition(kParked);
        enemy_hits::kill(hit);
        // An enemy without a death sequence goes all the same.
        world().destroy(hit);
    } else if (hit.compareTag("TrafficCar")) {
        Enemy = &hit;
        if (Fire) {
            invoke("FireDestroy", kFireDelay);
            return;
        }
        enemy_hits::relocate(hit);
        transform().setPosition(kParked);
    }
}

void Bullet::FireDestroy() {
    // The target may have gone during the delay.
    if (!Enemy) return;
    if (Enemy->compareTag("Enemy"))
        enemy_hits::kill(*Enemy);
    else if (Enemy->compareTag("TrafficCar"))
        enemy_hits::relocate(*Enemy);
}

TRIFORM_COMPONENT(Bullet)
