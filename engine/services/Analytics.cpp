/*
 * Turns each analytics call into a record type, a name and a JSON object of extra fields, then
 * passes them to one private method. That method adds the record to the shared ServiceRecords and,
 * when a file is set, appends the same JSON text there. Events are reported whether or not
 * Initialize has been called.
 */
#include "engine/services/Analytics.h"

#include <nlohmann/json.hpp>

#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/StoreService.h"

namespace Engine {

const char* ProgressionStatusName(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start:
            return "Start";
        case ProgressionStatus::Complete:
            return "Complete";
        case ProgressionStatus::Fail:
            return "Fail";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "Unknown";
}

Analytics::Analytics(World& world) : _records(world.Get<ServiceRecords>()) {
    if (const StoreService* store = world.Find<StoreService>(); store && store->Directory())
        SetFile(store->Directory()->Path(AnalyticsFileName));
}

// Defined here because the header only forward-declares JsonLinesFile, and the unique_ptr needs
// the complete type to delete it.
Analytics::~Analytics() = default;

void Analytics::Initialize() {
    _initialized = true;
    Report("initialize", "design", nlohmann::ordered_json::object());
}

void Analytics::DesignEvent(std::string_view name) {
    Report("design", std::string(name), nlohmann::ordered_json::object());
}

void Analytics::DesignEvent(std::string_view name, double value) {
    nlohmann::ordered_json extra;
    extra["value"] = value;
    Report("design", std::string(name), extra);
}

void Analytics::ProgressionEvent(ProgressionStatus status, std::string_view progression) {
    nlohmann::ordered_json extra;
    extra["progression"] = std::string(progression);
    Report("progression", ProgressionStatusName(status), extra);
}

void Analytics::LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    // Starting from an explicit object makes an empty parameter list serialise as {} rather than
    // null. A repeated name overwrites the earlier value.
    nlohmann::ordered_json values = nlohmann::ordered_json::object();
    for (const AnalyticsParameter& p : parameters)
        std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
    nlohmann::ordered_json extra;
    extra["parameters"] = std::move(values);
    Report("event", std::string(name), extra);
}

void Analytics::SetFile(const std::filesystem::path& file) {
    _file = file.empty() ? nullptr : std::make_unique<JsonLinesFile>(file);
}

void Analytics::Report(std::string type, std::string name, const nlohmann::ordered_json& extra) {
    // The strings are moved into the record, so read them from `record` after this line.
    const ServiceRecord& record = _records.Add("analytics", std::move(type), std::move(name), extra);
    if (_file) _file->Append(record.json);
}

}  // namespace Engine
