/*
 * Turns the event list into the bus's static events and raise methods. A raise first packs its
 * arguments into a JSON object, which Record writes to the current World's EventLog, and then
 * calls the handlers. Arg picks the logged form of a value by its type, and Entry pairs it with
 * the argument's name. At program start each event is also registered for its reset at the World's
 * end.
 */
#include "game/EventManager.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <utility>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/StaticState.h"
#include "game/EventLog.h"

namespace Game {

namespace {

using nlohmann::json;

// Argument values as they appear in the event log.
json Arg(bool v) {
    return v;
}
json Arg(int v) {
    return v;
}
json Arg(double v) {
    return v;
}
json Arg(float v) {
    return v;
}
json Arg(glm::vec2 v) {
    return json::array({v.x, v.y});
}
json Arg(glm::vec3 v) {
    return json::array({v.x, v.y, v.z});
}
json Arg(const std::string& v) {
    return v;
}
// Relies on a ToString for the enum; an event carrying an enum that lacks one does not compile.
template <class E>
requires std::is_enum_v<E> json Arg(E v) {
    return std::string(ToString(v));
}
// A component argument is logged as its object's path (null when unset or destroyed).
template <class T>
json Arg(const Engine::Ref<T>& ref) {
    auto* component = dynamic_cast<Engine::Component*>(Engine::Object::Resolve(ref.GetHandle()));
    if (!component || !component->gameObject) return nullptr;
    return component->gameObject->Path();
}

// Types of later layers are logged by their name; the fade's continuation is not logged.
json Arg(const BonusItemDataContainer&) {
    return "BonusItemDataContainer";
}
json Arg(const RenovationItemLevel&) {
    return "RenovationItemLevel";
}
json Arg(const RenovationItemOption&) {
    return "RenovationItemOption";
}
// Without this overload the pointer would convert to bool and be logged as true.
json Arg(const EventManager::ArcadeUpgradeData* data) {
    return data ? json("ArcadeUpgradeData") : json();
}

using LogEntry = std::optional<std::pair<const char*, json>>;
// Sees only the Arg overloads declared above it, since argument-dependent lookup does not reach
// into the unnamed namespace; a new overload has to go up there.
template <class T>
LogEntry Entry(const char* name, const T& value) {
    return std::make_pair(name, Arg(value));
}
// As a non-template it wins over the template above, so OnGameStateFaded logs just newGameState.
LogEntry Entry(const char*, const EventManager::FadeCallback&) {
    return std::nullopt;
}

void Record(std::string_view name, std::initializer_list<LogEntry> entries) {
    Engine::World* world = Engine::World::Current();
    // With no World the raise goes unlogged, but the handlers still run.
    if (!world) return;
    // Starts as an object so that an event without arguments logs {} and not null.
    json args = json::object();
    for (const LogEntry& e : entries)
        if (e) args[e->first] = e->second;
    world->Get<EventLog>().Record(name, args);
}

}  // namespace

// Every event, its raise method and its reset, from the one list.
#define MM_BUS_DEFINE0(N)            \
    Engine::Event<> EventManager::N; \
    void EventManager::On##N() {     \
        Record(#N, {});              \
        N.Raise();                   \
    }
// Recording comes first, so when a handler raises a further event, the log shows the outer one
// before it.
#define MM_BUS_DEFINE1(N, T1, a1)      \
    Engine::Event<T1> EventManager::N; \
    void EventManager::On##N(T1 a1) {  \
        Record(#N, {Entry(#a1, a1)});  \
        N.Raise(a1);                   \
    }
#define MM_BUS_DEFINE2(N, T1, a1, T2, a2)             \
    Engine::Event<T1, T2> EventManager::N;            \
    void EventManager::On##N(T1 a1, T2 a2) {          \
        Record(#N, {Entry(#a1, a1), Entry(#a2, a2)}); \
        N.Raise(a1, a2);                              \
    }
#define MM_BUS_DEFINE3(N, T1, a1, T2, a2, T3, a3)                     \
    Engine::Event<T1, T2, T3> EventManager::N;                        \
    void EventManager::On##N(T1 a1, T2 a2, T3 a3) {                   \
        Record(#N, {Entry(#a1, a1), Entry(#a2, a2), Entry(#a3, a3)}); \
        N.Raise(a1, a2, a3);                                          \
    }
#define MM_BUS_DEFINE4(N, T1, a1, T2, a2, T3, a3, T4, a4)                             \
    Engine::Event<T1, T2, T3, T4> EventManager::N;                                    \
    void EventManager::On##N(T1 a1, T2 a2, T3 a3, T4 a4) {                            \
        Record(#N, {Entry(#a1, a1), Entry(#a2, a2), Entry(#a3, a3), Entry(#a4, a4)}); \
        N.Raise(a1, a2, a3, a4);                                                      \
    }
MM_BUS_EVENTS(MM_BUS_DEFINE0, MM_BUS_DEFINE1, MM_BUS_DEFINE2, MM_BUS_DEFINE3, MM_BUS_DEFINE4)

#define MM_BUS_RESET(N, ...) ::Engine::ResetOnWorldEnd(&EventManager::N);
namespace {
// The constant exists to run this at start-up. It stands below the events, so they are constructed
// before their addresses are registered.
const bool kBusEventsReset = [] {
    MM_BUS_EVENTS(MM_BUS_RESET, MM_BUS_RESET, MM_BUS_RESET, MM_BUS_RESET, MM_BUS_RESET)
    return true;
}();
}  // namespace

}  // namespace Game
