#pragma once
// Multi-frame routines as C++20 coroutines. A routine runs its first step at
// once when started, then resumes after each wait:
//   co_await host::seconds(0.9f);      game seconds, held while time scale is 0
//   co_await host::realSeconds(2.0f);  real seconds
//   co_await host::nextFrame();        one frame
//   co_await otherRoutine;             until another routine has finished
#include "host/coroutine.h"

#include <cstdint>
#include <exception>
#include <memory>

namespace host {

enum class WaitKind : std::uint8_t { None, GameTime, RealTime, Frame, Routine };

struct RoutineState; // scheduler bookkeeping, shared with handles

struct Wait {
    WaitKind kind = WaitKind::None;
    double seconds = 0;                  // how long, from the moment it began
    double until = 0;                    // game or real time to resume at, set by the host
    std::shared_ptr<RoutineState> other; // routine to wait for
};

class Routine {
public:
    struct promise_type {
        Wait wait;
        std::exception_ptr error;
        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            h_ = o.h_;
            o.h_ = {};
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    Handle release() {
        Handle h = h_;
        h_ = {};
        return h;
    }

private:
    void reset() {
        if (h_) h_.destroy();
        h_ = {};
    }
    Handle h_;
};

// Bookkeeping of one started routine; outlives the coroutine so waiters and
// handles can still ask whether it finished.
struct RoutineState {
    Routine::Handle coroutine;
    std::uint64_t id = 0;
    bool finished = false;
    bool stopRequested = false;
    bool running = false;
};

// What `Component::startRoutine` returns: a handle that can be awaited.
class RoutineRef {
public:
    RoutineRef() = default;
    explicit RoutineRef(std::shared_ptr<RoutineState> s) : state_(std::move(s)) {}
    bool finished() const { return !state_ || state_->finished; }
    const std::shared_ptr<RoutineState>& state() const { return state_; }

    bool await_ready() const noexcept { return finished(); }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = {WaitKind::Routine, 0, 0, state_};
    }
    void await_resume() const noexcept {}

private:
    std::shared_ptr<RoutineState> state_;
};

struct WaitAwaitable {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { h.promise().wait = {kind, seconds, 0, nullptr}; }
    void await_resume() const noexcept {}
};

inline WaitAwaitable seconds(float s) { return {WaitKind::GameTime, s}; }
inline WaitAwaitable realSeconds(float s) { return {WaitKind::RealTime, s}; }
inline WaitAwaitable nextFrame() { return {WaitKind::Frame, 0}; }

} // namespace host
