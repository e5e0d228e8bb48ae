/*
 * Runs text commands and answers in JSON. ExecuteJson splits the line into words, picks the
 * registered name matching the most leading words, passes the rest to its handler and merges the
 * returned fields into the answer. Execute wraps it and prints that answer as one line of text.
 */
#include "engine/core/Console.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace Engine {

CommandResult CommandResult::Ok() {
    return CommandResult{};
}

CommandResult CommandResult::Ok(const nlohmann::json& fields) {
    CommandResult r;
    r.fields = std::make_shared<nlohmann::json>(fields);
    return r;
}

CommandResult CommandResult::Fail(std::string message) {
    CommandResult r;
    r.ok = false;
    r.error = std::move(message);
    return r;
}

// Registering an existing name replaces its usage and handler in place, so names stay unique.
void Console::Register(std::string name, std::string usage, Handler handler) {
    for (Entry& e : _entries)
        if (e.name == name) {
            e.usage = std::move(usage);
            e.handler = std::move(handler);
            return;
        }
    _entries.push_back({std::move(name), std::move(usage), std::move(handler)});
}

Console::Args Console::Split(std::string_view line) {
    Args out;
    std::string cur;
    // has marks that a word was begun, so "" yields an empty argument while repeated spaces yield
    // none.
    bool quoted = false, has = false;
    for (char c : line) {
        // Quotes only switch splitting off and on: a"b c"d is the single word ab cd, and an
        // unclosed quote runs to the end of the line.
        if (c == '"') {
            quoted = !quoted;
            has = true;
        } else if (!quoted && (c == ' ' || c == '\t' || c == '\r' || c == '\n')) {
            if (has) out.push_back(cur);
            cur.clear();
            has = false;
        } else {
            cur += c;
            has = true;
        }
    }
    if (has) out.push_back(cur);
    return out;
}

nlohmann::json Console::ExecuteJson(std::string_view line) {
    const Args words = Split(line);
    if (words.empty()) return {{"ok", false}, {"error", "empty command"}};
    // Longest registered name that matches the leading words.
    const Entry* best = nullptr;
    size_t bestWords = 0;
    for (const Entry& e : _entries) {
        const Args nameWords = Split(e.name);
        // Only a longer match replaces the best one: for "debug next 3", "debug next" beats
        // "debug" and leaves 3 as the argument.
        if (nameWords.size() > words.size() || nameWords.size() <= bestWords) continue;
        if (std::equal(nameWords.begin(), nameWords.end(), words.begin())) {
            best = &e;
            bestWords = nameWords.size();
        }
    }
    if (!best) return {{"ok", false}, {"error", "unknown command '" + words.front() + "' (try help)"}};
    const Args args(words.begin() + static_cast<long>(bestWords), words.end());
    CommandResult result;
    const uint64_t framesBefore = _world.time.frameCount;
    // Handlers may run further commands through this console; depth is back at 0 only for the
    // outermost, the one reported.
    ++_depth;
    try {
        result = best->handler(args);
    } catch (const std::exception& e) {
        // Turning the exception into a failed result lets the depth be restored and an answer
        // still be returned.
        result = CommandResult::Fail(std::string("command failed: ") + e.what());
    }
    --_depth;
    if (_depth == 0 && executed)
        executed(ExecutedCommand{best->name, line, result.ok, _world.time.frameCount != framesBefore});
    nlohmann::json answer = {{"ok", result.ok}};
    if (!result.ok) answer["error"] = result.error;
    if (result.fields && result.fields->is_object())
        for (auto it = result.fields->begin(); it != result.fields->end(); ++it)
            answer[it.key()] = it.value();
    return answer;
}

std::string Console::Execute(std::string_view line) {
    // "ok" first, then "error" or the fields, so answers read well in a terminal.
    const nlohmann::json answer = ExecuteJson(line);
    // Keeps insertion order, where plain json sorts its keys.
    nlohmann::ordered_json ordered;
    ordered["ok"] = answer.value("ok", false);
    for (auto it = answer.begin(); it != answer.end(); ++it)
        if (it.key() != "ok") ordered[it.key()] = it.value();
    // Invalid UTF-8 is replaced, because the default handler would throw; indent -1 keeps
    // everything on one line.
    return ordered.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::vector<std::pair<std::string, std::string>> Console::Commands() const {
    std::vector<std::pair<std::string, std::string>> out;
    for (const Entry& e : _entries)
        out.emplace_back(e.name, e.usage);
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace Engine
