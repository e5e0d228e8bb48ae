/*
 * Keeps the latest event records in a vector that grows to Capacity and then works as a ring,
 * where a new record overwrites the oldest slot. Readers walk from _head modulo the size, so they
 * return oldest first in both phases. TakeNew also clears the unread count; the other readers
 * leave it alone.
 */
#include "game/EventLog.h"

#include <algorithm>
#include <nlohmann/json.hpp>

namespace Game {

void EventLog::Record(std::string_view name, const nlohmann::json& args) {
    EventRecord record{std::string(name), args.dump(), _world.time.time};
    if (_records.size() < Capacity) {
        _records.push_back(std::move(record));
    } else {
        _records[_head] = std::move(record);
        _head = (_head + 1) % Capacity;
        ++_dropped;
    }
    // Capped at the size, because unread records that were overwritten can no longer be handed
    // out.
    _unread = std::min(_unread + 1, _records.size());
}

std::vector<EventRecord> EventLog::All() const {
    std::vector<EventRecord> out;
    out.reserve(_records.size());
    for (std::size_t i = 0; i < _records.size(); ++i)
        out.push_back(_records[(_head + i) % _records.size()]);
    return out;
}

std::vector<EventRecord> EventLog::TakeNew() {
    std::vector<EventRecord> out;
    out.reserve(_unread);
    // Unread records are the newest ones: with 10 held and 3 unread, copying starts at offset 7.
    const std::size_t first = _records.size() - _unread;
    for (std::size_t i = first; i < _records.size(); ++i)
        out.push_back(_records[(_head + i) % _records.size()]);
    _unread = 0;
    return out;
}

std::vector<std::string> EventLog::Names() const {
    std::vector<std::string> out;
    out.reserve(_records.size());
    for (std::size_t i = 0; i < _records.size(); ++i)
        out.push_back(_records[(_head + i) % _records.size()].name);
    return out;
}

void EventLog::Clear() {
    _records.clear();
    // Appending relies on slot 0 being the oldest, so the head restarts with the vector.
    _head = 0;
    _unread = 0;
}

nlohmann::json EventLog::ToJson(const std::vector<EventRecord>& records) {
    nlohmann::json list = nlohmann::json::array();
    // args is stored as text; parsing it nests an object instead of an escaped string.
    for (const EventRecord& r : records)
        list.push_back({{"name", r.name}, {"args", nlohmann::json::parse(r.args)}, {"time", r.time}});
    return list;
}

}  // namespace Game
