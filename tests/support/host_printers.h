#pragma once
// GoogleTest printers for the host's value types, so that a failed comparison
// shows "(1, 0, -2)" as the probes print it, not the object's bytes. Found
// through the types' namespace.
#include "host/handle.h"
#include "host/math.h"
#include "host/value.h"

#include <ostream>

namespace host {

inline void PrintTo(const Value& v, std::ostream* os) { *os << toText(v); }
inline void PrintTo(Vec2 v, std::ostream* os) { PrintTo(Value(v), os); }
inline void PrintTo(Vec3 v, std::ostream* os) { PrintTo(Value(v), os); }
inline void PrintTo(Quat q, std::ostream* os) { PrintTo(Value(q), os); }
inline void PrintTo(Color c, std::ostream* os) { PrintTo(Value(c), os); }
inline void PrintTo(Handle h, std::ostream* os) { *os << "handle " << h.index << "/" << h.generation; }

} // namespace host
