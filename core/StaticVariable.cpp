/*
 * Makes the class-wide count reachable through the engine's reflection as "count".
 */
#include "core/StaticVariable.h"

namespace loadspot {

ENGINE_REGISTER(StaticVariable, t) { t.static_field("count", &StaticVariable::count); }

}  // namespace loadspot
