#pragma once
// The analytics service: design events (a name, optionally a value), progression events (start,
// complete or fail of a level given as text) and cloud events with named parameters (the ad
// impression reports). Each report is recorded in ServiceRecords as service "analytics" and, once
// a file is set, appended as a JSON line to it (the app uses analytics.jsonl in the data directory).
//
// Line formats (keys in this order):
//   {"service":"analytics","type":"design","name":"Rewarded:SpinWheel","time":12.5}
//   {"service":"analytics","type":"design","name":"ArcadeSessionTime","value":83.2,"time":…}
//   {"service":"analytics","type":"progression","name":"Start","progression":"7","time":…}
//   {"service":"analytics","type":"event","name":"ad_impression","parameters":{"ad_platform":"…",
//    "value":0.0012,…},"time":…}   (parameters in the order given)
//   {"service":"analytics","type":"initialize","name":"design","time":…}

#include <filesystem>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

class JsonLinesFile;
class ServiceRecords;

/// Status of a progression event.
enum class ProgressionStatus { Start = 0, Complete = 1, Fail = 2 };

/// "Start", "Complete" or "Fail".
const char* ProgressionStatusName(ProgressionStatus status);

/// One named parameter of a cloud analytics event: text or a number.
struct AnalyticsParameter {
    std::string name;
    std::variant<std::string, double> value;
};

class Analytics : public Service {
public:
    explicit Analytics(World& world);
    ~Analytics() override;

    /// Records that the design-event SDK was initialised (the facade does this at start-up).
    void Initialize();
    /// True after Initialize.
    bool IsInitialized() const { return _initialized; }

    /// A design event without a value.
    void DesignEvent(std::string_view name);
    /// A design event with a value.
    void DesignEvent(std::string_view name, double value);
    /// A progression event for the level given as text (the level counter in decimal).
    void ProgressionEvent(ProgressionStatus status, std::string_view progression);
    /// A cloud analytics event with named parameters, kept in the order given.
    void LogEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters);

    /// Appends every later report to `file` (created when missing); an empty path stops writing.
    void SetFile(const std::filesystem::path& file);

private:
    void Report(std::string type, std::string name, const nlohmann::ordered_json& extra);

    ServiceRecords& _records;
    std::unique_ptr<JsonLinesFile> _file;
    bool _initialized = false;
};

}  // namespace Engine
