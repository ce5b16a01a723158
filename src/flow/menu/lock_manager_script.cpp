/*
 * Keeps the level buttons in step with the saved "lock" by reading it every frame. Each pass hides
 * one open entry's lock and moves the marker to its button, so the marker ends on the last open
 * one. No lock is shown again here except through LockAll.
 */
#include "flow/menu/lock_manager_script.h"

#include "host/world.h"

void LOCKMANAGERSCRIPT::reflect(host::TypeBuilder<LOCKMANAGERSCRIPT>& t) {
    t.field("Buttons", &LOCKMANAGERSCRIPT::Buttons)
        .field("Locks", &LOCKMANAGERSCRIPT::Locks)
        .field("unlocked", &LOCKMANAGERSCRIPT::unlocked)
        .op("LockAll", &LOCKMANAGERSCRIPT::LockAll);
}

void LOCKMANAGERSCRIPT::update() {
    const host::Settings& settings = world().settings();
    // The shorter list bounds the loop. With ten of each and a saved 3, entries 0 to 2 open; a
    // saved 0 opens none.
    const size_t count = std::min(Locks.size(), Buttons.size());
    // The saved count is read again before each pass: a write mid-way counts.
    for (size_t i = 0; i < count && static_cast<long long>(i) < settings.getInt("lock"); ++i) {
        if (Locks[i]) Locks[i]->setActive(false);
        if (unlocked && Buttons[i])
            unlocked->transform().setLocalPosition(Buttons[i]->transform().localPosition());
    }
}

void LOCKMANAGERSCRIPT::LockAll() {
    for (const auto& lock : Locks)
        if (lock) lock->setActive(true);
}

TRIFORM_COMPONENT(LOCKMANAGERSCRIPT)
