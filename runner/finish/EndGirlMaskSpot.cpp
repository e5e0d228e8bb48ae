/*
 * Registers the marker's `maskIDs` as a reflected field of the component.
 */
#include "runner/finish/EndGirlMaskSpot.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Game::EndGirlMaskSpot, "EndGirlMaskSpot") {
    type.Base<Engine::Component>().Field("maskIDs", &Game::EndGirlMaskSpot::maskIDs);
}
