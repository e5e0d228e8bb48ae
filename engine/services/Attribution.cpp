/*
 * Records attribution calls (start, events, ad revenue, push token) through one reporting method,
 * which adds them to the shared ServiceRecords and mirrors the JSON to a file when one is set. The
 * constructor picks that file from the store's directory; without a store or directory, reports
 * stay in the records alone until SetFile is called.
 */
#include "engine/services/Attribution.h"

#include <nlohmann/json.hpp>

#include "engine/services/PlatformServices.h"
#include "engine/services/ServiceRecords.h"
#include "engine/store/StoreService.h"

namespace Engine {

Attribution::Attribution(World& world) : _records(world.Get<ServiceRecords>()) {
    if (const StoreService* store = world.Find<StoreService>(); store && store->Directory())
        SetFile(store->Directory()->Path(AttributionFileName));
}

Attribution::~Attribution() = default;

void Attribution::Start(const AttributionConfig& config) {
    // The whole configuration is copied, so the caller's object need not outlive this call.
    _config = config;
    _started = true;
    nlohmann::ordered_json extra;
    extra["environment"] =
        config.environment == AttributionEnvironment::Production ? "production" : "sandbox";
    extra["sendInBackground"] = config.sendInBackground;
    Report("start", config.appToken, extra);
}

void Attribution::TrackEvent(std::string_view token,
                             const std::vector<std::pair<std::string, std::string>>& callbackParameters) {
    // Later duplicates of a key replace earlier ones, so only the last value reaches the report.
    nlohmann::ordered_json parameters = nlohmann::ordered_json::object();
    for (const auto& [key, value] : callbackParameters)
        parameters[key] = value;
    nlohmann::ordered_json extra;
    extra["callbackParameters"] = std::move(parameters);
    Report("event", std::string(token), extra);
}

void Attribution::TrackAdRevenue(const AttributionAdRevenue& revenue) {
    nlohmann::ordered_json extra;
    extra["revenue"] = revenue.revenue;
    extra["currency"] = revenue.currency;
    extra["network"] = revenue.network;
    extra["adUnit"] = revenue.adUnit;
    extra["placement"] = revenue.placement;
    // The revenue source serves as the record's name, while the remaining fields go into the
    // extras.
    Report("adRevenue", revenue.source, extra);
}

void Attribution::SetPushToken(std::string_view token) {
    _pushToken = std::string(token);
    // Report takes its strings by value, so moving them there leaves the stored token intact.
    Report("pushToken", _pushToken, nlohmann::ordered_json::object());
}

void Attribution::SetFile(const std::filesystem::path& file) {
    // An empty path drops the current writer, which ends file output but not recording.
    _file = file.empty() ? nullptr : std::make_unique<JsonLinesFile>(file);
}

void Attribution::Report(std::string type, std::string name, const nlohmann::ordered_json& extra) {
    const ServiceRecord& record = _records.Add("attribution", std::move(type), std::move(name), extra);
    if (_file) _file->Append(record.json);
}

}  // namespace Engine
