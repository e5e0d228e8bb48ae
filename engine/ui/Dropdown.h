#pragma once
// A drop-down: shows the chosen option in `captionText` (and its image in `captionImage`); a click opens
// a list of the options over everything else (a canvas of its own, sorted on top, with a full-screen
// blocker behind it that closes the list when touched). Choosing an item sets `value`, raises
// `onValueChanged` and closes the list. The list is built from the style fields below; a long list
// scrolls.

#include <glm/vec4.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace Engine {
class Texture;
}

namespace Engine::UI {

class Image;
class Text;

class Dropdown : public Selectable, public IPointerClickHandler, public ICanvasElement {
public:
    /// One option: a text and an optional image.
    struct OptionData {
        std::string text;
        std::shared_ptr<Texture> image;
    };

    // Serialised fields.
    std::vector<OptionData> options;
    /// The chosen option's index (-1 or an empty list shows nothing).
    int value = 0;
    Ref<Text> captionText;
    Ref<Image> captionImage;
    /// Height of one item of the open list, local units.
    float itemHeight = 90.0f;
    /// The open list grows up to this height and scrolls beyond it.
    float listMaxHeight = 540.0f;
    float itemFontSize = 36.0f;
    glm::vec4 listColor{1.0f};
    /// A frame of this width (0: none) and colour drawn around the open list.
    float listFrameWidth = 0.0f;
    glm::vec4 listFrameColor{0.0f, 0.0f, 0.0f, 1.0f};
    glm::vec4 itemColor{1.0f};
    glm::vec4 itemSelectedColor{0.85f, 0.9f, 1.0f, 1.0f};
    glm::vec4 itemTextColor{0.1f, 0.1f, 0.1f, 1.0f};

    /// Raised with the new index when a choice or SetValue changes it.
    Event<int> onValueChanged;

    void SetValue(int index);
    void SetValueWithoutNotify(int index);
    void AddOptions(const std::vector<std::string>& texts);
    void ClearOptions();
    /// Shows the chosen option in the caption.
    void RefreshShownValue();

    /// Opens the list (nothing when it is open or there are no options).
    void Show();
    /// Closes the list.
    void Hide();
    bool IsExpanded() const { return static_cast<bool>(_list); }
    /// The open list's root object ("Dropdown List", a child of the root canvas), or null.
    GameObject* ListObject() const { return _list.Get(); }

    void OnPointerClick(PointerEventData& eventData) override;
    void OnDisable() override;
    void Rebuild() override;

private:
    void Choose(int index);
    int Clamp(int index) const;
    Ref<GameObject> _list;
    Ref<GameObject> _blocker;
};

}  // namespace Engine::UI
