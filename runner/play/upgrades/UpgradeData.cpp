#include "runner/play/upgrades/UpgradeData.h"

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/core/JsonGlm.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace UI {

std::string UpgradeDataItem::ValueText(int level) const {
    const float value = ValueAt(level);
    std::ostringstream out;
    if (std::fabs(value - std::round(value)) < 0.005f) {
        out << static_cast<long long>(std::llround(value));
    } else {
        out.setf(std::ios::fixed);
        out.precision(2);
        out << value;
    }
    return prefix + out.str() + postfix;
}

UpgradeData UpgradeData::Load(std::string_view resourcePath) {
    UpgradeData data;
    Engine::World* world = Engine::World::Current();
    if (!world) return data;
    std::string error;
    auto doc = world->Get<Engine::Assets>().LoadJson(resourcePath, &error);
    if (!doc) {
        Engine::Log::Error(resourcePath, ": ", error, "; the upgrade panel has no items");
        return data;
    }
    auto list = doc->find("items");
    if (list == doc->end() || !list->is_array()) {
        Engine::Log::Error(resourcePath, ": no list \"items\"; the upgrade panel has no items");
        return data;
    }
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& entry = (*list)[i];
        try {
            UpgradeDataItem item;
            item.name = entry.at("name").get<std::string>();
            item.icon = entry.value("icon", std::string());
            if (entry.contains("color")) item.color = entry["color"].get<glm::vec4>();
            item.startValue = entry.value("startValue", 0.0f);
            item.increaseRate = entry.value("increaseRate", 1.0f);
            item.prefix = entry.value("prefix", std::string(" "));
            item.postfix = entry.value("postfix", std::string("%"));
            if (!std::isfinite(item.startValue) || !std::isfinite(item.increaseRate))
                throw std::runtime_error("startValue and increaseRate must be numbers");
            data.items.push_back(std::move(item));
        } catch (const std::exception& e) {
            Engine::Log::Error(resourcePath, ": items[", i, "] skipped: ", e.what());
        }
    }
    return data;
}

}  // namespace UI
