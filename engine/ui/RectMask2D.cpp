/*
 * Registers RectMask2D and its one field, `padding`, for reflection.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::UI::RectMask2D, "RectMask2D") {
    type.Base<Engine::Component>().Field("padding", &Engine::UI::RectMask2D::padding);
}
