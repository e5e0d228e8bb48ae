/*
 * Answers whether the device is online from two layers: a forced value, which wins while it is
 * set, and a replaceable backend that is asked on every call. Nothing is cached, so a change of
 * network shows at the next query. The `online` command sets the forced value first and then
 * reports the combined answer.
 */
#include "engine/services/Reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <nlohmann/json.hpp>

#include "engine/core/Console.h"

namespace Engine {

namespace {

// Reads "true"/"false"/"1"/"0"/"on"/"off"; false when the word is none of them.
bool ParseBool(const std::string& word, bool& value) {
    if (word == "true" || word == "1" || word == "on") {
        value = true;
        return true;
    }
    if (word == "false" || word == "0" || word == "off") {
        value = false;
        return true;
    }
    return false;
}

}  // namespace

NetworkReachability InterfaceReachability::Query() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return NetworkReachability::NotReachable;
    bool found = false;
    for (const ifaddrs* a = list; a && !found; a = a->ifa_next) {
        // An interface without an address has a null ifa_addr, so this test must come before the
        // family is read.
        if (!a->ifa_addr) continue;
        const int family = a->ifa_addr->sa_family;
        if (family != AF_INET && family != AF_INET6) continue;
        const unsigned flags = a->ifa_flags;
        // An interface that is enabled but not running does not count, nor does loopback, which is
        // up even without a network.
        if ((flags & IFF_UP) && (flags & IFF_RUNNING) && !(flags & IFF_LOOPBACK)) found = true;
    }
    freeifaddrs(list);
    return found ? NetworkReachability::ReachableViaLocalAreaNetwork : NetworkReachability::NotReachable;
}

Reachability::Reachability(World& world) : _backend(std::make_unique<ScriptedReachability>()) {
    world.Get<Console>().Register(
        "online", "online [BOOL]: force internet reachability (no argument: show it)",
        [this](const Console::Args& args) {
            if (args.size() > 1) return CommandResult::Fail("usage: online [true|false]");
            if (args.size() == 1) {
                bool value = false;
                if (!ParseBool(args[0], value))
                    return CommandResult::Fail("online: expected true or false, got '" + args[0] + "'");
                // The command can only force true or false; going back to the backend takes
                // Force(std::nullopt).
                Force(value);
            }
            return CommandResult::Ok({{"online", IsOnline()}});
        });
}

NetworkReachability Reachability::InternetReachability() const {
    if (_forced)
        return *_forced ? NetworkReachability::ReachableViaLocalAreaNetwork
                        : NetworkReachability::NotReachable;
    return _backend->Query();
}

void Reachability::Force(std::optional<bool> online) {
    _forced = online;
}

void Reachability::SetBackend(std::unique_ptr<ReachabilityBackend> backend) {
    // A null backend becomes a scripted one, so `_backend` is never null and InternetReachability
    // can call it unchecked.
    _backend = backend ? std::move(backend) : std::make_unique<ScriptedReachability>();
}

}  // namespace Engine
