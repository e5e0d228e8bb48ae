#pragma once
// Bounds on JSON that comes from outside the program (content files, the remote configuration document,
// console values, stored documents). A document nested deeper than MaxDepth is refused before it is
// parsed: a deeply nested tree would otherwise exhaust the stack in the recursive copies and
// destructors of the parsed value.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace Engine::JsonLimits {

/// The deepest nesting of arrays and objects an outside document may have (the game's own content
/// nests well under 40).
inline constexpr int MaxDepth = 128;

/// The deepest nesting of arrays and objects in `text`, ignoring brackets inside strings; counting
/// stops at `limit` + 1. Malformed text still gets a number (the parser reports the fault).
int Depth(std::string_view text, int limit = MaxDepth);

/// Parses `text` as JSON (comments allowed when `allowComments`). On malformed text or nesting deeper
/// than MaxDepth it returns a discarded value and sets `error` to one line saying why.
nlohmann::json Parse(std::string_view text, std::string& error, bool allowComments = false);

}  // namespace Engine::JsonLimits
