/*
 * Asks the World for each platform service so that they all exist from startup, and replaces the
 * stand-alone defaults of two of them: reachability gets the interface query, and remote
 * configuration gets its time-out and, when a location is given, its source.
 */
#include "engine/services/PlatformServices.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"
#include "engine/services/Attribution.h"
#include "engine/services/Haptics.h"
#include "engine/services/InAppReview.h"
#include "engine/services/Notifications.h"
#include "engine/services/Reachability.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/RemoteConfigSource.h"

namespace Engine {

bool InstallPlatformServices(World& world, const PlatformServicesOptions& options) {
    world.Get<Reachability>().SetBackend(std::make_unique<InterfaceReachability>());
    world.Get<Analytics>();
    world.Get<Attribution>();
    world.Get<Haptics>();
    world.Get<Notifications>();
    world.Get<InAppReview>();
    RemoteConfigService& remote = world.Get<RemoteConfigService>();
    remote.SetFetchTimeout(options.remoteFetchTimeout);
    // With no location the source that RemoteConfigService picked in its constructor stays in
    // place.
    if (options.remoteConfigLocation.empty()) return true;
    std::string error;
    std::unique_ptr<RemoteConfigSource> source = MakeRemoteConfigSource(options.remoteConfigLocation, error);
    if (!source) {
        Log::Error("Remote config: ", error, "; the data directory's ", RemoteConfigFileName,
                   " is used instead");
        // SetSource has not been called, so false reports an unusable option while every service,
        // remote configuration included, is installed.
        return false;
    }
    remote.SetSource(std::move(source));
    return true;
}

}  // namespace Engine
