#pragma once
// The record of every event bus raise, for the console command `events` and for tests: the event's
// name, its arguments as JSON and the game time of the raise. Holds at most `Capacity` records; older
// ones are dropped first and counted.

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/World.h"

namespace Game {

/// One recorded raise.
struct EventRecord {
    std::string name;
    std::string args;   ///< the arguments as one compact JSON object, keyed by argument name
    double time = 0.0;  ///< game seconds since the World started
};

class EventLog : public Engine::Service {
public:
    /// Records kept before the oldest are dropped.
    static constexpr std::size_t Capacity = 2000;

    explicit EventLog(Engine::World& world) : _world(world) {}

    /// Records a raise of `name` with `args` (a JSON object) at the World's current game time.
    void Record(std::string_view name, const nlohmann::json& args);
    /// The records made since the previous call (or since start), oldest first.
    std::vector<EventRecord> TakeNew();
    /// Every record still held, oldest first.
    std::vector<EventRecord> All() const;
    /// The names of the records still held, oldest first.
    std::vector<std::string> Names() const;
    /// Records dropped because the log was full.
    std::size_t Dropped() const { return _dropped; }
    /// Forgets every record.
    void Clear();

    /// The `events` answer for `records`: a JSON array of {"name","args","time"}.
    static nlohmann::json ToJson(const std::vector<EventRecord>& records);

private:
    Engine::World& _world;
    std::vector<EventRecord> _records;  // a ring once full: _head is the oldest
    std::size_t _head = 0;
    std::size_t _unread = 0;
    std::size_t _dropped = 0;
};

}  // namespace Game
