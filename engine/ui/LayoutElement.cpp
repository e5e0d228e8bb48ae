/*
 * Describes LayoutElement to the reflection system: its base Component and its eight serialised
 * fields, each bound to a quoted name that stays as it is when the member is renamed.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Engine::UI::LayoutElement, "LayoutElement") {
    using T = Engine::UI::LayoutElement;
    type.Base<Engine::Component>()
        .Field("ignoreLayout", &T::ignoreLayout)
        .Field("minWidth", &T::minWidth)
        .Field("minHeight", &T::minHeight)
        .Field("preferredWidth", &T::preferredWidth)
        .Field("preferredHeight", &T::preferredHeight)
        .Field("flexibleWidth", &T::flexibleWidth)
        .Field("flexibleHeight", &T::flexibleHeight)
        .Field("layoutPriority", &T::layoutPriority);
}
