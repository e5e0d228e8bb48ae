#pragma once
// The attribution service: started with the app token, it tracks events by token (with optional
// callback parameters), ad revenue and the device push token. Each report is recorded in
// ServiceRecords as service "attribution" and, once a file is set, appended as a JSON line to it (the
// app uses attribution.jsonl in the data directory).
//
// Line formats (keys in this order):
//   {"service":"attribution","type":"start","name":"<app token>","environment":"production",
//    "sendInBackground":true,"time":…}
//   {"service":"attribution","type":"event","name":"<token>","callbackParameters":{"value":"7"},"time":…}
//   {"service":"attribution","type":"adRevenue","name":"<source>","revenue":0.0012,"currency":"USD",
//    "network":"…","adUnit":"…","placement":"…","time":…}
//   {"service":"attribution","type":"pushToken","name":"<token>","time":…}
// Reports made before Start are recorded as well: a desktop has nothing to hold them back for.

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class JsonLinesFile;
class ServiceRecords;

/// Environment the attribution account reports to.
enum class AttributionEnvironment { Sandbox = 0, Production = 1 };

/// How the attribution service is started.
struct AttributionConfig {
    std::string appToken;
    AttributionEnvironment environment = AttributionEnvironment::Production;
    bool sendInBackground = true;
};

/// One ad revenue report.
struct AttributionAdRevenue {
    std::string source;  ///< the attribution service's identifier of the mediation platform
    double revenue = 0.0;
    std::string currency = "USD";
    std::string network;
    std::string adUnit;
    std::string placement;
};

class Attribution : public Service {
public:
    explicit Attribution(World& world);
    ~Attribution() override;

    /// Starts the service with `config`.
    void Start(const AttributionConfig& config);
    /// True after Start.
    bool IsStarted() const { return _started; }
    /// The configuration given to Start.
    const AttributionConfig& Config() const { return _config; }

    /// Tracks the event identified by `token`, with callback parameters in the order given.
    void TrackEvent(std::string_view token,
                    const std::vector<std::pair<std::string, std::string>>& callbackParameters = {});
    /// Tracks an ad revenue report.
    void TrackAdRevenue(const AttributionAdRevenue& revenue);
    /// Sets the device's push token.
    void SetPushToken(std::string_view token);
    /// The last push token set (empty when none).
    const std::string& PushToken() const { return _pushToken; }

    /// Appends every later report to `file` (created when missing); an empty path stops writing.
    void SetFile(const std::filesystem::path& file);

private:
    void Report(std::string type, std::string name, const nlohmann::ordered_json& extra);

    ServiceRecords& _records;
    std::unique_ptr<JsonLinesFile> _file;
    AttributionConfig _config;
    bool _started = false;
    std::string _pushToken;
};

}  // namespace Engine
