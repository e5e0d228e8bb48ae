// Fuzzes the remote configuration document: each input is the document a source answers at the game's
// start-up, so it goes through the service's parse and check, activation, the typed copy into the game's
// tunables and every typed read by key. The same text is then handed to a fresh service as the kept
// document of an earlier launch (the offline start path) and read again.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "engine/core/World.h"
#include "engine/services/RemoteConfigService.h"
#include "engine/services/RemoteConfigSource.h"
#include "fuzz/FuzzSupport.h"
#include "game/RemoteConfig.h"
#include "game/RemoteConfigValues.h"

namespace {

// Frames to wait for the start-up to finish; the scripted source answers at once, so this is only a cap.
constexpr int kMaxFrames = 2000;

void ReadEveryKey(const Engine::RemoteConfigService& service) {
    volatile double sink = 0;
    for (const std::string& key : service.Keys()) {
        const Engine::RemoteConfigValue value = service.GetValue(key);
        sink = sink + static_cast<double>(value.LongValue()) + value.DoubleValue() +
               (value.BooleanValue() ? 1.0 : 0.0) + static_cast<double>(value.StringValue().size());
    }
    (void)sink;
}

void StartUp(const std::string& document) {
    Engine::World world;
    auto& service = world.Get<Engine::RemoteConfigService>();
    service.SetSource(std::make_unique<Engine::ScriptedConfigSource>(document));
    bool finished = false;
    TavlinSDK::RemoteConfig::OnRemoteConfigFinished.Subscribe([&finished](bool) { finished = true; });
    world.CreateGameObject("RemoteConfig")->AddComponent<TavlinSDK::RemoteConfig>();
    for (int i = 0; i < kMaxFrames && !finished; ++i) {
        world.Step(1.0f / 60.0f);
        if (service.IsFetching()) std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
    if (!finished) std::abort();  // the start-up must always end, whatever the document
    ReadEveryKey(service);
}

void OfflineStart(const std::string& document) {
    Engine::World world;
    auto& service = world.Get<Engine::RemoteConfigService>();
    auto cache = std::make_unique<Engine::MemoryConfigCache>();
    cache->Save(document);
    service.SetCache(std::move(cache));
    ReadEveryKey(service);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        Fuzz::QuietLog();
        return true;
    }();
    (void)quiet;
    const std::string document(reinterpret_cast<const char*>(data), size);
    StartUp(document);
    OfflineStart(document);
    TavlinSDK::RemoteConfigValues::ResetToDefaults();
    return 0;
}
