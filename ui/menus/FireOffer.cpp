/*
 * Ties an ad's payout to the lifetime of the panel that asked for it, and forwards named analytics
 * events.
 */
#include "ui/menus/FireOffer.h"

#include <string>
#include <utility>

#include "ads/TavlinSDKManager.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/services/Analytics.h"

namespace UI {

void RequestFireReward(const Engine::Object* owner, std::string_view offerName,
                       std::function<void()> onReward) {
    TavlinSDK::TavlinSDKManager* ads = TavlinSDK::TavlinSDKManager::Current();
    if (!ads) {
        Engine::Log::Error(offerName, " offer: no ad facade in the scene; nothing is paid");
        return;
    }
    // The callback keeps the handle instead of the pointer, so Resolve can tell that the owner is
    // gone. A null owner gives handle 0, which skips that check.
    const Engine::Handle handle = owner ? owner->GetHandle() : 0;
    ads->ShowRewarded({}, [handle, onReward = std::move(onReward)] {
        if (handle && !Engine::Object::Resolve(handle)) return;
        if (onReward) onReward();
    });
}

void SendDesignEvent(std::string_view name) {
    if (Engine::World* world = Engine::World::Current()) world->Get<Engine::Analytics>().DesignEvent(name);
}

}  // namespace UI
