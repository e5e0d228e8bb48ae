/*
 * Combines the sizes that an object's layout elements report and runs the pass that turns them
 * into rectangles. A pass walks the tree once, refreshing canvas elements as it goes and listing
 * the enabled elements and controllers, then works through the two lists for widths and again for
 * heights. The lists hold raw pointers, so the listed components must outlive the pass.
 */
#include "engine/ui/Layout.h"

#include <climits>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiKinds.h"

namespace Engine::UI {
namespace {

template <class Get>
float LayoutProperty(const RectTransform& rect, Get get, float fallback) {
    float value = fallback;
    int bestPriority = INT_MIN;
    for (const auto& c : rect.gameObject->Components()) {
        auto* e = UiCast<ILayoutElement>(c.get());
        if (!e || !c->IsActiveAndEnabled()) continue;
        const int priority = e->LayoutPriority();
        if (priority < bestPriority) continue;
        const float v = get(*e);
        // An unset value is skipped before `bestPriority` moves, so it cannot hide an element of
        // lower priority: -1 at priority 1 and 40 at priority 0 give 40.
        if (v < 0.0f) continue;
        if (priority > bestPriority) {
            value = v;
            bestPriority = priority;
        } else if (v > value) {
            value = v;
        }
    }
    return value;
}

struct LayoutNodes {
    std::vector<ILayoutElement*> elements;        // pre-order
    std::vector<ILayoutController*> controllers;  // pre-order; self controllers before groups per object
};

void Collect(GameObject& go, LayoutNodes& nodes) {
    if (!go.ActiveInHierarchy()) return;
    // Where this object's own controllers begin; its self controllers are inserted here, ahead of
    // its groups but after the controllers of its ancestors.
    const size_t firstGroup = nodes.controllers.size();
    // By index: a rebuild may add a component to the object.
    const auto& components = go.Components();
    for (size_t i = 0; i < components.size(); ++i) {
        Component* c = components[i].get();
        const uint32_t kinds = UiKindsOf(*c);
        // Enabled() is enough here, as an inactive object has already returned above.
        if (!(kinds & (KindCanvasElement | KindLayoutElement | KindLayoutController)) || !c->Enabled())
            continue;
        if (kinds & KindCanvasElement) UiCast<ICanvasElement>(c)->Rebuild();
        if (kinds & KindLayoutElement) nodes.elements.push_back(UiCast<ILayoutElement>(c));
        if (kinds & KindLayoutController) {
            auto* controller = UiCast<ILayoutController>(c);
            if (kinds & KindLayoutSelfController)
                nodes.controllers.insert(nodes.controllers.begin() + static_cast<long>(firstGroup),
                                         controller);
            else
                nodes.controllers.push_back(controller);
        }
    }
    for (const auto& child : go.transform->Children())
        Collect(*child, nodes);
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal ? LayoutProperty(
                                          rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0.0f)
                                    : LayoutProperty(
                                          rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
    const float preferred =
        axis == Axis::Horizontal
            ? LayoutProperty(
                  rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0.0f)
            : LayoutProperty(
                  rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0.0f);
    // A preferred size of 50 with a minimum of 80 gives 80.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
    return axis == Axis::Horizontal
               ? LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0.0f)
               : LayoutProperty(
                     rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0.0f);
}

bool LayoutUtility::IgnoresLayout(const RectTransform& rect) {
    // One active ignorer that answers true is enough, whatever the others say.
    for (const auto& c : rect.gameObject->Components())
        if (auto* i = UiCast<ILayoutIgnorer>(c.get()); i && c->IsActiveAndEnabled() && i->IgnoreLayout())
            return true;
    return false;
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& root) {
    LayoutNodes nodes;
    Collect(*root.gameObject, nodes);
    // With nothing to set rectangles the sizes are not calculated either, though Collect has
    // already rebuilt the canvas elements.
    if (nodes.controllers.empty()) return;
    // Reversed pre-order visits every object after all of its descendants.
    for (auto it = nodes.elements.rbegin(); it != nodes.elements.rend(); ++it)
        (*it)->CalculateLayoutInputHorizontal();
    // Forward order sets a parent's rectangle before those of the controllers below it, which may
    // depend on it.
    for (ILayoutController* c : nodes.controllers)
        c->SetLayoutHorizontal();
    // The widths are set by now, so a height that depends on a width is measured against the new
    // one.
    for (auto it = nodes.elements.rbegin(); it != nodes.elements.rend(); ++it)
        (*it)->CalculateLayoutInputVertical();
    for (ILayoutController* c : nodes.controllers)
        c->SetLayoutVertical();
}

}  // namespace Engine::UI
