/*
 * Scans JSON text for its bracket nesting with a loop and two counters, then runs the parser only
 * on text within the limit. Excess depth and parser errors both reach the caller as a discarded
 * value with a message, not as a JSON exception.
 */
#include "engine/core/JsonLimits.h"

#include <nlohmann/json.hpp>

namespace Engine::JsonLimits {

int Depth(std::string_view text, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            // The character after a backslash is skipped unexamined, so in "a\"[" the escaped
            // quote does not end the string and the bracket is not counted.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
            case '"':
                inString = true;
                break;
            case '[':
            case '{':
                if (++depth > deepest) {
                    deepest = depth;
                    // With a limit of 128, the 129th nested opener returns 129 at once, which is
                    // all Parse needs to refuse.
                    if (deepest > limit) return deepest;
                }
                break;
            case ']':
            case '}':
                // A stray closer at depth 0 is ignored; going negative would make later nesting
                // look shallower.
                if (depth > 0) --depth;
                break;
            default:
                break;
        }
    }
    return deepest;
}

nlohmann::json Parse(std::string_view text, std::string& error, bool allowComments) {
    if (const int depth = Depth(text); depth > MaxDepth) {
        error = "nested deeper than " + std::to_string(MaxDepth) + " levels";
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
    try {
        error.clear();
        // The null means no parser callback, and true makes errors throw, which gives the catch
        // its message.
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, allowComments);
    } catch (const nlohmann::json::exception& e) {
        error = e.what();
        return nlohmann::json(nlohmann::json::value_t::discarded);
    }
}

}  // namespace Engine::JsonLimits
