#pragma once
// A one-line text entry. A click focuses it; while focused it takes the characters typed (Input's typed
// text) at the caret, and the keys backspace, delete, left, right, home and end; return submits and
// ends the edit, escape restores the text it had when focused and ends the edit; a touch elsewhere ends
// the edit too. `textComponent` shows the text (dots for a password), `placeholder` shows while it is
// empty, and a blinking caret (a child "Caret" image of the text) shows while focused.

#include <glm/vec4.hpp>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Selectable.h"

namespace Engine::UI {

class Graphic;
class Image;
class Text;

class InputField : public Selectable, public IPointerClickHandler, public ICanvasElement {
public:
    /// What may be typed.
    enum class ContentType {
        Standard = 0,       ///< any printable character
        IntegerNumber = 1,  ///< digits, with a leading '-'
        DecimalNumber = 2,  ///< digits and one '.', with a leading '-'
        Alphanumeric = 3,   ///< ASCII letters and digits
        Password = 4,       ///< any printable character, shown as dots
    };

    // Serialised fields.
    std::string text;
    /// Most characters (code points) the text may hold; 0 for no limit.
    int characterLimit = 0;
    ContentType contentType = ContentType::Standard;
    bool readOnly = false;
    Ref<Text> textComponent;
    Ref<Graphic> placeholder;
    glm::vec4 caretColor{0.2f, 0.2f, 0.2f, 1.0f};
    /// Caret width, local units.
    float caretWidth = 3.0f;
    /// Caret blinks per second (0 stays on).
    float caretBlinkRate = 0.85f;

    /// Raised with the text after every change by typing.
    Event<const std::string&> onValueChanged;
    /// Raised with the text when editing ends (submit, escape, focus lost).
    Event<const std::string&> onEndEdit;
    /// Raised with the text when return is pressed.
    Event<const std::string&> onSubmit;

    /// Replaces the text (cut to the limit) and raises onValueChanged when it changed.
    void SetText(const std::string& value);
    void SetTextWithoutNotify(const std::string& value);
    bool IsFocused() const { return _focused; }
    /// Caret position in code points.
    int CaretPosition() const { return _caret; }
    void SetCaretPosition(int position);
    /// Starts editing (selects it); nothing when not interactable.
    void ActivateInputField();
    /// Ends editing and raises onEndEdit.
    void DeactivateInputField();

    /// Keeps `value` to what the content type and limit allow.
    std::string Filter(const std::string& value) const;

    void Update() override;
    void OnDisable() override;
    void OnPointerClick(PointerEventData& eventData) override;
    void OnDeselect(PointerEventData& eventData) override;
    void Rebuild() override;

private:
    bool Accepts(char32_t c, size_t at, const std::u32string& current) const;
    void Insert(const std::string& typed);
    void UpdateCaret();
    std::string DisplayText() const;
    bool _focused = false;
    int _caret = 0;
    std::string _original;
    double _focusTime = 0.0;
    Ref<Image> _caretImage;
};

}  // namespace Engine::UI
