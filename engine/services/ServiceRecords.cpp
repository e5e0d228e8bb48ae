/*
 * Turns each report into one line of JSON, keeps the newest reports in memory and hands them to
 * the `analytics` console command. Add builds the line and stores the record; TakeNew and Find
 * return copies from that store. Writing to disk is separate: Add touches no file, and
 * JsonLinesFile::Append gets its line from the caller. TakeNew moves one shared cursor, so records
 * taken by other code are not shown by the command, and the reverse.
 */
#include "engine/services/ServiceRecords.h"

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"
#include "engine/core/Log.h"

namespace Engine {

nlohmann::json ServiceRecord::Json() const {
    // With exceptions turned off, malformed text gives a discarded value instead of a throw.
    return nlohmann::json::parse(json, nullptr, false);
}

JsonLinesFile::JsonLinesFile(std::filesystem::path path) : _path(std::move(path)) {
    _out.open(_path, std::ios::out | std::ios::app | std::ios::binary);
    if (!_out.is_open()) {
        Log::Error("Services: cannot open ", _path.string(),
                   " for appending; its reports are kept in memory only");
        _reported = true;
    }
}

void JsonLinesFile::Append(std::string_view line) {
    if (!_out.is_open()) return;
    _out << line << '\n';
    _out.flush();
    // Nothing clears the stream's error state, so lines after a failed write are dropped too;
    // _reported keeps that to one log message.
    if (!_out && !_reported) {
        Log::Error("Services: cannot write to ", _path.string(), "; later reports may be lost");
        _reported = true;
    }
}

ServiceRecords::ServiceRecords(World& world) : _world(world) {
    world.Get<Console>().Register("analytics",
                                  "analytics: analytics and attribution records since the last call",
                                  [this](const Console::Args& args) {
                                      if (!args.empty()) return CommandResult::Fail("usage: analytics");
                                      nlohmann::json list = nlohmann::json::array();
                                      for (const ServiceRecord& r : TakeNew())
                                          list.push_back(r.Json());
                                      return CommandResult::Ok({{"records", std::move(list)}});
                                  });
}

const ServiceRecord& ServiceRecords::Add(std::string service, std::string type, std::string name,
                                         const nlohmann::ordered_json& extra) {
    const double time = _world.time.unscaledTime;
    nlohmann::ordered_json line;
    line["service"] = service;
    line["type"] = type;
    line["name"] = name;
    // A key in extra equal to "service", "type" or "name" replaces that value in its place. An
    // extra that is not an object, such as null, adds nothing.
    if (extra.is_object())
        for (const auto& [key, value] : extra.items())
            line[key] = value;
    line["time"] = time;
    ServiceRecord record;
    record.service = std::move(service);
    record.type = std::move(type);
    record.name = std::move(name);
    // Invalid UTF-8 in a name is replaced rather than failing the whole report.
    record.json = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    record.time = time;
    // The file keeps every record; memory keeps the newest ones, trimmed in blocks so adding stays cheap.
    if (_records.size() >= 2 * MemoryCapacity) {
        // Example: at 1024 records the oldest 512 go. A cursor of 600 becomes 88; a cursor of 300
        // becomes 0, and the 212 dropped records not yet taken never reach TakeNew.
        _records.erase(_records.begin(), _records.begin() + static_cast<long>(MemoryCapacity));
        _taken = _taken > MemoryCapacity ? _taken - MemoryCapacity : 0;
    }
    _records.push_back(std::move(record));
    // The reference holds until the next Add, which may move or erase stored records.
    return _records.back();
}

std::vector<ServiceRecord> ServiceRecords::TakeNew() {
    std::vector<ServiceRecord> result(_records.begin() + static_cast<long>(_taken), _records.end());
    _taken = _records.size();
    return result;
}

std::vector<ServiceRecord> ServiceRecords::Find(std::string_view service, std::string_view type) const {
    std::vector<ServiceRecord> result;
    for (const ServiceRecord& r : _records)
        if (r.service == service && (type.empty() || r.type == type)) result.push_back(r);
    return result;
}

}  // namespace Engine
