/*
 * Lets tests assert which hooks ran and in what order. Each override appends the label and the
 * hook name, such as "p.awake", to one process-wide list that tests read and clear. Nothing here
 * empties it, so lines pile up across worlds until a test does.
 */
#pragma once
// A component that writes every hook it receives to a shared journal.
#include "host/reflect.h"
#include "host/world.h"

#include <string>
#include <vector>

struct Journal {
    // Returned by reference, so callers can clear the list itself.
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
};

class Probe : public host::Component {
public:
    std::string label = "p";
    host::Ref<host::GameObject> other;
    int calls = 0;

    void awake() override { note("awake"); }
    void onEnable() override { note("onEnable"); }
    void start() override { note("start"); }
    void fixedUpdate() override { note("fixedUpdate"); }
    void update() override { note("update"); }
    void lateUpdate() override { note("lateUpdate"); }
    void onDisable() override { note("onDisable"); }
    void onDestroy() override { note("onDestroy"); }
    void ping() {
        ++calls;
        note("ping");
    }
    void note(const std::string& what) { Journal::lines().push_back(label + "." + what); }

    // These names are the keys scene JSON uses to set a probe's fields.
    static void reflect(host::TypeBuilder<Probe>& t) {
        t.field("label", &Probe::label)
            .field("other", &Probe::other)
            .field("calls", &Probe::calls)
            .op("ping", &Probe::ping);
    }
};
