#pragma once
// The game's link to the attribution service: starts it with the app token, sends events by token
// with a "value" callback parameter, and hands it the device's push token once the cloud services
// behind remote configuration are ready.

#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/services/Attribution.h"

namespace TavlinSDK {

class AttributionManager : public Engine::Component {
public:
    /// The attribution account's environment (production unless set otherwise).
    Engine::AttributionEnvironment environment = Engine::AttributionEnvironment::Production;
    /// The attribution account's app token (the facade copies it from the identifiers record).
    std::string appToken;
    /// How the cloud services' messaging part is asked for the device's registration token: it calls
    /// its argument with the token when it arrives, from any thread but not after the World has ended.
    /// Unset while the platform has no push messaging, in which case no push token is reported.
    std::function<void(std::function<void(std::string)>)> requestPushToken;

    /// Waits for the cloud services to be ready (RemoteConfig::OnConfigServiceReady).
    void Awake() override;
    void OnDestroy() override;

    /// Starts the attribution service with the app token and environment, sending in the background
    /// allowed. An empty app token is logged; the service starts anyway.
    void StartMMP();
    /// Tracks the event whose token is `eventString` with the callback parameter "value" = `value` in
    /// decimal.
    void SendCustomEventValue(std::string_view eventString, int value);

private:
    void OnConfigServiceReady();
};

}  // namespace TavlinSDK
