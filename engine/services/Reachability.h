#pragma once
// Internet reachability of the device. The real backend says "online" when a network interface other
// than loopback is up and has an address; the console command `online BOOL` forces the answer for the
// rest of the session (or until forced again).
//
// A World that never installs a backend (tests) uses a scripted one that answers online, so game
// logic under test does not depend on the machine's network.

#include <memory>
#include <optional>

#include "engine/core/World.h"

namespace Engine {

/// How the device reaches the internet, as a platform reports it.
enum class NetworkReachability {
    NotReachable = 0,                    ///< no usable network
    ReachableViaCarrierDataNetwork = 1,  ///< a mobile data network (never reported on a desktop)
    ReachableViaLocalAreaNetwork = 2,    ///< a wired or wireless local network
};

/// Where the service gets the platform's answer from.
class ReachabilityBackend {
public:
    virtual ~ReachabilityBackend() = default;
    /// The current reachability; called on the main thread, may be called every frame.
    virtual NetworkReachability Query() = 0;
};

/// The real backend: LocalAreaNetwork when some interface that is up, running and not loopback has
/// an IPv4 or IPv6 address (getifaddrs), else NotReachable.
class InterfaceReachability final : public ReachabilityBackend {
public:
    NetworkReachability Query() override;
};

/// A backend that answers what it is told (tests).
class ScriptedReachability final : public ReachabilityBackend {
public:
    explicit ScriptedReachability(
        NetworkReachability answer = NetworkReachability::ReachableViaLocalAreaNetwork)
        : answer(answer) {}
    NetworkReachability Query() override { return answer; }
    /// What Query answers.
    NetworkReachability answer;
};

class Reachability : public Service {
public:
    /// Registers the console command `online BOOL`; starts with a scripted backend that answers online.
    explicit Reachability(World& world);

    /// The reachability now: the forced value when one is set, else the backend's answer.
    NetworkReachability InternetReachability() const;
    /// True when InternetReachability is anything but NotReachable.
    bool IsOnline() const { return InternetReachability() != NetworkReachability::NotReachable; }

    /// Forces the answer (true: LocalAreaNetwork, false: NotReachable); nullopt returns to the backend.
    void Force(std::optional<bool> online);
    /// The forced value, if any.
    std::optional<bool> Forced() const { return _forced; }

    /// Replaces the backend (the app installs InterfaceReachability).
    void SetBackend(std::unique_ptr<ReachabilityBackend> backend);

private:
    std::unique_ptr<ReachabilityBackend> _backend;
    std::optional<bool> _forced;
};

}  // namespace Engine
