#pragma once
// The reflection registry: every component kind declares, once, its type
// name, designer fields (name, type, default) and operations callable by
// name. Scene loading, template copies, delayed calls, button bindings and
// the runner all read the same declaration.
//
//   class Foo : public host::Component {
//   public:
//       int Count = 3;
//       void Reset();
//       static void reflect(host::TypeBuilder<Foo>& t) { t.field("Count", &Foo::Count).op("Reset",
//       &Foo::Reset); }
//   };
//   TRIFORM_COMPONENT(Foo)   // in foo.cpp
//
// A field may carry the numbers it admits, `.field("mass", &T::mass).range(1e-6f, 1e6f)`: the
// scene loader and the runner's `set` refuse a value outside (every part of a vector counts). Code
// that assigns a field directly is not checked, so the code reading it still guards its arithmetic.
#include "host/asset.h"
#include "host/component.h"
#include "host/game_object.h"
#include "host/value.h"

#include <array>
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace host {

enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Quat,
    Color,
    Object,
    Transform,
    Component,
    Asset,
    Binding,
    List
};

// A designer binding: an operation of a component kind on an object, called
// by name with its argument (buttons, animation events).
struct Binding {
    Ref<GameObject> target;
    std::string component;
    std::string operation;
    Value argument;
    // Calls it; false when the target, component or operation is missing.
    bool invoke() const;
};

struct TypeInfo;

// Describes a field's type as data. The kind decides which of the other members mean anything;
// those that don't apply stay null.
struct FieldType {
    FieldType(FieldKind k = FieldKind::Int) : kind(k) {}
    FieldType(FieldKind k, const TypeInfo& (*c)()) : kind(k), component(c) {}
    FieldType(FieldKind k, const char* asset, bool (*matches)(const Asset*))
        : kind(k), assetKind(asset), assetMatches(matches) {}

    FieldKind kind;
    const TypeInfo& (*component)() = nullptr; // the referenced kind, for FieldKind::Component
    const char* assetKind = nullptr;          // for FieldKind::Asset
    bool (*assetMatches)(const Asset*) = nullptr;
    // Held by pointer because a type cannot contain itself. Lists nest through it: a vector of
    // vectors of int is List, then List, then Int.
    std::shared_ptr<const FieldType> element; // for FieldKind::List
};

// The numbers a designer field admits: min..max, with `min` itself refused when `aboveMin`.
struct FieldRange {
    float min = 0;
    float max = 0;
    bool aboveMin = false;

    bool holds(float x) const { return (aboveMin ? x > min : x >= min) && x <= max; }
    // The first number in `v` (a number, a vector's parts, a list's entries) outside the range.
    std::optional<float> firstOutside(const Value& v) const;
    // "1e-06..1e+06", "0..1000 (above 0)".
    std::string text() const;
    // "Rigidbody.mass 1e+38 is outside 1e-06..1e+06", `what` naming the field.
    std::string fault(const std::string& what, float value) const;
};

// Ranges many fields share.
namespace ranges {
inline constexpr FieldRange kLength{0, 1e5f};     // sizes, radii, heights, reaches
inline constexpr FieldRange kOffset{-1e5f, 1e5f}; // points and directions in an object's frame
inline constexpr FieldRange kAngle{-360, 360};    // degrees
inline constexpr FieldRange kFactor{0, 1e4f};     // rates, drags, tuning per unit of mass
} // namespace ranges

struct FieldInfo {
    std::string name;
    FieldType type;
    bool isStatic = false;
    std::optional<FieldRange> range;
    // For a static field both closures ignore the component pointer, so null will do there; for
    // others it must point to an instance of the kind.
    std::function<Value(const Component*)> get;
    std::function<void(Component*, const Value&)> set;
};

enum class ArgKind { None, Int, Float, String, Bool, Object };

struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    // The method's return value is dropped, and the Value is ignored when arg is None.
    std::function<void(Component*, const Value&)> call;
};

// Bits combined by hookMask(). The enum is unscoped so that they mix with a plain unsigned.
enum Hook : unsigned {
    HookAwake = 1u << 0,
    HookOnEnable = 1u << 1,
    HookStart = 1u << 2,
    HookFixedUpdate = 1u << 3,
    HookUpdate = 1u << 4,
    HookLateUpdate = 1u << 5,
    HookOnDisable = 1u << 6,
    HookOnDestroy = 1u << 7,
    HookTrigger = 1u << 8,
    HookCollision = 1u << 9,
    HookAnimatorMove = 1u << 10,
    HookAnimatorIK = 1u << 11,
};

struct TypeInfo {
    std::string name;
    unsigned hooks = 0;
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;
    // Empty for an abstract kind, and clone is also empty for a kind that can't be copied. Test
    // before calling: an empty std::function throws.
    std::function<std::unique_ptr<Component>()> create;
    std::function<std::unique_ptr<Component>(const Component&)> clone;
    std::function<bool(const Component*)> isInstance;
    const char* source = ""; // the file that registered the kind, for messages

    // Whether this kind is `base` or derives from it publicly, without making an instance.
    bool isKindOf(const TypeInfo& base) const;

    const FieldInfo* field(std::string_view n) const;
    const OperationInfo* operation(std::string_view n) const;

    // The kind's ancestry, tested the way a handler matches an exception: `raise` throws a null
    // pointer to the kind, and `catches` tells whether a handler for its own kind takes it.
    void (*raise)() = nullptr;
    // Takes another kind's raise, and the direction matters: base.catches(derived.raise) is true,
    // derived.catches(base.raise) is false.
    bool (*catches)(void (*thrower)()) = nullptr;
};

// Two kinds under one name, or one kind under two names.
class RegistryError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Registry lookups; kinds register themselves at program start. Throws RegistryError when the name
// is taken, leaving the registry as it was.
void registerType(const TypeInfo& type);
const TypeInfo* findType(std::string_view name);
std::vector<const TypeInfo*> registeredTypes();

// Declared ahead of its definition because the codec for component references takes its address.
template <class T> const TypeInfo& typeInfo();

namespace detail {

// Left undefined for the general case, so a field whose type has no codec fails to compile instead
// of being skipped at run time.
template <class M> struct FieldCodec;

// For plain values, set leaves the member as it was when tryAs finds no value of type M, so a
// mismatched entry keeps the class's default.
#define TRIFORM_PLAIN_CODEC(M, K)                                                                            \
    template <> struct FieldCodec<M> {                                                                       \
        static FieldType type() { return {FieldKind::K}; }                                                   \
        static Value get(const M& v) { return Value(v); }                                                    \
        static void set(M& m, const Value& v) {                                                              \
            if (auto p = v.tryAs<M>()) m = *p;                                                               \
        }                                                                                                    \
    };
TRIFORM_PLAIN_CODEC(bool, Bool)
TRIFORM_PLAIN_CODEC(float, Float)
TRIFORM_PLAIN_CODEC(std::string, String)
TRIFORM_PLAIN_CODEC(Vec2, Vec2)
TRIFORM_PLAIN_CODEC(Vec3, Vec3)
TRIFORM_PLAIN_CODEC(Quat, Quat)
TRIFORM_PLAIN_CODEC(Color, Color)
#undef TRIFORM_PLAIN_CODEC

template <> struct FieldCodec<int> {
    static FieldType type() { return {FieldKind::Int}; }
    static Value get(int v) { return Value(v); }
    static void set(int& m, const Value& v) {
        if (auto p = v.tryAs<int>()) m = *p;
    }
};

template <class E>
requires std::is_enum_v<E>
struct FieldCodec<E> {
    static FieldType type() { return {FieldKind::Int}; }
    static Value get(E v) { return Value(static_cast<int>(v)); }
    // The number isn't checked against the enumerators, so one without a name is stored as it is.
    static void set(E& m, const Value& v) {
        if (auto p = v.tryAs<int>()) m = static_cast<E>(*p);
    }
};

// References behave differently from plain values: a Value that holds no object, or an object of
// another class, clears the member instead of leaving it alone.
template <> struct FieldCodec<Ref<GameObject>> {
    static FieldType type() { return {FieldKind::Object}; }
    // The cast to Object* makes the Value hold the same pointer type that set asks for; the kind
    // is recovered there with dynamic_cast.
    static Value get(const Ref<GameObject>& r) { return Value(static_cast<Object*>(r.get())); }
    static void set(Ref<GameObject>& m, const Value& v) {
        auto p = v.tryAs<Object*>();
        m = p ? dynamic_cast<GameObject*>(*p) : nullptr;
    }
};

template <> struct FieldCodec<Ref<Transform>> {
    static FieldType type() { return {FieldKind::Transform}; }
    static Value get(const Ref<Transform>& r) { return Value(static_cast<Object*>(r.get())); }
    static void set(Ref<Transform>& m, const Value& v) {
        auto p = v.tryAs<Object*>();
        m = p ? dynamic_cast<Transform*>(*p) : nullptr;
    }
};

// The full specialisations above win over this one, so a Ref<Transform> reports
// FieldKind::Transform even where Transform also counts as a component.
template <class C>
requires std::is_base_of_v<Component, C>
struct FieldCodec<Ref<C>> {
    // Stores the function's address and doesn't call it. A kind with a reference to its own kind,
    // or two kinds that refer to each other, would otherwise re-enter a static initialiser that is
    // still running.
    static FieldType type() { return {FieldKind::Component, &typeInfo<C>}; }
    static Value get(const Ref<C>& r) { return Value(static_cast<Object*>(r.get())); }
    static void set(Ref<C>& m, const Value& v) {
        auto p = v.tryAs<Object*>();
        m = p ? dynamic_cast<C*>(*p) : nullptr;
    }
};

template <class A>
requires std::is_base_of_v<Asset, A>
struct FieldCodec<const A*> {
    // Carries both the asset's kind name and a test on the object itself, so an asset can be
    // checked against the field without knowing A.
    static FieldType type() {
        return {FieldKind::Asset, A::kKind,
                [](const Asset* a) { return dynamic_cast<const A*>(a) != nullptr; }};
    }
    static Value get(const A* a) { return Value(static_cast<const Asset*>(a)); }
    static void set(const A*& m, const Value& v) {
        auto p = v.tryAs<const Asset*>();
        m = p ? dynamic_cast<const A*>(*p) : nullptr;
    }
};

// Kinds meant to change at run time (materials) are named through plain
// pointers. The content creates every asset mutable and hands it out as const,
// so only such kinds are ever changed.
template <class A>
requires std::is_base_of_v<Asset, A> &&(!std::is_const_v<A>)&&A::kMutable struct FieldCodec<A*> {
    static FieldType type() { return FieldCodec<const A*>::type(); }
    static Value get(const A* a) { return FieldCodec<const A*>::get(a); }
    static void set(A*& m, const Value& v) {
        // Stays null when the Value holds no asset of kind A, so the member is cleared just as a
        // const asset field would be.
        const A* found = nullptr;
        FieldCodec<const A*>::set(found, v);
        m = const_cast<A*>(found);
    }
};

template <> struct FieldCodec<Binding> {
    static FieldType type() { return {FieldKind::Binding}; }
    // Written as a list of three: the target, "component.operation" as one string, and the
    // argument. Component "Door" with operation "Open" gives "Door.Open".
    static Value get(const Binding& b) {
        return Value(ValueList{Value(static_cast<Object*>(b.target.get())),
                               Value(b.component + "." + b.operation), b.argument});
    }
    static void set(Binding& m, const Value& v);
};

// Works on elements through their own codec, so whatever can be a field can also be listed, with
// the same rules for mismatches.
template <class M> struct FieldCodec<std::vector<M>> {
    static FieldType type() {
        FieldType t{FieldKind::List};
        t.element = std::make_shared<FieldType>(FieldCodec<M>::type());
        return t;
    }
    static Value get(const std::vector<M>& v) {
        ValueList out;
        out.reserve(v.size());
        for (const auto& e : v)
            out.push_back(FieldCodec<M>::get(e));
        return Value(std::move(out));
    }
    static void set(std::vector<M>& m, const Value& v) {
        auto p = v.tryAs<ValueList>();
        if (!p) return;
        // Old elements are reset before filling, so an entry its codec refuses ends as M{} and not
        // as a leftover: {5, 6, 7} given the list (1, "x") becomes {1, 0}. A Value that is no list
        // changes nothing.
        m.assign(p->size(), M{});
        for (size_t i = 0; i < p->size(); ++i)
            FieldCodec<M>::set(m[i], (*p)[i]);
    }
};

// A fixed-size list: entries past its size are dropped, missing ones stay empty.
template <class M, std::size_t N> struct FieldCodec<std::array<M, N>> {
    // Reports an ordinary List; the fixed size N isn't part of the description.
    static FieldType type() { return FieldCodec<std::vector<M>>::type(); }
    static Value get(const std::array<M, N>& a) {
        return FieldCodec<std::vector<M>>::get(std::vector<M>(a.begin(), a.end()));
    }
    static void set(std::array<M, N>& m, const Value& v) {
        auto p = v.tryAs<ValueList>();
        if (!p) return;
        // Clears what a shorter list won't reach. With N = 3, a list of one entry leaves the last
        // two at M{}, and a list of five uses its first three.
        m.fill(M{});
        for (size_t i = 0; i < p->size() && i < N; ++i)
            FieldCodec<M>::set(m[i], (*p)[i]);
    }
};

// Turns a Value into an operation's argument. There is no earlier value to keep as with a field,
// so a mismatch becomes zero, false, an empty string or null and the call still happens.
template <class A> struct ArgCodec;
template <> struct ArgCodec<int> {
    static constexpr ArgKind kind = ArgKind::Int;
    static int from(const Value& v) { return v.is<int>() ? v.as<int>() : 0; }
};
template <> struct ArgCodec<float> {
    static constexpr ArgKind kind = ArgKind::Float;
    // Accepts an int as well, so 2 arrives as 2.0f. The reverse doesn't hold: an int parameter
    // given 2.5 receives 0.
    static float from(const Value& v) {
        return v.is<float>() ? v.as<float>() : v.is<int>() ? static_cast<float>(v.as<int>()) : 0.0f;
    }
};
template <> struct ArgCodec<bool> {
    static constexpr ArgKind kind = ArgKind::Bool;
    static bool from(const Value& v) { return v.is<bool>() && v.as<bool>(); }
};
template <> struct ArgCodec<std::string> {
    static constexpr ArgKind kind = ArgKind::String;
    static std::string from(const Value& v) {
        return v.is<std::string>() ? v.as<std::string>() : std::string();
    }
};
template <> struct ArgCodec<GameObject*> {
    static constexpr ArgKind kind = ArgKind::Object;
    // Null when the Value holds no object or one that isn't a GameObject, so the operation must be
    // ready for null.
    static GameObject* from(const Value& v) {
        auto p = v.tryAs<Object*>();
        return p ? dynamic_cast<GameObject*>(*p) : nullptr;
    }
};

// Finds overridden hooks at compile time from the type of &T::member, which names the class that
// declares it. An override in a class between T and Component therefore counts too. A kind
// overriding just start and update gets 4 | 16 = 20. The hooks must be accessible and not
// overloaded in T, or taking their address won't compile.
template <class T> constexpr unsigned hookMask() {
    unsigned m = 0;
    // A kind overrides a hook when the member it names is not the base's.
    if constexpr (!std::is_same_v<decltype(&T::awake), void (Component::*)()>) m |= HookAwake;
    if constexpr (!std::is_same_v<decltype(&T::onEnable), void (Component::*)()>) m |= HookOnEnable;
    if constexpr (!std::is_same_v<decltype(&T::start), void (Component::*)()>) m |= HookStart;
    if constexpr (!std::is_same_v<decltype(&T::fixedUpdate), void (Component::*)()>) m |= HookFixedUpdate;
    if constexpr (!std::is_same_v<decltype(&T::update), void (Component::*)()>) m |= HookUpdate;
    if constexpr (!std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>) m |= HookLateUpdate;
    if constexpr (!std::is_same_v<decltype(&T::onDisable), void (Component::*)()>) m |= HookOnDisable;
    if constexpr (!std::is_same_v<decltype(&T::onDestroy), void (Component::*)()>) m |= HookOnDestroy;
    // Overriding one of the three is enough, and the bit doesn't tell which.
    if constexpr (!std::is_same_v<decltype(&T::onTriggerEnter), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::onTriggerStay), void (Component::*)(Collider&)> ||
                  !std::is_same_v<decltype(&T::onTriggerExit), void (Component::*)(Collider&)>)
        m |= HookTrigger;
    if constexpr (!std::is_same_v<decltype(&T::onCollisionEnter), void (Component::*)(const Collision&)>)
        m |= HookCollision;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorMove), void (Component::*)()>) m |= HookAnimatorMove;
    if constexpr (!std::is_same_v<decltype(&T::onAnimatorIK), void (Component::*)(int)>) m |= HookAnimatorIK;
    return m;
}

} // namespace detail

template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // C is deduced apart from T because a pointer to an inherited member names the base:
    // &CapsuleCollider::center has type Vec3 Collider::*. With T in its place such fields would
    // not match.
    template <class C, class M> TypeBuilder& field(std::string name, M C::*member) {
        using Codec = detail::FieldCodec<std::remove_cv_t<M>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec::type();
        // Goes through T first because the closure receives a plain Component; static_cast does no
        // run-time test.
        f.get = [member](const Component* c) { return Codec::get(static_cast<const T*>(c)->*member); };
        f.set = [member](Component* c, const Value& v) { Codec::set(static_cast<T*>(c)->*member, v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A field of a record member, named "record.field" wherever fields are named (scenes, the
    // runner, template copies).
    template <class C, class R, class M> TypeBuilder& field(std::string name, R C::*record, M R::*member) {
        using Codec = detail::FieldCodec<std::remove_cv_t<M>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec::type();
        // Reaches the record inside the component, then the member inside the record, so the
        // record type itself needs no codec.
        f.get = [record, member](const Component* c) {
            return Codec::get((static_cast<const T*>(c)->*record).*member);
        };
        f.set = [record, member](Component* c, const Value& v) {
            Codec::set((static_cast<T*>(c)->*record).*member, v);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Limits the field declared last to min..max.
    TypeBuilder& range(float min, float max) { return limit({min, max, false}); }
    TypeBuilder& range(const FieldRange& r) { return limit(r); }
    // The same with `min` itself refused: a divisor, a rate that must move.
    TypeBuilder& rangeAbove(float min, float max) { return limit({min, max, true}); }

    // The variable is shared by all instances, and its address is kept as long as the type info,
    // so it must have static storage.
    template <class M> TypeBuilder& staticField(std::string name, M* variable) {
        using Codec = detail::FieldCodec<std::remove_cv_t<M>>;
        FieldInfo f;
        f.name = std::move(name);
        f.type = Codec::type();
        f.isStatic = true;
        f.get = [variable](const Component*) { return Codec::get(*variable); };
        f.set = [variable](Component*, const Value& v) { Codec::set(*variable, v); };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // Matches non-const methods only; a const method fits neither overload.
    template <class C, class R> TypeBuilder& op(std::string name, R (C::*fn)()) {
        info_.operations.push_back({std::move(name), ArgKind::None,
                                    [fn](Component* c, const Value&) { (static_cast<T*>(c)->*fn)(); }});
        return *this;
    }

    // References and const are stripped to pick the codec, so a const std::string& parameter uses
    // the std::string one. The argument is a temporary that ends with the call: a method must copy
    // what it keeps, and a non-const reference parameter won't compile.
    template <class C, class R, class A> TypeBuilder& op(std::string name, R (C::*fn)(A)) {
        using Codec = detail::ArgCodec<std::remove_cvref_t<A>>;
        info_.operations.push_back({std::move(name), Codec::kind, [fn](Component* c, const Value& v) {
                                        (static_cast<T*>(c)->*fn)(Codec::from(v));
                                    }});
        return *this;
    }

private:
    TypeBuilder& limit(FieldRange r) {
        if (info_.fields.empty()) throw std::logic_error("a range needs a field before it");
        info_.fields.back().range = r;
        return *this;
    }

    TypeInfo& info_;
};

// The static gives a kind one info at a fixed address for the rest of the program, so pointers to
// it can be kept. T must be a complete type here, and T::reflect must not call typeInfo<T>()
// itself, since the static is still being initialised.
template <class T> const TypeInfo& typeInfo() {
    static TypeInfo info = [] {
        TypeInfo t;
        t.hooks = detail::hookMask<T>();
        if constexpr (!std::is_abstract_v<T>) {
            t.create = [] { return std::unique_ptr<Component>(new T()); };
        }
        // Cloning is T's copy constructor, so what that leaves out starts fresh: a copied Collider
        // has a null record_. The component passed should be exactly a T, since an object of a
        // derived kind would be cut down to its T part.
        if constexpr (!std::is_abstract_v<T> && std::is_copy_constructible_v<T>) {
            t.clone = [](const Component& c) {
                return std::unique_ptr<Component>(new T(static_cast<const T&>(c)));
            };
        }
        // True for derived kinds as well, and false for null.
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        // The pointer is null because only its static type matters to handler matching; no object
        // is needed, so this works for abstract kinds too.
        t.raise = [] { throw static_cast<const T*>(nullptr); };
        t.catches = [](void (*thrower)()) -> bool {
            try {
                thrower();
            } catch (const T*) {
                return true;
            } catch (...) {
            }
            // Reached when the thrown type is unrelated, or is a base of T, and the catch-all has
            // swallowed it.
            return false;
        };
        // A kind without a usable reflect gets no fields or operations, and no error. One
        // inherited from a base that takes TypeBuilder<Base>& doesn't match here, so a derived
        // kind needs its own, naming the inherited fields it wants as well.
        if constexpr (requires(TypeBuilder<T> & b) { T::reflect(b); }) {
            TypeBuilder<T> builder(t);
            T::reflect(builder);
        }
        return t;
    }();
    return info;
}

namespace detail {
// Names and registers a kind from a static initialiser; a refused registration ends the program
// before main with a message naming both sides.
bool registerNamed(const TypeInfo& info, const char* name, const char* source);
} // namespace detail

// The cast is unchecked: it relies on the other overload returning an object of the kind it was
// given.
template <class T> T* GameObject::addComponent() { return static_cast<T*>(addComponent(typeInfo<T>())); }

} // namespace host

// Registers a component kind under its class name (or the given name).
#define TRIFORM_COMPONENT_NAMED(Type, Name)                                                                  \
    namespace {                                                                                              \
    [[maybe_unused]] const bool triformRegistered_##Name =                                                   \
        ::host::detail::registerNamed(::host::typeInfo<Type>(), #Name, __FILE__);                            \
    }
// The name becomes part of a variable name, so it must be a plain identifier; a kind in a
// namespace needs TRIFORM_COMPONENT_NAMED(ns::Foo, Foo). Use it in one .cpp, because each file
// that expands it registers the kind again.
#define TRIFORM_COMPONENT(Type) TRIFORM_COMPONENT_NAMED(Type, Type)
