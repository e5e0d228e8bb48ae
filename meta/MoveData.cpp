/*
 * Lists the fields of the timing record once for reflection and builds both JSON directions on
 * that list.
 */
#include "meta/MoveData.h"

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/ReflectionBuilder.h"

MM_REFLECT(Casual::Scripts::MoveData, "Casual::Scripts::MoveData") {
    using T = Casual::Scripts::MoveData;
    // A field missing from this list is neither saved nor loaded.
    type.Field("spawnRange", &T::spawnRange)
        .Field("spawnDuration", &T::spawnDuration)
        .Field("UIMoveDurtaion", &T::UIMoveDurtaion)
        .Field("scaleDuration", &T::scaleDuration);
}

namespace Casual::Scripts {

void to_json(nlohmann::json& j, const MoveData& v) {
    j = Engine::SerializeFields(*Engine::TypeRegistry::Instance().Of<MoveData>(), &v);
}

void from_json(const nlohmann::json& j, MoveData& v) {
    std::vector<std::string> errors;
    Engine::DeserializeFields(*Engine::TypeRegistry::Instance().Of<MoveData>(), &v, j, errors);
    // Errors are collected while reading, but only the first is thrown.
    if (!errors.empty()) throw std::runtime_error(errors.front());
}

}  // namespace Casual::Scripts
