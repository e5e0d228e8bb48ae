/*
 * Turns a requested kind into an opened backend through a process-wide factory slot filled by
 * registration, and holds the clamps and environment check for backends.
 */
#include "engine/audio/AudioBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "engine/audio/SilentBackend.h"
#include "engine/core/Log.h"

namespace Engine {
namespace {

// A function-local static is built on first use, so another file's static initializer can register
// a factory whatever the initialization order.
std::function<std::unique_ptr<AudioBackend>()>& DeviceFactory() {
    static std::function<std::unique_ptr<AudioBackend>()> factory;
    return factory;
}

}  // namespace

void RegisterDeviceAudioBackend(std::function<std::unique_ptr<AudioBackend>()> factory) {
    DeviceFactory() = std::move(factory);
}

std::unique_ptr<AudioBackend> CreateAudioBackend(AudioBackendKind kind) {
    if (kind == AudioBackendKind::Device) {
        if (!DeviceFactory()) {
            Log::Info("audio: this build has no sound device backend; sound is silent");
        } else if (std::unique_ptr<AudioBackend> device = DeviceFactory()()) {
            if (device->Open()) return device;
            // The backend logged why it could not open.
        }
    }
    auto silent = std::make_unique<SilentBackend>();
    silent->Open();
    return silent;
}

float ClampAudioVolume(float volume) {
    // NaN is the one value unequal to itself. It needs this test because std::clamp would return
    // it unchanged, as its comparisons with NaN are false.
    if (!(volume == volume)) return 0.0f;
    return std::clamp(volume, 0.0f, 1.0f);
}

float ClampAudioPitch(float pitch) {
    if (!(pitch == pitch)) return 1.0f;
    return std::clamp(pitch, 0.1f, 4.0f);
}

bool DeviceMutedFromEnvironment() {
    const char* env = std::getenv("MM_DEVICE_MUTED");
    return env && (std::strcmp(env, "1") == 0 || std::strcmp(env, "true") == 0);
}

}  // namespace Engine
