#pragma once
// Sizes its own rectangle to its content's layout size on each axis (a list's content growing with its
// items inside a scroll view).

#include "engine/core/Component.h"
#include "engine/ui/Layout.h"

namespace Engine::UI {

class ContentSizeFitter : public Component, public ILayoutSelfController {
public:
    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };

    // Serialised fields.
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayoutHorizontal() override;
    void SetLayoutVertical() override;
    bool HashLayoutInputs(UiStateHash& hash) const override;

private:
    void Fit(int axis);
};

}  // namespace Engine::UI
