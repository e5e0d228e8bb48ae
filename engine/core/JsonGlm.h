/*
 * Lets nlohmann::json convert glm vectors and quaternions directly, by specialising its
 * adl_serializer. Vectors are read through ReadVec, which checks the shape and throws on a
 * mismatch; the vec4 and quaternion readers first try their extra forms. Rotations pass through
 * the Engine's Euler conversions in both directions, except when read from four numbers.
 */
#pragma once
// JSON forms of glm values: vectors as [x, y, z] arrays (or {"x":..} objects), colours also as
// "#rrggbb" / "#rrggbbaa", rotations as Euler degrees [x, y, z] (or a quaternion [x, y, z, w]).
// Include only from .cpp files.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "engine/core/Transform.h"

namespace nlohmann {

namespace glm_detail {
// Writes N floats in a row from out, so callers pass the address of x and rely on the components
// lying next to each other. If get throws on a later element, the earlier components are already
// written.
template <int N>
void ReadVec(const json& j, float* out, const char* what) {
    static const char* names[] = {"x", "y", "z", "w"};
    if (j.is_array()) {
        if (j.size() != static_cast<size_t>(N))
            throw std::runtime_error(std::string("expected ") + std::to_string(N) + " numbers for " + what);
        for (int i = 0; i < N; ++i)
            out[i] = j[static_cast<size_t>(i)].get<float>();
        return;
    }
    if (j.is_object()) {
        // Missing keys read as 0: {"y": 2} as a vec3 gives (0, 2, 0).
        for (int i = 0; i < N; ++i)
            out[i] = j.value(names[i], 0.0f);
        return;
    }
    throw std::runtime_error(std::string("expected an array for ") + what);
}
}  // namespace glm_detail

template <>
struct adl_serializer<glm::vec2> {
    static void to_json(json& j, const glm::vec2& v) { j = json::array({v.x, v.y}); }
    static void from_json(const json& j, glm::vec2& v) { glm_detail::ReadVec<2>(j, &v.x, "vec2"); }
};

template <>
struct adl_serializer<glm::vec3> {
    static void to_json(json& j, const glm::vec3& v) { j = json::array({v.x, v.y, v.z}); }
    static void from_json(const json& j, glm::vec3& v) { glm_detail::ReadVec<3>(j, &v.x, "vec3"); }
};

template <>
struct adl_serializer<glm::vec4> {
    static void to_json(json& j, const glm::vec4& v) { j = json::array({v.x, v.y, v.z, v.w}); }
    static void from_json(const json& j, glm::vec4& v) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
                throw std::runtime_error("expected a colour like #rrggbb or #rrggbbaa, got '" + s + "'");
            // For #ff8000 the bytes are 255, 128 and 0, giving about (1, 0.5, 0) with alpha 1.
            const unsigned long bits = std::stoul(s.substr(1), nullptr, 16);
            if (s.size() == 7)
                v = {((bits >> 16) & 255) / 255.0f, ((bits >> 8) & 255) / 255.0f, (bits & 255) / 255.0f,
                     1.0f};
            else
                v = {((bits >> 24) & 255) / 255.0f, ((bits >> 16) & 255) / 255.0f,
                     ((bits >> 8) & 255) / 255.0f, (bits & 255) / 255.0f};
            return;
        }
        // Tested before ReadVec<4>, which would reject three numbers; the missing alpha becomes 1.
        if (j.is_array() && j.size() == 3) {
            glm_detail::ReadVec<3>(j, &v.x, "colour");
            v.w = 1.0f;
            return;
        }
        glm_detail::ReadVec<4>(j, &v.x, "vec4");
    }
};

template <>
struct adl_serializer<glm::quat> {
    static void to_json(json& j, const glm::quat& q) {
        // Written as Euler angles even if it was read as a quaternion.
        const glm::vec3 e = Engine::QuatToEuler(q);
        j = json::array({e.x, e.y, e.z});
    }
    static void from_json(const json& j, glm::quat& q) {
        if (j.is_array() && j.size() == 4) {
            // w comes last in the JSON but first in this constructor, so [0, 0, 0, 1] is the
            // identity rotation.
            q = glm::quat(j[3].get<float>(), j[0].get<float>(), j[1].get<float>(), j[2].get<float>());
            return;
        }
        glm::vec3 e;
        glm_detail::ReadVec<3>(j, &e.x, "rotation");
        q = Engine::EulerToQuat(e);
    }
};

}  // namespace nlohmann
