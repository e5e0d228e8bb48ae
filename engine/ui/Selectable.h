#pragma once
// Base of the controls a finger works (buttons, toggles, sliders, drop-downs, input fields). It tracks
// whether the finger is down on it and inside it, and shows its state on its target graphic by a colour
// tint (faded over `colors.fadeDuration` seconds of real time) or a sprite swap. It is interactable when
// `interactable` is set, it is enabled and active, and the canvas groups above allow interaction.

#include <glm/vec4.hpp>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/EventData.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Graphic;

/// The tints of a colour-tint transition.
struct ColorBlock {
    glm::vec4 normalColor{1.0f};
    glm::vec4 highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    glm::vec4 selectedColor{0.96f, 0.96f, 0.96f, 1.0f};
    glm::vec4 disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    /// Multiplies every tint (1 keeps them).
    float colorMultiplier = 1.0f;
    /// Seconds of real time a change of tint takes.
    float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None = 0, ColorTint = 1, SpriteSwap = 2 };
    enum class SelectionState { Normal = 0, Highlighted = 1, Pressed = 2, Selected = 3, Disabled = 4 };

    // Serialised fields.
    bool interactable = true;
    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic that shows the state; the first graphic on this object when left empty.
    Ref<Graphic> targetGraphic;
    /// Sprites of a sprite-swap transition (null keeps the image's own sprite).
    std::shared_ptr<Texture> highlightedSprite, pressedSprite, selectedSprite, disabledSprite;

    /// True when a touch on it does something.
    bool IsInteractable() const;
    /// The state shown now.
    SelectionState CurrentSelectionState() const;
    /// True while the finger that pressed it is down and inside it.
    bool IsPressed() const { return _pointerDown && _pointerInside && IsInteractable(); }
    /// Makes it the event system's selected object.
    void Select();
    /// Moves the shown state toward the current one by `dt` seconds (at once when `instant`); the event
    /// system calls it every frame.
    void UpdateTransition(float dt, bool instant);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnPointerEnter(PointerEventData& eventData) override;
    void OnPointerExit(PointerEventData& eventData) override;
    void OnSelect(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;

protected:
    bool _pointerDown = false;
    bool _pointerInside = false;
    bool _hasSelection = false;

private:
    glm::vec4 StateTint(SelectionState state) const;
    glm::vec4 _tintFrom{1.0f}, _tintTo{1.0f}, _tintNow{1.0f};
    float _fadeElapsed = 0.0f;
    bool _shown = false;
    bool _findTarget = false;
    Ref<Graphic> _tinted;
};

}  // namespace Engine::UI
