#pragma once
// Text forms of stored numbers, shared by the preference store and the save file (internal).

#include <charconv>
#include <cmath>
#include <string>

namespace Engine::StoreText {

/// The shortest text that reads back as the same float ("nan", "inf" and "-inf" for the specials).
inline std::string Float(float value) {
    if (std::isnan(value)) return "nan";
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

/// The shortest text that reads back as the same double; a value that a float holds exactly is written
/// in the float's shortest form (0.1f reads "0.1", not its 17-digit double expansion).
inline std::string Real(double value) {
    if (std::isnan(value)) return "nan";
    const float narrow = static_cast<float>(value);
    if (static_cast<double>(narrow) == value) return Float(narrow);
    char text[64];
    auto result = std::to_chars(text, text + sizeof text, value);
    return std::string(text, result.ptr);
}

}  // namespace Engine::StoreText
