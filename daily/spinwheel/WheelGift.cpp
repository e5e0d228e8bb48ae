/*
 * Registers the segment display as a component whose icon and amount text are reflected by name.
 */
#include "daily/spinwheel/WheelGift.h"

#include "engine/core/ReflectionBuilder.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

MM_REFLECT(Daily::WheelGift, "WheelGift") {
    type.Base<Engine::Component>()
        .Field("icon", &Daily::WheelGift::icon)
        .Field("amountText", &Daily::WheelGift::amountText);
}
