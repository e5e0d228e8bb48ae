/*
 * Runs a single-line text field: focus, typing, caret movement, submit and cancel. The text is
 * stored as UTF-8 while the caret counts code points, so edits convert the caret to byte offsets
 * or work on a decoded copy. While focused, the per-frame update applies input, pushes changed
 * text to the linked text component, raises events and then redraws the caret. Click, deselect,
 * disable, submit and cancel lead into one pair of activate and deactivate methods, whose focus
 * flag guards against repeated calls.
 */
#include "engine/ui/InputField.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/ReflectionBuilder.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextMeasure.h"

MM_REFLECT(Engine::UI::InputField, "InputField") {
    using T = Engine::UI::InputField;
    type.Base<Engine::UI::Selectable>()
        .Field("text", &T::text)
        .Field("characterLimit", &T::characterLimit)
        .Field("contentType", &T::contentType)
        .Field("readOnly", &T::readOnly)
        .Field("textComponent", &T::textComponent)
        .Field("placeholder", &T::placeholder)
        .Field("caretColor", &T::caretColor)
        .Field("caretWidth", &T::caretWidth)
        .Field("caretBlinkRate", &T::caretBlinkRate);
}

namespace Engine::UI {
namespace {

std::u32string Decode(const std::string& s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        // Byte length of the next character, measured from i. The loop depends on this moving
        // forward by at least one byte.
        const size_t next = Utf8Offset(std::string_view(s).substr(i), 1) + i;
        char32_t cp = 0;
        const unsigned char c = static_cast<unsigned char>(s[i]);
        const size_t n = next - i;
        if (n == 1) {
            // A lone byte outside ASCII is not a full character and becomes the replacement
            // character U+FFFD.
            cp = c < 0x80 ? c : 0xFFFD;
        } else {
            // Strips the length bits from the lead byte, then each following byte adds six bits.
            // For C3 A9, n is 2, the mask is 1F, and 3 shifted by six plus 29 gives E9.
            cp = c & (0xFF >> (n + 1));
            for (size_t k = 1; k < n; ++k)
                cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
        }
        out.push_back(cp);
        i = next;
    }
    return out;
}

std::string Encode(const std::u32string& s) {
    std::string out;
    for (char32_t c : s) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool IsDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

}  // namespace

// `at` is the index the character would take in `current`. Control characters, line breaks
// included, are refused for every content type. Numbers take a minus sign only at the front and
// once, and decimals a single point.
bool InputField::Accepts(char32_t c, size_t at, const std::u32string& current) const {
    if (c < 0x20 || c == 0x7F) return false;
    switch (contentType) {
        case ContentType::Standard:
        case ContentType::Password:
            return true;
        case ContentType::IntegerNumber:
            return IsDigit(c) || (c == '-' && at == 0 && current.find(U'-') == std::u32string::npos);
        case ContentType::DecimalNumber:
            return IsDigit(c) || (c == '.' && current.find(U'.') == std::u32string::npos) ||
                   (c == '-' && at == 0 && current.find(U'-') == std::u32string::npos);
        case ContentType::Alphanumeric:
            return IsDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    }
    return false;
}

std::string InputField::Filter(const std::string& value) const {
    std::u32string kept;
    // Characters are judged against what was kept so far, not their place in the input: as an
    // integer, "x-5" becomes "-5" and "1-2" becomes "12". The limit counts accepted code points,
    // and 0 or less means no limit.
    for (char32_t c : Decode(value)) {
        if (characterLimit > 0 && kept.size() >= static_cast<size_t>(characterLimit)) break;
        if (Accepts(c, kept.size(), kept)) kept.push_back(c);
    }
    return Encode(kept);
}

void InputField::SetTextWithoutNotify(const std::string& value) {
    text = Filter(value);
    // The new text may be shorter, so the caret is pulled back to its end at most.
    _caret = std::min(_caret, static_cast<int>(Utf8Length(text)));
    Rebuild();
}

void InputField::SetText(const std::string& value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compares the filtered result, so setting "12a" on an integer field that holds "12" raises
    // nothing.
    if (text != before) onValueChanged.Raise(text);
}

void InputField::SetCaretPosition(int position) {
    _caret = std::clamp(position, 0, static_cast<int>(Utf8Length(text)));
    // Restarting the blink phase shows the caret at once after a move.
    _focusTime = GetWorld().time.unscaledTime;
    UpdateCaret();
}

std::string InputField::DisplayText() const {
    if (contentType != ContentType::Password) return text;
    std::string dots;
    // One dot per code point, so a caret index is valid in the masked text as well as in the real
    // one.
    for (size_t i = 0, n = Utf8Length(text); i < n; ++i)
        dots += "\xE2\x80\xA2";
    return dots;
}

void InputField::Rebuild() {
    if (Text* t = textComponent.Get()) t->text = DisplayText();
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text.empty());
}

void InputField::Insert(const std::string& typed) {
    std::u32string current = Decode(text);
    // Guards against a caret left beyond the end, or below zero, before it is used as an index.
    size_t at = std::min(static_cast<size_t>(std::max(_caret, 0)), current.size());
    for (char32_t c : Decode(typed)) {
        if (characterLimit > 0 && current.size() >= static_cast<size_t>(characterLimit)) break;
        // Rejected characters are skipped without moving on: typing "a5" at caret 1 of the integer
        // "12" gives "152" with the caret at 2.
        if (!Accepts(c, at, current)) continue;
        current.insert(current.begin() + static_cast<long>(at), c);
        ++at;
    }
    text = Encode(current);
    _caret = static_cast<int>(at);
}

void InputField::ActivateInputField() {
    if (_focused || !IsInteractable()) return;
    // Set before the selection changes, so a nested activation returns early. The text saved next
    // is what escape restores.
    _focused = true;
    _original = text;
    _caret = static_cast<int>(Utf8Length(text));
    _focusTime = GetWorld().time.unscaledTime;
    if (auto* events = GetWorld().Find<EventSystem>();
        events && events->CurrentSelectedGameObject() != gameObject)
        events->SetSelectedGameObject(gameObject);
    // The caret image is created on first focus and then reused. It sits under the text's
    // transform, so it can be placed in that rectangle, and it ignores raycasts so that it does
    // not take clicks meant for the field.
    if (!_caretImage)
        if (Text* t = textComponent.Get()) {
            GameObject* caret = GetWorld().CreateGameObject("Caret", t->transform);
            RectTransform::Of(*caret);
            auto* image = caret->AddComponent<Image>();
            image->raycastTarget = false;
            _caretImage = image;
        }
    UpdateCaret();
}

void InputField::DeactivateInputField() {
    if (!_focused) return;
    // Cleared first, so a deselect caused by the steps below returns early and onEndEdit is raised
    // once per edit.
    _focused = false;
    UpdateCaret();
    onEndEdit.Raise(text);
    // Checked after onEndEdit, so a selection that a listener has moved elsewhere is left alone.
    if (auto* events = GetWorld().Find<EventSystem>();
        events && events->CurrentSelectedGameObject() == gameObject)
        events->SetSelectedGameObject(nullptr);
}

void InputField::UpdateCaret() {
    Image* caret = _caretImage.Get();
    if (!caret) return;
    Text* t = textComponent.Get();
    const double since = GetWorld().time.unscaledTime - _focusTime;
    // The caret shows for the first half of each blink period: at rate 2 that is 0.25 s on, then
    // 0.25 s off. A rate of zero or less keeps it steady.
    const bool blinkOn = caretBlinkRate <= 0.0f || std::fmod(since * caretBlinkRate, 1.0) < 0.5;
    const bool visible = _focused && t && !readOnly && blinkOn;
    caret->SetEnabled(visible);
    if (!visible) return;
    caret->color = caretColor;
    TextMeasure& measure = TextMeasure::Of(GetWorld());
    const RectTransform* textRect = t->GetRectTransform();
    const Rect r = textRect ? textRect->GetRect() : Rect{};
    const std::string shown = DisplayText();
    // The text up to the caret, cut at a byte offset so that no character is split; its width
    // gives the caret's distance from the line's start.
    const std::string prefix = shown.substr(0, Utf8Offset(shown, static_cast<size_t>(_caret)));
    const float total = measure.Measure(shown, t->fontSize, t->bold).x;
    const float before = measure.Measure(prefix, t->fontSize, t->bold).x;
    const float line = measure.LineHeight(t->fontSize, t->bold);
    const float column = AnchorFractionX(t->alignment), row = AnchorFractionFromTop(t->alignment);
    // The spare width is shared out by alignment. With r.x -100, width 200, text 80 wide, centred,
    // and 30 before the caret, x is -100 + 60 + 30 = -10.
    const float x = r.x + (r.width - total) * column + before;
    // The centre of the line: half a line below the top edge for top alignment, half a line above
    // the bottom edge for bottom alignment.
    const float y = r.y + r.height - row * (r.height - line) - 0.5f * line;
    RectTransform* cr = caret->GetRectTransform();
    cr->anchorMin = cr->anchorMax = cr->pivot = glm::vec2(0.5f);
    cr->sizeDelta = {caretWidth, line};
    // The caret is anchored at the middle of the text rectangle, so its position is given relative
    // to that centre.
    cr->SetAnchoredPosition(glm::vec2(x, y) - r.Center());
}

void InputField::Update() {
    if (!_focused) return;
    if (!IsInteractable()) {
        DeactivateInputField();
        return;
    }
    Input& input = GetWorld().Get<Input>();
    const std::string before = text;
    const int caretBefore = _caret;
    if (!readOnly) {
        if (!input.TypedText().empty()) Insert(input.TypedText());
        if (input.GetKeyDown("backspace") && _caret > 0) {
            // Erases the bytes between two caret positions, so a multi-byte character goes as a
            // whole: in "aé" at caret 2, bytes 1 and 2 are removed.
            const size_t from = Utf8Offset(text, static_cast<size_t>(_caret - 1)),
                         to = Utf8Offset(text, _caret);
            text.erase(from, to - from);
            --_caret;
        }
        if (input.GetKeyDown("delete") && _caret < static_cast<int>(Utf8Length(text))) {
            const size_t from = Utf8Offset(text, static_cast<size_t>(_caret)),
                         to = Utf8Offset(text, _caret + 1);
            text.erase(from, to - from);
        }
    }
    // Caret movement stays outside the read-only check, and runs after the edits so that its
    // limits use the new text.
    if (input.GetKeyDown("left")) _caret = std::max(0, _caret - 1);
    if (input.GetKeyDown("right")) _caret = std::min(static_cast<int>(Utf8Length(text)), _caret + 1);
    if (input.GetKeyDown("home")) _caret = 0;
    if (input.GetKeyDown("end")) _caret = static_cast<int>(Utf8Length(text));
    if (_caret != caretBefore || text != before) _focusTime = GetWorld().time.unscaledTime;
    // Several edits in one frame raise a single change event, and it comes before any submit in
    // that frame.
    if (text != before) {
        Rebuild();
        onValueChanged.Raise(text);
    }
    // Submit comes first, then deactivation raises onEndEdit. Returning here also means escape in
    // the same frame has no effect.
    if (input.GetKeyDown("return") || input.GetKeyDown("keypad enter")) {
        onSubmit.Raise(text);
        DeactivateInputField();
        return;
    }
    if (input.GetKeyDown("escape")) {
        // Cancelling raises the change event only if the text differs from the saved one;
        // onEndEdit follows with the restored text.
        const bool changed = text != _original;
        text = _original;
        _caret = static_cast<int>(Utf8Length(text));
        Rebuild();
        if (changed) onValueChanged.Raise(text);
        DeactivateInputField();
        return;
    }
    UpdateCaret();
}

// Ends the edit before the base class handles the disable, so onEndEdit is still raised for a
// focused field.
void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

// On a field that already has focus this does nothing, so a click does not move the caret.
void InputField::OnPointerClick(PointerEventData&) {
    ActivateInputField();
}

void InputField::OnDeselect(PointerEventData& eventData) {
    Selectable::OnDeselect(eventData);
    DeactivateInputField();
}

}  // namespace Engine::UI
