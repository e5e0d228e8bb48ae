#pragma once
// The record of what the game reported to the analytics and attribution services. Every report is
// one JSON object: it is appended as one line to that service's file in the data directory (when a
// file is set) and the newest are kept in memory for tests and the console command `analytics`, which
// answers the records added since its previous call, oldest first.

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace Engine {

/// One report to a service.
struct ServiceRecord {
    std::string service;  ///< "analytics" or "attribution"
    std::string type;     ///< the kind of report, e.g. "design", "progression", "event", "adRevenue"
    std::string name;     ///< the event name, token or status the report is about
    std::string json;     ///< the whole report as one line of compact JSON (as written to the file)
    double time = 0.0;    ///< real seconds since the World started

    /// The report parsed back into a JSON value.
    nlohmann::json Json() const;
};

/// Appends JSON lines to one file; each line is flushed at once so a killed process keeps it.
class JsonLinesFile {
public:
    /// Opens `path` for appending (creating it); an open failure is logged once and later writes
    /// are dropped.
    explicit JsonLinesFile(std::filesystem::path path);
    /// Appends `line` and a newline.
    void Append(std::string_view line);
    /// The file appended to.
    const std::filesystem::path& Path() const { return _path; }
    /// False when the file could not be opened.
    bool IsOpen() const { return _out.is_open(); }

private:
    std::filesystem::path _path;
    std::ofstream _out;
    bool _reported = false;
};

/// The shared in-memory log of analytics and attribution records (a World service).
class ServiceRecords : public Service {
public:
    /// Registers the console command `analytics`.
    explicit ServiceRecords(World& world);

    /// Records held in memory at least (at most twice as many); older ones stay only in the file.
    static constexpr std::size_t MemoryCapacity = 512;

    /// Adds a record stamped with the World's real time and returns it. Its JSON line holds "service",
    /// "type", "name", then the members of `extra` in their order, then "time".
    const ServiceRecord& Add(std::string service, std::string type, std::string name,
                             const nlohmann::ordered_json& extra);
    /// The newest records (at least MemoryCapacity of them, when there were that many), oldest first.
    const std::vector<ServiceRecord>& All() const { return _records; }
    /// The records added since the previous call of TakeNew (or since start), oldest first.
    std::vector<ServiceRecord> TakeNew();
    /// The records of one service whose type is `type` (any type when empty), oldest first.
    std::vector<ServiceRecord> Find(std::string_view service, std::string_view type = {}) const;

private:
    World& _world;
    std::vector<ServiceRecord> _records;
    std::size_t _taken = 0;
};

}  // namespace Engine
