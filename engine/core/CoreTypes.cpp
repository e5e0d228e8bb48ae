// Registration of the engine core's own reflected types.
#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::Component, "Component") {}
