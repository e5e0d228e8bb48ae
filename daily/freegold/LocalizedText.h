#pragma once
// Texts of the daily features' screens that come from the string tables and follow language changes.

#include <string>
#include <string_view>

namespace Engine::UI {
class Text;
}

namespace Daily {

/// The text of `term` in the current language, or `fallback` when no table has it.
std::string Term(std::string_view term, std::string_view fallback);

/// Shows Term(term, fallback) in `text` now and again after every language change, for as long as
/// `text` exists.
void BindTerm(Engine::UI::Text& text, std::string term, std::string fallback);

}  // namespace Daily
