#pragma once
// Localisation: string tables by language, looked up by term. The languages are listed in
// "Localization/Languages" (the first is the default); each language's terms are the members of "terms"
// in every file of its folder "Localization/<Language>/" (one file per feature, merged in name order).
// With detection on, the language follows the device's culture (LC_ALL, LC_MESSAGES or LANG, e.g.
// "de_DE.UTF-8" picks the language listing culture "de"); otherwise it stays as set.
//
// A term missing from the current language is looked up in the default language; a term in neither has
// no translation, and callers show their own fallback (usually the term itself).

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/World.h"

namespace Engine {

class Localization : public Service {
public:
    explicit Localization(World& world);

    /// The languages listed, the default first.
    const std::vector<std::string>& Languages() const { return _languages; }
    /// The language texts are shown in.
    const std::string& CurrentLanguage() const { return _current; }
    /// Shows texts in `language`; an unlisted name is logged and the language stays.
    void SetCurrentLanguage(std::string_view language);
    /// true: the language follows the device's culture now and when detection is asked again.
    void SetLanguageDetection(bool detect);
    bool LanguageDetection() const { return _detect; }
    /// The language listing the culture of `locale` ("de_DE.UTF-8" → "de"), or nothing.
    std::optional<std::string> LanguageForLocale(std::string_view locale) const;

    /// The text of `term` in the current language (else the default one), or nothing.
    std::optional<std::string> Translate(std::string_view term) const;
    /// The text of `term`, or `fallback` when there is none.
    std::string TextOr(std::string_view term, std::string_view fallback) const;
    /// The text of `term`, or the term itself.
    std::string Text(std::string_view term) const { return TextOr(term, term); }

    /// Raised after the current language changed.
    Event<> languageChanged;

    /// Reads the tables again (after the asset folder changed).
    void Reload();

private:
    using Table = std::map<std::string, std::string, std::less<>>;
    const Table* TableOf(std::string_view language) const;

    World& _world;
    std::vector<std::string> _languages;
    std::map<std::string, std::vector<std::string>> _cultures;  // language → culture prefixes
    std::map<std::string, Table, std::less<>> _tables;
    std::string _current;
    bool _detect = true;
};

}  // namespace Engine
