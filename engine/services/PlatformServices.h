#pragma once
// Wires the real local backends of the platform services into a World. The app installs its
// StoreService (opened on the data directory) first, then calls InstallPlatformServices once.
//
// Without it (tests): reachability answers online; analytics and attribution keep their records in
// memory, and also in files when the World's StoreService has a data directory; the remote
// configuration reads remote-config.json of that directory (or an empty scripted document when the
// store is in memory) and keeps the activated values in the store's database.

#include <string>

namespace Engine {

class World;

struct PlatformServicesOptions {
    /// The remote configuration document given on the command line: a path, file://PATH or a
    /// loopback http:// URL. Empty: remote-config.json in the store's data directory, where a missing
    /// file means that nothing has been published.
    std::string remoteConfigLocation;
    /// Seconds of real time after which an unanswered remote configuration fetch fails.
    double remoteFetchTimeout = 10.0;
};

/// File names inside the data directory.
inline constexpr const char* AnalyticsFileName = "analytics.jsonl";
inline constexpr const char* AttributionFileName = "attribution.jsonl";
inline constexpr const char* RemoteConfigFileName = "remote-config.json";

/// Installs interface reachability and the remote configuration source and time-out, and creates the
/// analytics, attribution, haptics, notification and in-app review services. Returns false (after logging one
/// line) when `remoteConfigLocation` is unusable; the data directory's document is used instead.
bool InstallPlatformServices(World& world, const PlatformServicesOptions& options);

}  // namespace Engine
