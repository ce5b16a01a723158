#pragma once
// Weak references: an index and a generation into the host's slot table, so a
// reference to a destroyed object reads as empty instead of dangling.
#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace host {

struct Handle {
    std::uint32_t index = 0;
    std::uint32_t generation = 0; // 0 never names a live slot
    constexpr bool operator==(const Handle&) const = default;
};

// Base of everything a handle can name: scene objects, transforms, components.
class Object {
public:
    Object() = default;
    // A copy is a new thing: it gets its own handle when the host adopts it.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object();

    Handle handle() const { return handle_; }

private:
    friend class Slots;
    Handle handle_;
};

// The process-wide slot table (main thread only).
class Slots {
public:
    static void adopt(Object& object);
    static void release(Object& object);
    static Object* resolve(Handle h);
};

template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : handle_(target ? target->handle() : Handle{}) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> Ref(const Ref<U>& other) : Ref(other.get()) {}

    T* get() const { return static_cast<T*>(Slots::resolve(handle_)); }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    Handle handle() const { return handle_; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }

private:
    Handle handle_;
};

} // namespace host
