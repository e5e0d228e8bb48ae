/*
 * Exposes the layout overrides to reflection by field name and feeds the same eight values to a
 * hash of the layout inputs, so a field added to the class belongs in both lists.
 */
#include "engine/ui/LayoutElement.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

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

namespace Engine::UI {

// Adds the raw values, so switching an override off by a negative number changes the input as much
// as a new size does.
bool LayoutElement::HashLayoutInputs(UiStateHash& hash) const {
    hash.Add(ignoreLayout);
    hash.Add(glm::vec4(minWidth, minHeight, preferredWidth, preferredHeight));
    hash.Add(glm::vec2(flexibleWidth, flexibleHeight));
    hash.Add(layoutPriority);
    return true;
}

}  // namespace Engine::UI
