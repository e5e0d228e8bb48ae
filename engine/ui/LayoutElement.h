#pragma once
// Overrides the layout sizes of its object (values below 0 are left to the other elements), or takes the
// object out of its parent's layout group altogether.

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

class LayoutElement : public Component, public ILayoutElement, public ILayoutIgnorer {
public:
    // Serialised fields.
    bool ignoreLayout = false;
    float minWidth = -1.0f;
    float minHeight = -1.0f;
    float preferredWidth = -1.0f;
    float preferredHeight = -1.0f;
    float flexibleWidth = -1.0f;
    float flexibleHeight = -1.0f;
    int layoutPriority = 1;

    float MinWidth() const override { return minWidth; }
    float PreferredWidth() const override { return preferredWidth; }
    float FlexibleWidth() const override { return flexibleWidth; }
    float MinHeight() const override { return minHeight; }
    float PreferredHeight() const override { return preferredHeight; }
    float FlexibleHeight() const override { return flexibleHeight; }
    int LayoutPriority() const override { return layoutPriority; }
    bool IgnoreLayout() const override { return ignoreLayout; }
    bool HashLayoutInputs(UiStateHash& hash) const override;
};

}  // namespace Engine::UI
