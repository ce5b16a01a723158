#pragma once
// Animation controllers and the animator component.
#include "host/asset.h"
#include "host/component.h"
#include "host/reflect.h"

namespace host {

class AnimatorController : public Asset {
public:
    static constexpr const char* kKind = "AnimatorController";
    using Asset::Asset;
};

class Animator : public Component {
public:
    const AnimatorController* controller = nullptr;
    static void reflect(TypeBuilder<Animator>& t) { t.field("controller", &Animator::controller); }
};

} // namespace host
