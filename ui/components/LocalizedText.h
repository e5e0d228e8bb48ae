#pragma once
// A text of the screens that shows a localisation term in the current language: the Text on the same
// object gets the term's translation when the object wakes and again whenever the language changes, so a
// screen built (inactive) before a language switch shows the new words when it first opens. A term without
// a translation shows `fallback`, or the term itself when `fallback` is empty. Feature code may write
// other words into the text between changes (a "Loading..." on a button); the next change overwrites them.

#include <string>

#include "engine/core/Component.h"

namespace Engine::UI {
class Text;
}

namespace UI {

class LocalizedText : public Engine::Component {
public:
    /// The localisation term shown.
    std::string term;
    /// The words shown while the term has no translation (the term itself when empty).
    std::string fallback;

    /// Shows the term's text in the current language in the Text on the same object (none while the
    /// term is empty).
    void Refresh();

    void Awake() override;
    void OnDestroy() override;
};

/// Makes `text` show `term` in the current language from now on (`fallback` while there is no
/// translation, the term itself when empty) through a LocalizedText on its object.
LocalizedText* Localize(Engine::UI::Text& text, std::string term, std::string fallback = {});

}  // namespace UI
