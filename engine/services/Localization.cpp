/*
 * Loads string tables per language and answers term lookups from them. Reload fills three linked
 * containers: the ordered language list, the cultures that select a language, and one table per
 * language. Translate then reads only memory, trying the current table before the first
 * language's. Detection turns the device's locale into a language through the cultures and goes
 * through SetCurrentLanguage, so it raises the same change event as a choice made by hand.
 */
#include "engine/services/Localization.h"

#include <cctype>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {

constexpr std::string_view kLanguages = "Localization/Languages";

// The device's locale as the C library's environment names it ("" when unset or "C"/"POSIX").
std::string DeviceLocale() {
    // The first variable that is set and not empty decides alone: LC_ALL=C gives no locale even
    // when LANG is de_DE.UTF-8.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"})
        if (const char* value = std::getenv(name); value && *value) {
            const std::string locale = value;
            if (locale == "C" || locale == "POSIX" || locale.rfind("C.", 0) == 0) return {};
            return locale;
        }
    return {};
}

}  // namespace

Localization::Localization(World& world) : _world(world) {
    Reload();
}

void Localization::Reload() {
    _languages.clear();
    _cultures.clear();
    _tables.clear();
    Assets& assets = _world.Get<Assets>();
    const auto list = assets.LoadJson(kLanguages);
    if (list && list->is_array()) {
        for (const nlohmann::json& entry : *list) {
            if (!entry.is_object() || !entry.contains("name") || !entry["name"].is_string()) {
                Log::Error(assets.DisplayName(kLanguages), ": a language without a \"name\" is left out");
                continue;
            }
            const std::string name = entry["name"].get<std::string>();
            _languages.push_back(name);
            // LanguageForLocale compares these with a run of lower-case letters, so a culture has
            // to be listed as "de"; "DE" or "de-at" would not match.
            if (entry.contains("cultures") && entry["cultures"].is_array())
                for (const nlohmann::json& c : entry["cultures"])
                    if (c.is_string()) _cultures[name].push_back(c.get<std::string>());
        }
    } else if (list) {
        Log::Error(assets.DisplayName(kLanguages),
                   ": expected an array of languages; texts show their terms");
    }
    for (const std::string& language : _languages) {
        // Creates the table even when the folder has no files, so TableOf finds every listed
        // language.
        Table& table = _tables[language];
        for (const std::string& file : assets.List("Localization/" + language)) {
            const auto doc = assets.LoadJson(file);
            if (!doc) continue;
            const nlohmann::json* terms =
                doc->is_object() && doc->contains("terms") ? &(*doc)["terms"] : nullptr;
            if (!terms || !terms->is_object()) {
                Log::Error(assets.DisplayName(file), ": expected an object with \"terms\"; file skipped");
                continue;
            }
            for (const auto& [term, text] : terms->items()) {
                if (!text.is_string()) {
                    Log::Error(assets.DisplayName(file), ": term \"", term, "\" is not a text; skipped");
                    continue;
                }
                // A term that appears in several files takes the text of the file read last.
                table[term] = text.get<std::string>();
            }
        }
    }
    // The current language survives a reload while it is still listed; otherwise the default takes
    // over, without raising `languageChanged` here.
    if (_current.empty() || !TableOf(_current))
        _current = _languages.empty() ? std::string() : _languages.front();
    // Runs after the tables are filled, because SetCurrentLanguage rejects a language without one.
    // With detection on, a reload can therefore replace a language set by hand.
    if (_detect) SetLanguageDetection(true);
}

const Localization::Table* Localization::TableOf(std::string_view language) const {
    const auto it = _tables.find(language);
    return it == _tables.end() ? nullptr : &it->second;
}

void Localization::SetCurrentLanguage(std::string_view language) {
    if (!TableOf(language)) {
        Log::Error("Localization: no language \"", language, "\"; texts stay in ", _current);
        return;
    }
    if (_current == language) return;
    _current = std::string(language);
    languageChanged.Raise();
}

void Localization::SetLanguageDetection(bool detect) {
    _detect = detect;
    if (!detect) return;
    const std::string locale = DeviceLocale();
    // A locale that matches no language leaves the current one in place.
    if (std::optional<std::string> language = LanguageForLocale(locale)) SetCurrentLanguage(*language);
}

std::optional<std::string> Localization::LanguageForLocale(std::string_view locale) const {
    std::string culture;
    // Only the leading letters count: "de_DE.UTF-8" stops at the underscore and gives "de". If two
    // languages list the same culture, the earlier one wins.
    for (char c : locale) {
        if (!std::isalpha(static_cast<unsigned char>(c))) break;
        culture += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    if (culture.empty()) return std::nullopt;
    for (const std::string& language : _languages) {
        const auto it = _cultures.find(language);
        if (it == _cultures.end()) continue;
        for (const std::string& c : it->second)
            if (c == culture) return language;
    }
    return std::nullopt;
}

std::optional<std::string> Localization::Translate(std::string_view term) const {
    for (const Table* table :
         {TableOf(_current), _languages.empty() ? nullptr : TableOf(_languages.front())}) {
        if (!table) continue;
        // An empty text counts as a translation and does not fall through to the default language.
        if (const auto it = table->find(term); it != table->end()) return it->second;
    }
    return std::nullopt;
}

std::string Localization::TextOr(std::string_view term, std::string_view fallback) const {
    std::optional<std::string> text = Translate(term);
    return text ? *text : std::string(fallback);
}

}  // namespace Engine
